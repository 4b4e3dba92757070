/*
 * Declares a cloud that runs on this machine, with sign-in, database, analytics and crash reports
 * behind the shared cloud interfaces. Each of the four services holds a shared pointer to a
 * `CloudFile`; sign-in, for one, asks it who the current user is. `EmbeddedCloud` owns the
 * services as plain members and hands them out by reference, so a caller must not keep such a
 * reference longer than the cloud itself.
 */
#pragma once

#include "services/Faults.h"
#include "services/cloud/Cloud.h"
#include "services/cloud/CloudFile.h"

#include <memory>

namespace Services {

class EmbeddedAuth final : public IAuth {
public:
    EmbeddedAuth(const Faults& faults, std::shared_ptr<CloudFile> file)
        : faults(faults), file(std::move(file)) {}

    // Asks the file on each call and keeps no copy here, so the answer follows whatever the file
    // holds now. It is empty when the file names no user.
    std::optional<User> CurrentUser() const override { return file->SignedInUser(); }
    Engine::Task<User> SignInAnonymously() override;
    Engine::Task<User> SignInWithCredential(Credential credential) override;
    Engine::Task<User> LinkWithCredential(Credential credential) override;

private:
    /// Answers with what `work` gives and then, if it succeeded, announces the change.
    Engine::Task<User> Announced(std::function<User()> work);
    nlohmann::json VerifiedClaims(const Credential& credential) const;

    // Held by reference and not owned: the `Faults` object must outlive this service and any task
    // of it still running.
    const Faults& faults;
    std::shared_ptr<CloudFile> file;
};

class EmbeddedDatabase final : public IDatabase {
public:
    EmbeddedDatabase(const Faults& faults, std::shared_ptr<CloudFile> file)
        : faults(faults), file(std::move(file)) {}

    Engine::Task<DataSnapshot> Get(std::vector<std::string> path) override;
    Engine::Task<> Set(std::vector<std::string> path, nlohmann::json value) override;

private:
    /// The signed-in user's id when `path` lies in their record; raises otherwise.
    std::string OwnerOf(const std::vector<std::string>& path) const;

    const Faults& faults;
    std::shared_ptr<CloudFile> file;
};

class EmbeddedAnalytics final : public IAnalytics {
public:
    explicit EmbeddedAnalytics(std::shared_ptr<CloudFile> file) : file(std::move(file)) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    // The id is kept here, in memory, and setting it replaces the one before.
    void SetUserId(std::string userId) override { analyticsUserId = std::move(userId); }
    void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters = {}) override;

private:
    std::shared_ptr<CloudFile> file;
    bool collecting = true;
    std::string analyticsUserId;
};

class EmbeddedCrashReports final : public ICrashReports {
public:
    explicit EmbeddedCrashReports(std::shared_ptr<CloudFile> file) : file(std::move(file)) {}

    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void RecordException(std::string message, bool fatal = false) override;

private:
    std::shared_ptr<CloudFile> file;
    Engine::ScopedConnection uncaught;
};

/// The cloud on this machine: everything in one SQLite file, which other data folders and
/// processes may share, as the phones of two players share one back end.
class EmbeddedCloud final : public ICloud {
public:
    EmbeddedCloud(const Faults& faults, CloudOptions options);

    Engine::Task<DependencyStatus> CheckAndFixDependencies() override;

    IAuth& Auth() override { return auth; }
    IDatabase& Database() override { return database; }
    IAnalytics& Analytics() override { return analytics; }
    ICrashReports& Crashes() override { return crashes; }

    nlohmann::json Profile() const override;

private:
    const Faults& faults;
    // Declared ahead of the services, because members are initialised in the order of declaration
    // and each service's constructor takes a file. Moving it below them would let them be built
    // from a pointer that does not exist yet.
    std::shared_ptr<CloudFile> file;
    EmbeddedAuth auth;
    EmbeddedDatabase database;
    EmbeddedAnalytics analytics;
    EmbeddedCrashReports crashes;
};

} // namespace Services
