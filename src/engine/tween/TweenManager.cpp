#include "engine/tween/TweenManager.h"

#include "engine/base/Error.h"

#include <algorithm>

namespace Engine {
namespace {
thread_local TweenManager* current = nullptr;
}

TweenManager::TweenManager() : previous(current) { current = this; }

TweenManager::~TweenManager() {
    if (current == this) current = previous;
}

TweenManager& TweenManager::Current() {
    Require(current != nullptr, "No tween manager runs on this thread: tweens need a running frame loop");
    return *current;
}

bool TweenManager::HasCurrent() { return current != nullptr; }

void TweenManager::Update(double scaledSeconds, double unscaledSeconds) {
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
