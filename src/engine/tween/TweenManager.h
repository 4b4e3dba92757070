#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/tween/Animation.h"

#include <memory>
#include <vector>

namespace Engine {

/// Plays the run's tweens. The frame loop owns one and updates it once a frame; tweens are made
/// against the one that Current() finds.
class TweenManager : public ThreadCurrent<TweenManager> {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Moves every live tween on by the frame time of its clock. Tweens made meanwhile, by
    /// callbacks or by the tasks that they release, start on the next update.
    void Update(double scaledSeconds, double unscaledSeconds);

    void Add(std::shared_ptr<Detail::Animation> animation);

private:
    std::vector<std::shared_ptr<Detail::Animation>> animations; // in the order made
};

} // namespace Engine
