/*
 * Asks the store's update service about a newer version and writes the answer to the log; the
 * query starts no update itself. Initialize keeps the service that StartImmediateUpdate uses, so
 * it has to run first.
 */
#include "game/online/UpdateChecker.h"

#include "game/online/OnlineServices.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"

namespace Verelta {

Engine::Task<> UpdateChecker::Initialize() {
    if (Engine::Application::Current().GetHost().Platform() != "Android") co_return;
    // Borrowed: OnlineServices owns the service, and a run assembled without one leaves null here,
    // which skips the query.
    appUpdateManager = OnlineServices::Current().updates.get();
    if (appUpdateManager) co_await CheckWith(*appUpdateManager);
}

Engine::Task<> UpdateChecker::CheckWith(Services::IUpdates& updates) {
    auto result = co_await updates.GetAppUpdateInfo();
    if (result.error == Services::UpdateError::ErrorUnknown)
        Engine::Log::Error("there is some unknown error during loading app update");
    if (result.succeeded) {
        // Both must hold: an available update that is not allowed as an immediate one is not
        // logged.
        if (result.info.availability == Services::UpdateAvailability::UpdateAvailable &&
            result.info.IsUpdateTypeAllowed(Services::AppUpdateOptions::ImmediateAppUpdateOptions(false)))
            Engine::Log::Info("Update is available");
    } else {
        Engine::Log::Info("there is no update for now");
    }
}

Engine::Task<> UpdateChecker::StartImmediateUpdate(Services::AppUpdateInfo updateInfo,
                                                   Services::AppUpdateOptions updateOptions) {
    Engine::Require(appUpdateManager != nullptr,
                    "StartImmediateUpdate needs the update service: Initialize first");
    co_await appUpdateManager->StartUpdate(updateInfo, updateOptions);
}

} // namespace Verelta
