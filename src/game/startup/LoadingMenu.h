#pragma once

#include "game/core/Singleton.h"

#include "engine/tasks/Task.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Verelta {

/// One step of the start-up.
class ILoadingOperation {
public:
    virtual ~ILoadingOperation() = default;
    /// A text naming the step; nothing shows it.
    virtual std::string Description() const = 0;
    virtual Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) = 0;
};

using LoadingQueue = std::deque<std::shared_ptr<ILoadingOperation>>;

/// The loading screen: runs the start-up's steps one after another behind a progress bar.
class LoadingMenu final : public AutoCleanupSingleton<LoadingMenu> {
public:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Label> progressText;
    Engine::Ref<Engine::Slider> progressFill;
    /// Slider units a second that the bar animation fills.
    float barSpeed = 1;

    /// Runs the queue in order; a step that ends as cancelled stops it (logged), any other error
    /// passes through. The run owns the queue and the source, so it outlives a caller that stops
    /// waiting.
    Engine::Task<> Load(LoadingQueue loadingOperations, Engine::CancellationSource cts);

private:
    void Update() override;

    void UpdateProgressUI(float progress);
    void OnProgress(float progress) { targetProgress = progress; }
    void ResetFill();
    Engine::Task<> WaitForBarFill();

    float targetProgress = 0;
};

} // namespace Verelta
