#pragma once

#include "services/cloud/Cloud.h"

#include <filesystem>
#include <memory>

namespace SQLite {
class Database;
}

namespace Services {

/// Where the embedded cloud keeps everything, and who is asking.
struct CloudOptions {
    /// The one SQLite file of the cloud. Several data folders, and processes, may share it.
    std::filesystem::path file;
    /// The device the game runs on: the cloud remembers a signed-in user for each.
    std::string deviceId;
    /// The setting that the accounts service signs ID tokens with.
    std::string tokenKey;
};

/// The cloud's file and every question put to it. Each change is one transaction, so that two
/// processes on one file never see half of one. Opened on first use; a file that cannot be used is
/// never written to, and every use then fails with its reason.
class CloudFile {
public:
    explicit CloudFile(CloudOptions options);
    ~CloudFile();

    /// Opens the file if it is not open yet; false, with the reason logged, when it cannot be.
    bool TryOpen();
    DependencyStatus OpenStatus() const { return openStatus; }
    const CloudOptions& Options() const { return options; }

    /// Who is signed in on this device; nobody while the file cannot be used.
    std::optional<User> SignedInUser();
    User CreateAnonymousUser();
    /// Signs this device in as the holder of a provider's account, made when there is none.
    User SignInWithAccount(const std::string& provider, const nlohmann::json& claims);
    /// Links a provider's account to the signed-in user.
    User LinkAccount(const std::string& provider, const nlohmann::json& claims);

    /// A user's whole record, null when they have none.
    nlohmann::json Record(const std::string& userId);
    /// Changes the value at `path` within a user's record in one transaction; null removes it.
    void SetInRecord(const std::string& userId, const std::vector<std::string>& path,
                     const nlohmann::json& value);

    void AddEvent(const std::string& analyticsUserId, const AnalyticsEvent& event);
    void AddCrashReport(const std::string& message, bool fatal);

private:
    SQLite::Database& Open();
    std::optional<User> FindUser(const std::string& userId);

    CloudOptions options;
    std::unique_ptr<SQLite::Database> database;
    std::string openError;
    DependencyStatus openStatus = DependencyStatus::UnavailableOther;
};

} // namespace Services
