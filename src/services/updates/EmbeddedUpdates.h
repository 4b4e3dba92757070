#pragma once

#include "services/Faults.h"
#include "services/updates/Updates.h"

namespace Services {

/// What the update service answers, as a setting of the build.
struct UpdateSettings {
    bool updateAvailable = false;
    int availableVersionCode = 0;
    bool immediateAllowed = true;
};

/// Answers from its settings; offline, it cannot answer.
class EmbeddedUpdates final : public IUpdates {
public:
    EmbeddedUpdates(const Faults& faults, UpdateSettings settings) : faults(faults), settings(settings) {}

    Engine::Task<AppUpdateResult> GetAppUpdateInfo() override;
    /// There is nothing to install on this machine: it answers after the latency, and refuses an
    /// update that its settings do not offer.
    Engine::Task<> StartUpdate(AppUpdateInfo info, AppUpdateOptions options) override;

private:
    const Faults& faults;
    UpdateSettings settings;
};

} // namespace Services
