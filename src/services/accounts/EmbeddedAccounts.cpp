#include "services/accounts/EmbeddedAccounts.h"

#include "services/IdToken.h"
#include "services/Reply.h"
#include "services/ServiceError.h"
#include "services/Sheet.h"

namespace Services {
namespace {

constexpr Sheets::Phrase Title{"Sign in with Google", "Вход через Google"};
constexpr Sheets::Phrase Note{"Test accounts on this computer: nothing real is signed in.",
                              "Тестовые учётные записи на этом компьютере: настоящий вход не выполняется."};

} // namespace

EmbeddedAccounts::EmbeddedAccounts(const Faults& faults, AccountsOptions accountsOptions)
    : faults(faults), options(std::move(accountsOptions)) {
    Engine::Require(!options.tokenKey.empty(), "The accounts service needs the key that signs ID tokens");
}

const std::vector<Account>& EmbeddedAccounts::TestAccounts() {
    static const std::vector<Account> accounts = {
        {"test-account-1", "Test account 1", "test1@accounts.local", ""},
        {"test-account-2", "Test account 2", "test2@accounts.local", ""},
        {"test-account-3", "Test account 3", "test3@accounts.local", ""},
    };
    return accounts;
}

Engine::Ref<AccountSheet> EmbeddedAccounts::ShowSheet() const {
    auto sheet = Sheets::Open("AccountSheet");
    auto& component = sheet.root.Add<AccountSheet>();
    Sheets::Text(sheet.panel, "title", Sheets::TextKind::Title, Title.In(options.language));
    Sheets::Text(sheet.panel, "note", Sheets::TextKind::Note, Note.In(options.language));
    const auto& accounts = TestAccounts();
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        auto& button =
            Sheets::Button(sheet.panel, "account", Sheets::ButtonKind::Primary, accounts[i].displayName);
        button.onClick.Connect(component, [&component, i] { component.Answer(i); });
        component.accounts.emplace_back(button);
    }
    component.cancel = Sheets::Button(sheet.panel, "cancel", Sheets::ButtonKind::Secondary,
                                      Sheets::CancelCaption.In(options.language));
    component.cancel->onClick.Connect(component, [&component] { component.Answer(std::nullopt); });
    return component;
}

Engine::Task<Account> EmbeddedAccounts::SignIn() {
    double latency = faults.Latency();
    if (auto refused = ErrorOf([this] {
            if (!configuration)
                throw ServiceError(ErrorCode::Unavailable,
                                   "The account sign-in has no configuration: set one before signing in");
            if (configuration->useGameSignIn)
                throw ServiceError(ErrorCode::Unavailable,
                                   "The game services' sign-in is not offered here: sign in to an account");
            if (showing) throw ServiceError(ErrorCode::Unavailable, "A sign-in is already showing");
            FailIfOn(faults, Fault::Network, "The account sign-in");
            FailIfOn(faults, Fault::SignIn, "The account sign-in");
        }))
        co_await Refuse(latency, refused);
    auto settings = *configuration;
    auto key = options.tokenKey;
    showing = ShowSheet();
    auto answer = showing->answer.GetTask();
    std::optional<std::size_t> chosen;
    try {
        chosen = co_await answer;
    } catch (const Engine::CancelledError&) {
        // The sheet went away unanswered: the same as cancelling it.
    }
    // The platform checks the account with its servers before it answers.
    co_await Engine::Delay(latency, Engine::TimeKind::Active);
    if (!chosen) throw Engine::CancelledError("The player cancelled the sign-in");
    Account account = TestAccounts().at(*chosen);
    if (!settings.requestEmail) account.email.clear();
    if (settings.requestIdToken) {
        account.idToken = IdToken::Sign({{"provider", "Google"},
                                         {"sub", account.userId},
                                         {"name", account.displayName},
                                         {"email", account.email},
                                         {"aud", settings.webClientId}},
                                        key);
    }
    co_return account;
}

} // namespace Services
