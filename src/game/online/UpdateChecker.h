#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "services/updates/Updates.h"

namespace Verelta {

/// Asks the store whether a newer version is out and only logs the answer. Nothing calls it.
class UpdateChecker final : public Engine::Component {
public:
    /// The store's update service; set by Initialize on a phone.
    Services::IUpdates* appUpdateManager = nullptr;

    /// Off Android, which alone has the store's update service, it finishes at once.
    Engine::Task<> Initialize();
    Engine::Task<> StartImmediateUpdate(Services::AppUpdateInfo updateInfo,
                                        Services::AppUpdateOptions updateOptions);

    /// The query itself, for a given service.
    static Engine::Task<> CheckWith(Services::IUpdates& updates);
};

} // namespace Verelta
