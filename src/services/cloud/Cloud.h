#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Services {

/// The cloud back end: users and their sign-in, the JSON tree of their records, analytics events
/// and crash reports. Every answer arrives on a later frame, on the main thread.

/// What the dependency check found. Only Available lets the rest of the cloud work.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,       ///< switched off
    UnavailableInvalid,        ///< its file is damaged or not one of ours
    UnavailableUpdateRequired, ///< its file was written by a newer version
    UnavailableOther,          ///< its file cannot be opened
};
std::string_view Name(DependencyStatus status);

/// A signed-in player.
struct User {
    std::string userId;
    std::string displayName; ///< empty for an anonymous user
    std::string email;
    bool isAnonymous = true;

    bool operator==(const User&) const = default;
};

/// Proof of an account with a provider, made from the token that provider's sign-in handed out.
struct Credential {
    std::string provider;
    std::string idToken;

    static Credential Google(std::string idToken) { return {"Google", std::move(idToken)}; }
};

/// Signing in: anonymously, or with a credential, and linking a credential to the current user.
/// The cloud remembers the signed-in user of each device across runs.
class IAuth : public Engine::Referable {
public:
    /// Raised on the main thread whenever the signed-in user, or what is known of them, changed.
    Engine::Event<> onStateChanged;

    virtual std::optional<User> CurrentUser() const = 0;
    /// A new anonymous user, signed in on this device.
    virtual Engine::Task<User> SignInAnonymously() = 0;
    /// Signs in as the user who holds the credential's account: a new one if nobody does.
    virtual Engine::Task<User> SignInWithCredential(Credential credential) = 0;
    /// Links the credential's account to the current user, who keeps their id and stops being
    /// anonymous. Fails with CredentialAlreadyInUse when another user holds that account.
    virtual Engine::Task<User> LinkWithCredential(Credential credential) = 0;
};

/// A value read from the tree.
struct DataSnapshot {
    std::string key;
    bool exists = false;
    nlohmann::json value; ///< null when it does not exist

    bool Exists() const { return exists; }
    /// The value as text: a string as it is, anything else in JSON ("12", "true").
    std::string Text() const;
};

class IDatabase;

/// A place in the tree, "users/<id>/Stars". Operations outside the signed-in user's record, users/<id>,
/// are refused.
class DatabaseReference {
public:
    DatabaseReference(Engine::Ref<IDatabase> database, std::vector<std::string> path);

    /// A place below this one; `path` may hold several keys split by '/'. An empty key raises
    /// PreconditionError.
    DatabaseReference Child(std::string_view path) const;
    /// The last key; empty at the root.
    std::string Key() const;
    std::string Path() const;

    /// A one-time read. Fails (never answers "absent") while offline.
    Engine::Task<DataSnapshot> GetValueAsync() const;
    /// Replaces the value here; null removes it. Durable when the call returns.
    Engine::Task<> SetValueAsync(nlohmann::json value) const;
    Engine::Task<> RemoveValueAsync() const;

private:
    Engine::Ref<IDatabase> database;
    std::vector<std::string> path;
};

/// The tree of JSON values.
class IDatabase : public Engine::Referable {
public:
    DatabaseReference RootReference();

    virtual Engine::Task<DataSnapshot> Get(std::vector<std::string> path) = 0;
    virtual Engine::Task<> Set(std::vector<std::string> path, nlohmann::json value) = 0;
};

/// One named value of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

/// Events about play, kept with the device and the analytics user id.
class IAnalytics : public Engine::Referable {
public:
    /// Raised at once for every event that is collected.
    Engine::Event<const AnalyticsEvent&> onEventLogged;

    /// On by default; off, events are dropped.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(std::string userId) = 0;
    virtual void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters = {}) = 0;
};

/// Reports of errors, kept with the device and the signed-in user.
class ICrashReports : public Engine::Referable {
public:
    /// Errors of tasks that nobody awaited are reported as fatal from now on. A fatal report is only
    /// stored: it never ends the process.
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void RecordException(std::string message, bool fatal = false) = 0;
};

class ICloud : public Engine::Referable {
public:
    /// Checks that the cloud can work, and makes what it needs when it is missing.
    virtual Engine::Task<DependencyStatus> CheckAndFixDependencies() = 0;

    virtual IAuth& Auth() = 0;
    virtual IDatabase& Database() = 0;
    virtual IAnalytics& Analytics() = 0;
    virtual ICrashReports& Crashes() = 0;

    /// The signed-in user's record as it is now, null when there is none: what the driver shows.
    virtual nlohmann::json Profile() const = 0;
};

} // namespace Services
