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
        return AppUpdateResult{true, UpdateError::NoError, info};
    });
}

} // namespace Services
