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

    /// Off a phone it finishes at once.
    Engine::Task<> Initialize();
    Engine::Task<> StartImmediateUpdate(Services::AppUpdateInfo updateInfo,
                                        Services::AppUpdateOptions updateOptions);

    /// Whether the game runs on a phone's system; the store's update service exists only there.
#ifdef __ANDROID__
    static constexpr bool OnPhone = true;
#else
    static constexpr bool OnPhone = false;
#endif

    /// The query itself, for a given service.
    static Engine::Task<> CheckWith(Services::IUpdates& updates);
};

} // namespace Verelta
