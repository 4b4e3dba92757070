#pragma once

#include "engine/base/Event.h"
#include "engine/tasks/Task.h"
#include "services/accounts/Accounts.h"
#include "services/cloud/Cloud.h"

#include <optional>
#include <string>

namespace Verelta {

class Database;

/// Keeps the player signed in to the cloud, so that every player has an id and a record: the user
/// the cloud remembers for this device, or a new anonymous one. On request it links a Google
/// account to that user; when the account belongs to another user already, it signs in as that
/// user instead (the merge), whose counts then replace the wallet's.
class Authentification {
public:
    /// The anonymous user's id, just before a Google account is linked to it.
    Engine::Event<const std::string&> OnAnonymousAccountLoggedOut;
    /// Every change of the cloud's sign-in state, on the main thread.
    Engine::Event<> OnStateChange;

    /// `accounts` may be null: then no Google account can be linked.
    Authentification(Services::IAuth& auth, Services::IAccounts* accounts, std::string webClientId);

    /// Takes the user the cloud remembers, or signs in anonymously; a failed sign-in is logged and
    /// leaves nobody signed in.
    Engine::Task<> InitializeAsync(Database& database);

    /// The signed-in user's id; "ERROR", logged, when nobody is.
    std::string Uid() const;
    /// The signed-in user's id, or none; nothing is logged.
    std::optional<std::string> SignedInUserId() const;
    /// A Google account is linked to the signed-in user.
    bool IsAuthenticated() const;
    /// Starts the Google sign-in and returns; the link (or the merge) follows on later frames.
    /// Raises Error before InitializeAsync.
    void SignInGoogle();

private:
    /// The kept user is the one the cloud has signed in on this device: after a merge, the merged one.
    std::optional<Services::User> KeptUser() const;
    Engine::Task<> SignInAnonymously();
    Engine::Task<> LinkGoogleAccount();
    Engine::Task<> TryMergeAccountsOnFaultAfterLinking(Services::Credential credential);

    Services::IAuth* auth = nullptr; ///< absent until InitializeAsync
    Services::IAuth& cloudAuth;
    Services::IAccounts* accounts;
    Database* database = nullptr;
    std::string anonymousUID;
    std::string webClientId;
    Engine::ScopedConnection stateChanged;
    Engine::TaskGroup running;
};

} // namespace Verelta
