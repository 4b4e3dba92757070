/*
 * Serves the cloud's interfaces from one shared CloudFile. Sign-ins, reads, writes and the
 * dependency check pass their work to Reply with the latency from the faults, and that work checks
 * for switched-on faults before it uses the file. A successful sign-in or link then raises
 * onStateChanged, and database calls are held to the record of whoever is signed in on the device.
 * Analytics and crash reports skip Reply: they write at once and turn a failure into a warning.
 */
#include "services/cloud/EmbeddedCloud.h"

#include "services/IdToken.h"
#include "services/Reply.h"
#include "services/ServiceError.h"

#include "engine/base/Log.h"
#include "engine/tasks/Scheduler.h"

namespace Services {
namespace {

std::string Joined(const std::vector<std::string>& path) { return fmt::format("{}", fmt::join(path, "/")); }

/// Keys become parts of paths, so none may be empty or hold a '/'.
void RequireValidKeys(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) return;
    for (auto& [key, child] : value.items()) {
        // Child would split a key such as "a/b" into two, so a value stored under it could not be
        // reached that way.
        Engine::Require(!key.empty() && key.find('/') == std::string::npos,
                        "The value for {} has the key \"{}\": keys may be neither empty nor hold '/'", where,
                        key);
        RequireValidKeys(child, where);
    }
}

} // namespace

// Work that throws leaves at the co_await, so the event is raised only after a success, and before
// the caller receives the user. The reference is taken before the wait and tested after it, ahead
// of any use of the event.
Engine::Task<User> EmbeddedAuth::Announced(std::function<User()> work) {
    Engine::Ref<IAuth> self = this;
    User user = co_await Reply(faults.Latency(), std::move(work));
    if (self) self->onStateChanged();
    co_return user;
}

// The token must verify, name its account in "sub" and have been made for the same provider as the
// credential, so a token of one provider does not pass under another's name. CloudFile relies on
// "sub" being a string, as it looks accounts up by it.
nlohmann::json EmbeddedAuth::VerifiedClaims(const Credential& credential) const {
    auto claims = IdToken::Verify(credential.idToken, file->Options().tokenKey);
    if (!claims || !claims->contains("sub") || !(*claims)["sub"].is_string() ||
        claims->value("provider", "") != credential.provider)
        throw ServiceError(ErrorCode::InvalidCredential,
                           fmt::format("The {} credential is not valid: its token was not signed by the "
                                       "accounts service",
                                       credential.provider));
    return *claims;
}

Engine::Task<User> EmbeddedAuth::SignInAnonymously() {
    return Announced([this] {
        FailIfOn(faults, Fault::Network, "The anonymous sign-in");
        FailIfOn(faults, Fault::SignIn, "The anonymous sign-in");
        return file->CreateAnonymousUser();
    });
}

Engine::Task<User> EmbeddedAuth::SignInWithCredential(Credential credential) {
    return Announced([this, credential] {
        FailIfOn(faults, Fault::Network, "The sign-in with a credential");
        FailIfOn(faults, Fault::SignIn, "The sign-in with a credential");
        // The claims are verified before SignInWithAccount is entered, so a bad credential fails
        // with the file unchanged.
        return file->SignInWithAccount(credential.provider, VerifiedClaims(credential));
    });
}

Engine::Task<User> EmbeddedAuth::LinkWithCredential(Credential credential) {
    return Announced([this, credential] {
        FailIfOn(faults, Fault::Network, "The link with a credential");
        FailIfOn(faults, Fault::SignIn, "The link with a credential");
        return file->LinkAccount(credential.provider, VerifiedClaims(credential));
    });
}

std::string EmbeddedDatabase::OwnerOf(const std::vector<std::string>& path) const {
    auto user = file->SignedInUser();
    if (!user)
        throw ServiceError(ErrorCode::PermissionDenied,
                           fmt::format("Permission denied for \"{}\": nobody is signed in", Joined(path)));
    // For the user u1, "users/u1" and "users/u1/Stars" pass, while the root, "users" and
    // "users/u2" are refused. Get and Set count on the two leading keys that this guarantees.
    if (path.size() < 2 || path[0] != "users" || path[1] != user->userId)
        throw ServiceError(ErrorCode::PermissionDenied,
                           fmt::format("Permission denied for \"{}\": only users/{} may be used",
                                       Joined(path), user->userId));
    return user->userId;
}

