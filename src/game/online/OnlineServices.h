#pragma once

#include "services/accounts/Accounts.h"
#include "services/adverts/Adverts.h"
#include "services/billing/Billing.h"
#include "services/cloud/Cloud.h"
#include "services/updates/Updates.h"

#include <memory>

namespace Verelta {

/// The outside world of one run, as the app assembled it: the cloud back end, the account sign-in,
/// the advertising network and the store. Each may be missing (a run that builds a single screen has none),
/// and the parts of the game that need one then go without it.
struct OnlineServices {
    std::unique_ptr<Services::ICloud> cloud;
    std::unique_ptr<Services::IAccounts> accounts;
    std::unique_ptr<Services::IAdverts> adverts;
    std::unique_ptr<Services::IBilling> billing;
    std::unique_ptr<Services::IUpdates> updates;

    /// The run's services; they end with its world, after every scene.
    static OnlineServices& Current();
};

} // namespace Verelta
