/*
 * Runs the queued start-up steps one at a time behind a canvas with a slider, each step writing
 * its progress straight to the slider through the callback it is given. Only a queue that runs to
 * its end hides the canvas and sets the life cycle to Lobby; outside the Loading state, pausing or
 * quitting saves the game.
 */
#include "game/startup/LoadingMenu.h"

#include "game/startup/GameLifeCycle.h"

#include "engine/base/Log.h"

namespace Verelta {

Engine::Task<> LoadingMenu::Load(LoadingQueue loadingOperations, Engine::CancellationSource cts) {
    canvas->SetEnabled(true);
    for (auto& operation : loadingOperations) {
        progressFill->SetValueWithoutNotify(0);
        targetProgress = 0;
        try {
            co_await operation->Load([this](float progress) { UpdateProgressUI(progress); }, cts);
        } catch (const Engine::CancelledError& cancelled) {
            // The canvas stays up and the state is left as it was, so a cancelled start-up remains
            // on the loading screen.
            Engine::Log::Info("Return due to {}", cancelled.what());
            co_return;
        }
    }
    canvas->SetEnabled(false);
    if (auto* lifeCycle = GameLifeCycle::Instance()) lifeCycle->SetState(GameLifeCycle::GameState::Lobby);
}

void LoadingMenu::Update() {
    // The bar animation: runs while the canvas shows.
    if (!canvas || !canvas->Enabled() || !progressFill) return;
    float value = progressFill->Value();
    if (value < targetProgress)
        progressFill->SetValueWithoutNotify(value + static_cast<float>(Engine::Time::Delta()) * barSpeed);
}

void LoadingMenu::UpdateProgressUI(float progress) { progressFill->SetValueWithoutNotify(progress); }

void LoadingMenu::ResetFill() {
    progressFill->SetValueWithoutNotify(0);
    targetProgress = 0;
}

Engine::Task<> LoadingMenu::WaitForBarFill() {
    while (progressFill->Value() < targetProgress)
        co_await Engine::Delay(0.001);
    co_await Engine::Delay(0.1);
}

} // namespace Verelta
