/*
 * Brings up the cloud services in a fixed order and then hands the wallet its starting counts.
 * Sign-in and profile store are created only when the dependency check succeeds, so their null
 * pointers mean there is no back end, and the queries at the end answer accordingly. The
 * controller also relays sign-in changes to the rest of the game.
 */
#include "game/online/BackendController.h"

#include "game/core/Configs.h"
#include "game/economy/Wallet.h"
#include "game/online/Authentification.h"
#include "game/online/Database.h"
#include "game/online/OnlineServices.h"

#include "engine/host/Application.h"

namespace Verelta {

// Constructor and destructor are defined here because the header only declares the two classes
// held by unique_ptr, and destroying them needs the full types.
BackendController::BackendController() = default;
BackendController::~BackendController() = default;

// The sign-in and the database live in this object, so it must not go away with the scene that
// made it.
void BackendController::Start() { Engine::World::Current().KeepAcrossLoads(Owner()); }

Engine::Task<BackendInitializeResult> BackendController::InitializeAsync() {
    auto run = Run();
    // The spawned task and the returned one share a single state, so the start runs once and the
    // caller can still await its result.
    Spawn(Engine::Task<BackendInitializeResult>(run.SharedState()));
    return run;
}

Engine::Task<BackendInitializeResult> BackendController::Run() {
    auto& services = OnlineServices::Current();
    // Starting from a failure sends a build without a cloud down the same path as a failed check.
    auto status = Services::DependencyStatus::UnavailableOther;
    if (services.cloud) status = co_await services.cloud->CheckAndFixDependencies();
    if (status != Services::DependencyStatus::Available) {
        Engine::Log::Error("Could not resolve all backend dependencies: {0}", Services::Name(status));
        // The game stays playable: the counts start from the device and stay there in this run.
        co_await Wallet::Instance()->Initialize(CurrencyData{});
        co_return BackendInitializeResult::FailedDependencies;
    }
    auto& cloud = *services.cloud;
    cloud.Analytics().SetAnalyticsCollectionEnabled(true);
    cloud.Analytics().SetUserId(Engine::Application::Current().DeviceId());
    cloud.Crashes().SetReportUncaughtExceptionsAsFatal(true);

    authentification = std::make_unique<Authentification>(cloud.Auth(), services.accounts.get(),
                                                          Configs::Instance()->buildSettings.signInClientId);
    // Made before the sign-in, which keeps a pointer to it for profile work after a link or merge.
    database = std::make_unique<Database>(cloud.Database());
    co_await authentification->InitializeAsync(*database);
    authentification->OnStateChange.Connect(*this, [this] { OnAuthStateChange(); });
    // Until this call the database knows no user, and LoadCurrency would return empty counts
    // without reading anything.
    database->Initialize(*authentification);
    // With nobody signed in this gives empty counts, and the wallet starts as it does without a
    // cloud.
    auto snapshot = co_await database->LoadCurrency();
    co_await Wallet::Instance()->Initialize(snapshot);
    co_return BackendInitializeResult::Succeed;
}

std::string BackendController::UID() const { return authentification ? authentification->Uid() : "ERROR"; }

std::optional<std::string> BackendController::SignedInUserId() const {
    return authentification ? authentification->SignedInUserId() : std::nullopt;
}

bool BackendController::IsAuthenticated() const {
    return authentification && authentification->IsAuthenticated();
}

void BackendController::SignInGoogle() {
    // Checked here so that a missing back end is logged, where Authentification itself would
    // throw.
    if (!authentification) {
        Engine::Log::Error("Backend не инициализирован");
        return;
    }
    authentification->SignInGoogle();
}

} // namespace Verelta
