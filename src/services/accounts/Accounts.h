#pragma once

#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <string>

namespace Services {

/// How the account sign-in works for this game; given once, before the first sign-in.
struct SignInConfiguration {
    bool useGameSignIn = false;
    bool requestEmail = false;
    bool requestIdToken = false;
    /// The game's client id: the audience of the ID tokens.
    std::string webClientId;
};

/// The account a player picked.
struct Account {
    std::string userId;
    std::string displayName;
    std::string email;   ///< empty unless the configuration asks for it
    std::string idToken; ///< empty unless the configuration asks for it; the cloud makes a credential of it
};

/// Signing in to an account of the platform's ("Google"), through a sheet the player picks it on.
class IAccounts : public Engine::Referable {
public:
    virtual const std::optional<SignInConfiguration>& Configuration() const = 0;
    virtual void SetConfiguration(SignInConfiguration configuration) = 0;
    /// Shows the sheet. Completes with the account picked on a later frame, as cancelled when the
    /// player cancels, and fails without a configuration, offline or while one is showing.
    virtual Engine::Task<Account> SignIn() = 0;
};

} // namespace Services
