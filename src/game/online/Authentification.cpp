/*
 * Finds or creates the cloud user for this device and later ties a Google account to it.
 * Initialisation must come first: until then the auth pointer is null, and the id queries answer
 * as if nobody were signed in. A Google request runs as a background task that asks for the
 * account, then tries to link it. A successful link has the database create a missing profile from
 * the wallet, while a failed one leads to signing in as the account's own user and loading that
 * user's counts.
 */
#include "game/online/Authentification.h"

#include "game/online/Database.h"

#include "engine/base/Log.h"

namespace Verelta {

Authentification::Authentification(Services::IAuth& auth, Services::IAccounts* accounts,
                                   std::string webClientId)
    : cloudAuth(auth), accounts(accounts), webClientId(std::move(webClientId)) {}

std::optional<Services::User> Authentification::KeptUser() const {
    // Asked of the cloud each time and not cached, so the answer follows a link or a merge by
    // itself.
    return auth ? auth->CurrentUser() : std::nullopt;
}

Engine::Task<> Authentification::InitializeAsync(Database& profileStore) {
    database = &profileStore;
    auth = &cloudAuth;
    // Connected before the user is looked up, so that changes caused by the anonymous sign-in
    // below are passed on too.
    stateChanged = auth->onStateChanged.Connect([this] { OnStateChange(); });
    if (auto user = auth->CurrentUser()) {
        Engine::Log::Info("Already Signed in {}", user->userId);
        co_return;
    }
    co_await SignInAnonymously();
}

Engine::Task<> Authentification::SignInAnonymously() {
    // Errors end here and do not reach InitializeAsync, so the start of the back end goes on with
    // nobody signed in.
    try {
        auto user = co_await auth->SignInAnonymously();
        anonymousUID = user.userId;
        Engine::Log::Info("User signed in anonymously successfully: {0} ({1})", user.displayName,
                          user.userId);
    } catch (const Engine::CancelledError&) {
        Engine::Log::Error("Anonymous sign-in was canceled.");
    } catch (const std::exception& error) {
        Engine::Log::Error("Anonymous sign-in encountered an error: {}", error.what());
    }
}

std::optional<std::string> Authentification::SignedInUserId() const {
    auto user = KeptUser();
    return user ? std::optional(user->userId) : std::nullopt;
}

std::string Authentification::Uid() const {
    if (auto id = SignedInUserId()) return *id;
    Engine::Log::Error("Error getting UID: nobody is signed in");
    // The text can be mistaken for a real id; code that has to tell the two apart uses
    // SignedInUserId.
    return "ERROR";
}

bool Authentification::IsAuthenticated() const {
    auto user = KeptUser();
    return user && !user->isAnonymous;
}

void Authentification::SignInGoogle() {
    if (!auth) throw Engine::Error("Backend не инициализирован");
    if (!KeptUser()) {
        Engine::Log::Error("A Google account cannot be linked: nobody is signed in to the cloud");
        return;
    }
    if (!accounts) {
        Engine::Log::Error("A Google account cannot be linked: this build has no account sign-in");
        return;
    }
    // An existing configuration is left as it is, so repeated requests set it once. The id token
    // is requested because the Google credential is built from it.
    if (!accounts->Configuration())
        accounts->SetConfiguration({.useGameSignIn = false,
                                    .requestEmail = true,
                                    .requestIdToken = true,
                                    .webClientId = webClientId});
    // The group holds the task, as the caller gets nothing back to wait on.
    running.Add(LinkGoogleAccount());
}

Engine::Task<> Authentification::LinkGoogleAccount() {
    Services::Account account;
    try {
        account = co_await accounts->SignIn();
    } catch (const std::exception&) {
        // Cancelled or failed: nothing changes.
        Engine::Log::Info("OnSignedInGoogle");
        co_return;
    }
    Engine::Log::Info("OnSignedInGoogle");
    // Raised before the link is tried, so listeners hear of it even when the link then fails or is
    // cancelled.
    if (!anonymousUID.empty()) OnAnonymousAccountLoggedOut(anonymousUID);
    auto credential = Services::Credential::Google(account.idToken);
    Engine::Log::Info("Linking profile");
    Engine::Log::Info("Link with credential");
    Services::User linked;
    try {
        linked = co_await auth->LinkWithCredential(credential);
    } catch (const Engine::CancelledError&) {
        Engine::Log::Info("HandleLinkingResult");
        co_return;
    } catch (const std::exception& error) {
        Engine::Log::Info("HandleLinkingResult");
        Engine::Log::Info("HandleLinkingResult IsFaulted {}", error.what());
        // The merge is a task of its own that outlives this one, which is why it takes the
        // credential by value.
        running.Add(TryMergeAccountsOnFaultAfterLinking(credential));
        co_return;
    }
    Engine::Log::Info("HandleLinkingResult");
    Engine::Log::Info("signInCompleted");
    Engine::Log::Info("User signed in successfully (authTask.Result): {0} ({1})", linked.displayName,
                      linked.userId);
    // Not awaited: the link is already done, and the profile is written only if the user has no
    // record yet.
    Engine::Forget(database->TryCreateProfileInDatabaseAsync());
}

Engine::Task<> Authentification::TryMergeAccountsOnFaultAfterLinking(Services::Credential credential) {
    Engine::Log::Info("TryMergeAccountsOnFaultAfterLinking");
    Services::User merged;
    try {
        // This changes the signed-in user, whereas linking keeps the same one. If it fails, the
        // wallet is not touched.
        merged = co_await auth->SignInWithCredential(credential);
    } catch (const Engine::CancelledError&) {
        Engine::Log::Info("TryHandleSignInResultAfterMerge");
        Engine::Log::Error("Sign-in with credential was canceled.");
        co_return;
    } catch (const std::exception& error) {
        Engine::Log::Info("TryHandleSignInResultAfterMerge");
        Engine::Log::Error("Sign-in with credential encountered an error: {}", error.what());
        co_return;
    }
    Engine::Log::Info("TryHandleSignInResultAfterMerge");
    Engine::Log::Info("User signed in after merge successfully: {0} ({1})", merged.displayName,
                      merged.userId);
    // Must follow the sign-in, because the database reads the counts of whoever is signed in when
    // it is called.
    Engine::Forget(database->LoadDataFromProfile());
}

} // namespace Verelta
