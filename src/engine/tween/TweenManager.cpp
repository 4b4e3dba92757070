/*
 * Steps the live tweens, each by the delta of its own clock, then drops those that ended or joined
 * a sequence.
 */
#include "engine/tween/TweenManager.h"

#include "engine/base/Error.h"

#include <algorithm>

namespace Engine {
void TweenManager::Update(double scaledSeconds, double unscaledSeconds) {
    // Loops over a copy, since a callback may call Add and reallocate the list.
    auto playing = animations;
    for (auto& animation : playing) {
        animation->Advance(animation->clock == TimeKind::Unscaled ? unscaledSeconds : scaledSeconds);
    }
    std::erase_if(animations, [](auto& animation) { return animation->Ended() || animation->InSequence(); });
}

void TweenManager::Add(std::shared_ptr<Detail::Animation> animation) {
    animations.push_back(std::move(animation));
}

} // namespace Engine
