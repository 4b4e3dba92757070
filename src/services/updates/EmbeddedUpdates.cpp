/*
 * Plays the store's update service from fixed settings and the simulated faults. A lost network
 * becomes an error value in `GetAppUpdateInfo` but an exception in `StartUpdate`.
 */
#include "services/updates/EmbeddedUpdates.h"

#include "services/Reply.h"

namespace Services {

Engine::Task<AppUpdateResult> EmbeddedUpdates::GetAppUpdateInfo() {
    return Reply(faults.Latency(), [this] {
        if (faults.On(Fault::Network)) return AppUpdateResult{false, UpdateError::NetworkError, {}};
        AppUpdateInfo info{settings.updateAvailable ? UpdateAvailability::UpdateAvailable
                                                    : UpdateAvailability::UpdateNotAvailable,
                           settings.availableVersionCode,
                           settings.updateAvailable && settings.immediateAllowed};
        // Success means only that the service answered: with no update on offer it is still true,
        // and `info` says so.
        return AppUpdateResult{true, UpdateError::NoError, info};
    });
}

} // namespace Services

namespace Services {

Engine::Task<> EmbeddedUpdates::StartUpdate(AppUpdateInfo info, AppUpdateOptions options) {
    co_await Reply(faults.Latency(), [] { return true; });
    // Looked up after the wait, so a network lost during the latency counts too.
    if (faults.On(Fault::Network))
        throw Engine::Error("The update service cannot be reached: there is no network");
    // The caller's `info` may be stale or made by hand, so the settings are asked as well.
    if (!info.IsUpdateTypeAllowed(options) || !settings.updateAvailable)
        throw Engine::Error("No update is offered that could be installed this way");
}

} // namespace Services
