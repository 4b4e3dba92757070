#pragma once

#include "services/Faults.h"
#include "services/Sheet.h"
#include "services/accounts/Accounts.h"

#include "engine/ui/Button.h"

#include <vector>

namespace Services {

/// The sign-in sheet: the local accounts, and a way out. It answers with the index of the account
/// picked, or nothing.
class AccountSheet final : public Sheets::Question<std::optional<std::size_t>> {
public:
    std::vector<Engine::Ref<Engine::Button>> accounts;
    Engine::Ref<Engine::Button> cancel;
};

struct AccountsOptions {
    /// The setting that ID tokens are signed with; the cloud checks them with the same.
    std::string tokenKey;
    /// The device's language, for the sheet: "en" or "ru".
    std::string language = "en";
};

/// Sign-in to a few fixed test accounts that live on this machine. Nothing real is signed in, and
/// the sheet says so.
class EmbeddedAccounts final : public IAccounts {
public:
    EmbeddedAccounts(const Faults& faults, AccountsOptions options);

    const std::optional<SignInConfiguration>& Configuration() const override { return configuration; }
    void SetConfiguration(SignInConfiguration value) override { configuration = std::move(value); }
    Engine::Task<Account> SignIn() override;

    /// The accounts the sheet offers, in its order.
    static const std::vector<Account>& TestAccounts();

private:
    Engine::Ref<AccountSheet> ShowSheet() const;

    const Faults& faults;
    AccountsOptions options;
    std::optional<SignInConfiguration> configuration;
    Engine::Ref<AccountSheet> showing;
};

} // namespace Services
