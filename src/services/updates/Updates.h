#pragma once

#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"

namespace Services {

enum class UpdateAvailability { UpdateNotAvailable, UpdateAvailable };
enum class UpdateError { NoError, NetworkError, ErrorUnknown };

/// How an update would be installed: at once, over the game, or not.
struct AppUpdateOptions {
    bool immediate = true;
    bool allowAssetPackDeletion = false;

    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return {true, allowAssetPackDeletion};
    }
};

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    int availableVersionCode = 0;
    bool immediateAllowed = false;

    bool IsUpdateTypeAllowed(const AppUpdateOptions& options) const {
        return availability == UpdateAvailability::UpdateAvailable && options.immediate && immediateAllowed;
    }
};

/// What the store said when asked for an update: never an error, a failure is in `error`.
struct AppUpdateResult {
    bool succeeded = false;
    UpdateError error = UpdateError::NoError;
    AppUpdateInfo info;
};

/// The store's in-app update service.
class IUpdates : public Engine::Referable {
public:
    virtual Engine::Task<AppUpdateResult> GetAppUpdateInfo() = 0;
    /// Starts installing the update described; completes when the store's start operation does.
    virtual Engine::Task<> StartUpdate(AppUpdateInfo info, AppUpdateOptions options) = 0;
};

} // namespace Services