Engine::Task<DataSnapshot> EmbeddedDatabase::Get(std::vector<std::string> path) {
    return Reply(faults.Latency(), [this, path] {
        auto what = fmt::format("The read of \"{}\"", Joined(path));
        FailIfOn(faults, Fault::Network, what);
        FailIfOn(faults, Fault::CloudRead, what);
        auto record = file->Record(OwnerOf(path));
        const nlohmann::json* node = &record;
        // The record is already what lies at users/<id>, so the walk starts at the third key:
        // users/u1/Stats/Level looks up Stats, then Level. A plain value met on the way means the
        // place does not exist, and users/u1 alone gives the whole record.
        for (std::size_t i = 2; i < path.size() && node; ++i) {
            if (!node->is_object()) {
                node = nullptr;
                break;
            }
            auto found = node->find(path[i]);
            node = found == node->end() ? nullptr : &*found;
        }
        // A null counts as absent, which also covers a user who has no record yet.
        DataSnapshot snapshot{path.back(), node && !node->is_null(), nullptr};
        if (snapshot.exists) snapshot.value = *node;
        return snapshot;
    });
}

Engine::Task<> EmbeddedDatabase::Set(std::vector<std::string> path, nlohmann::json value) {
    return Reply(faults.Latency(), [this, path, value] {
        auto what = fmt::format("The write of \"{}\"", Joined(path));
        FailIfOn(faults, Fault::Network, what);
        FailIfOn(faults, Fault::CloudWrite, what);
        RequireValidKeys(value, Joined(path));
        auto owner = OwnerOf(path);
        // Paths in CloudFile start inside the record, so the first two keys are cut off. A write
        // to users/u1 thus arrives with an empty path and replaces the whole record.
        file->SetInRecord(owner, {path.begin() + 2, path.end()}, value);
    });
}

void EmbeddedAnalytics::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
    Engine::Require(!name.empty(), "An analytics event needs a name");
    if (!collecting) return;
    AnalyticsEvent event{std::move(name), std::move(parameters)};
    // Listeners are told before the file is tried, so they hear of an event even when it cannot be
    // kept.
    onEventLogged(event);
    // Kept on the device until the back end can take it: nothing here depends on the network. A
    // lost event is no reason to disturb the game.
    try {
        if (file->TryOpen()) file->AddEvent(analyticsUserId, event);
    } catch (...) {
        Engine::Log::Warning("The analytics event {} was not kept: {}", event.name,
                             Engine::CurrentExceptionText());
    }
}

void EmbeddedCrashReports::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    if (!fatal) {
        uncaught.Disconnect();
        return;
    }
    // The connection is held in a member so that a later call with false can end it.
    uncaught = Engine::Scheduler::Current().onUnobservedError.Connect(
        [this](const std::string& text) { RecordException(text, true); });
}

void EmbeddedCrashReports::RecordException(std::string message, bool fatal) {
    // Reports come from error handlers, which must not raise in turn.
    try {
        if (file->TryOpen()) file->AddCrashReport(message, fatal);
    } catch (...) {
        Engine::Log::Warning("A crash report was not kept: {}", Engine::CurrentExceptionText());
    }
}

EmbeddedCloud::EmbeddedCloud(const Faults& faults, CloudOptions options)
    : faults(faults), file(std::make_shared<CloudFile>(std::move(options))), auth(faults, file),
      database(faults, file), analytics(file), crashes(file) {}

Engine::Task<DependencyStatus> EmbeddedCloud::CheckAndFixDependencies() {
    return Reply(faults.Latency(), [this] {
        if (faults.On(Fault::CloudDependencies)) return DependencyStatus::UnavailableDisabled;
        // The result can be ignored: OpenStatus afterwards gives Available or the reason of the
        // failure.
        file->TryOpen();
        return file->OpenStatus();
    });
}

// Reads the file directly, without latency or faults. The answer is null when nobody is signed in,
// when the file cannot be opened and when the user has no record.
nlohmann::json EmbeddedCloud::Profile() const {
    auto user = file->SignedInUser();
    return user ? file->Record(user->userId) : nlohmann::json();
}

} // namespace Services
