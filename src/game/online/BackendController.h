#pragma once

#include "game/core/Singleton.h"
#include "game/util/Utilities.h"

#include "engine/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Verelta {

class Authentification;
class Database;

/// What the back end's start came to. The start itself gives only FailedDependencies and Succeed.
enum class BackendInitializeResult { FailedDependencies = 0, FailedDatabase = 1, Succeed = 2 };

template <>
struct EnumNames<BackendInitializeResult> {
    static constexpr std::pair<BackendInitializeResult, std::string_view> values[] = {
        {BackendInitializeResult::FailedDependencies, "FailedDependencies"},
        {BackendInitializeResult::FailedDatabase, "FailedDatabase"},
        {BackendInitializeResult::Succeed, "Succeed"}};
};

/// The owner of the cloud back end for one run: its start (a step of the loading), which ends by
/// initialising the wallet with the counts of the player's cloud record, and then the sign-in and
/// the profile store that the rest of the game talks to.
class BackendController final : public AutoCleanupSingleton<BackendController> {
public:
    /// Every change of the sign-in state.
    Engine::Event<> OnAuthStateChange;

    BackendController();
    ~BackendController() override;

    /// Checks the cloud, signs in and initialises the wallet. Without a usable cloud the wallet
    /// starts from the device's counts and the run goes on without the cloud: FailedDependencies.
    /// A failed read of the record fails the task.
    Engine::Task<BackendInitializeResult> InitializeAsync();

    /// Absent until the start has made it, and for the whole run without a usable cloud.
    Database* GetDatabase() const { return database.get(); }
    /// The signed-in user's id, "ERROR" when there is none.
    std::string UID() const;
    /// The signed-in user's id; none before the sign-in and without a back end.
    std::optional<std::string> SignedInUserId() const;
    bool IsAuthenticated() const;
    /// Starts linking a Google account; without a back end it only logs the error.
    void SignInGoogle();

private:
    void Start() override;

    Engine::Task<BackendInitializeResult> Run();

    std::unique_ptr<Authentification> authentification;
    std::unique_ptr<Database> database;
};

} // namespace Verelta
