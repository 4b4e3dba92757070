/*
 * Keeps users, account links, signed-in devices, JSON records, events and crash reports in one
 * SQLite file. Queries reach it through TryOpen or Open, which open it on first use and try again
 * on the next call after a failure. Sign-ins, links and record changes start an IMMEDIATE
 * transaction before they read, so another process cannot change what they decide on before the
 * commit. Leaving such a method early, by return or exception, rolls its transaction back.
 */
#include "services/cloud/CloudFile.h"

#include "services/RandomId.h"
#include "services/ServiceError.h"
#include "services/SqliteFile.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace Services {
namespace {

constexpr int SchemaVersion = 1;
// The keys hold the account rules. The primary key of links gives an account to one user, and its
// UNIQUE pair lets a user hold one account of each provider. A device has one row, so one
// signed-in user, while several devices may name the same user. The user_id of crash_reports
// refers to nothing, because a report may be kept with nobody signed in.
constexpr std::string_view Schema = R"(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    display_name TEXT NOT NULL,
    email TEXT NOT NULL,
    anonymous INTEGER NOT NULL,
    created_at TEXT NOT NULL
);
-- An account of a provider ("Google") that a user signs in with; each belongs to one user.
CREATE TABLE links (
    provider TEXT NOT NULL,
    account TEXT NOT NULL,
    user_id TEXT NOT NULL REFERENCES users(id),
    linked_at TEXT NOT NULL,
    PRIMARY KEY (provider, account),
    UNIQUE (user_id, provider)
);
CREATE TABLE devices (
    device TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id)
);
-- The JSON tree under users/<id>, one document a user.
CREATE TABLE records (
    user_id TEXT PRIMARY KEY REFERENCES users(id),
    data TEXT NOT NULL
);
CREATE TABLE analytics_events (
    id INTEGER PRIMARY KEY,
    device TEXT NOT NULL,
    analytics_user_id TEXT NOT NULL,
    name TEXT NOT NULL,
    parameters TEXT NOT NULL,
    at TEXT NOT NULL
);
CREATE TABLE crash_reports (
    id INTEGER PRIMARY KEY,
    device TEXT NOT NULL,
    user_id TEXT NOT NULL,
    message TEXT NOT NULL,
    fatal INTEGER NOT NULL,
    at TEXT NOT NULL
);
)";

DependencyStatus StatusOf(UnusableFileError::Reason reason) {
    switch (reason) {
    case UnusableFileError::Reason::Damaged:
        return DependencyStatus::UnavailableInvalid;
    case UnusableFileError::Reason::Newer:
        return DependencyStatus::UnavailableUpdateRequired;
    case UnusableFileError::Reason::Unopenable:
        return DependencyStatus::UnavailableOther;
    }
    return DependencyStatus::UnavailableOther;
}

// A claim that is missing or not a string reads as empty text, so a token without a name or email
// still fills the NOT NULL columns of users.
std::string Claim(const nlohmann::json& claims, const char* name) {
    auto found = claims.find(name);
    return found != claims.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The names become keys, so of two parameters with the same name the later one stays. The visit
// keeps each value's own type: the integer 3 is stored as 3, not as "3".
nlohmann::json ToJson(const std::vector<AnalyticsParameter>& parameters) {
    auto object = nlohmann::json::object();
    for (auto& parameter : parameters)
        std::visit([&](const auto& value) { object[parameter.name] = value; }, parameter.value);
    return object;
}

/// Takes empty objects out along `path`, from its end up, as a tree keeps no empty branch.
void Prune(nlohmann::json& record, const std::vector<std::string>& path) {
    // For the path a/b the first turn looks at b inside a, the second at a inside the record. The
    // order matters, as a may become empty only when b has gone. Only places on the path are
    // looked at: an empty object deeper inside a written value stays.
    for (std::size_t depth = path.size(); depth > 0; --depth) {
        nlohmann::json* node = &record;
        for (std::size_t i = 0; i + 1 < depth && node; ++i) {
            auto found = node->find(path[i]);
            node = found == node->end() ? nullptr : &*found;
        }
        if (!node || !node->is_object()) return;
        auto child = node->find(path[depth - 1]);
        // The key is already gone after a removal, but that may have emptied its parent, so the
        // walk must go on upwards.
        if (child == node->end()) continue;
        if ((child->is_object() || child->is_array()) && child->empty()) node->erase(child);
    }
}

std::string Now() { return Engine::DateTime::UtcNow().ToIsoString(); }

} // namespace

// Checks the options only. The file is not touched here, so a file that cannot be used shows up at
// the first call that needs it.
CloudFile::CloudFile(CloudOptions cloudOptions) : options(std::move(cloudOptions)) {
    Engine::Require(!options.file.empty(), "The cloud needs a file");
    Engine::Require(!options.deviceId.empty(), "The cloud needs the id of the device");
}

CloudFile::~CloudFile() = default;

// A failure leaves the database pointer null, so the next call tries again and can pick up a file
// that has become usable. Errors other than UnusableFileError pass through to the caller.
bool CloudFile::TryOpen() {
    if (database) return true;
    try {
        database = OpenSharedFile(options.file, SchemaVersion, Schema);
        openError.clear();
        openStatus = DependencyStatus::Available;
        return true;
    } catch (const UnusableFileError& error) {
        // Every use of an unusable file comes through here, so a reason is logged only when it
        // differs from the last one.
        if (openError != error.what()) Engine::Log::Error("The cloud cannot start: {}", error.what());
        openError = error.what();
        openStatus = StatusOf(error.GetReason());
        return false;
    }
}

// The throwing form of TryOpen, for work that cannot go on without the file. Once opened, the
// database is kept until this object is destroyed, so callers may hold the reference throughout a
// method.
SQLite::Database& CloudFile::Open() {
    if (!TryOpen()) throw ServiceError(ErrorCode::Unavailable, openError);
    return *database;
}

std::optional<User> CloudFile::FindUser(const std::string& userId) {
    SQLite::Statement query(Open(), "SELECT display_name, email, anonymous FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) return std::nullopt;
    return User{userId, query.getColumn(0).getString(), query.getColumn(1).getString(),
                query.getColumn(2).getInt() != 0};
}

// Goes from the device to a user id, then from the id to the user. A device without a row has
// nobody signed in.
std::optional<User> CloudFile::SignedInUser() {
    if (!TryOpen()) return std::nullopt;
    SQLite::Statement query(*database, "SELECT user_id FROM devices WHERE device = ?");
    query.bind(1, options.deviceId);
    if (!query.executeStep()) return std::nullopt;
    return FindUser(query.getColumn(0).getString());
}

namespace {

// This helper and the next ones start no transaction: the caller opens and commits it, so that
// several of them make one change.
void AddUser(SQLite::Database& database, const User& user, const std::string& now) {
    SQLite::Statement insert(database, "INSERT INTO users (id, display_name, email, anonymous, created_at) "
                                       "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, user.userId);
    insert.bind(2, user.displayName);
    insert.bind(3, user.email);
    insert.bind(4, user.isAnonymous ? 1 : 0);
    insert.bind(5, now);
    insert.exec();
}

void SignInDevice(SQLite::Database& database, const std::string& device, const std::string& userId) {
    // A later sign-in on the same device replaces the user id in its row. The earlier user, with
    // their links and record, stays in the file.
    SQLite::Statement upsert(database, "INSERT INTO devices (device, user_id) VALUES (?, ?) "
                                       "ON CONFLICT (device) DO UPDATE SET user_id = excluded.user_id");
    upsert.bind(1, device);
    upsert.bind(2, userId);
    upsert.exec();
}

std::optional<std::string> AccountHolder(SQLite::Database& database, const std::string& provider,
                                         const std::string& account) {
    SQLite::Statement query(database, "SELECT user_id FROM links WHERE provider = ? AND account = ?");
    query.bind(1, provider);
    query.bind(2, account);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
}

// The table's keys make this insert fail when the account, or the user's place for this provider,
// is taken. Callers therefore look first, in the same transaction.
void AddLink(SQLite::Database& database, const std::string& provider, const std::string& account,
             const std::string& userId, const std::string& now) {
    SQLite::Statement insert(database,
                             "INSERT INTO links (provider, account, user_id, linked_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, provider);
    insert.bind(2, account);
    insert.bind(3, userId);
    insert.bind(4, now);
    insert.exec();
}

} // namespace

User CloudFile::CreateAnonymousUser() {
    auto& file = Open();
    // IMMEDIATE takes the write lock at the start, and the commit makes the user and the device's
    // sign-in visible together. The user is added first because the device's row refers to it.
    SQLite::Transaction transaction(file, SQLite::TransactionBehavior::IMMEDIATE);
    User user{RandomId(28), "", "", true};
    AddUser(file, user, Now());
    SignInDevice(file, options.deviceId, user.userId);
    transaction.commit();
    return user;
}

// The claims must already be verified and hold "sub" as a string, since it is what identifies the
// account here.
User CloudFile::SignInWithAccount(const std::string& provider, const nlohmann::json& claims) {
    auto& file = Open();
    std::string account = Claim(claims, "sub");
    SQLite::Transaction transaction(file, SQLite::TransactionBehavior::IMMEDIATE);
    std::string userId;
    // An account that is already linked signs in its holder, whose stored name and email stay as
    // they were. The lock taken above keeps two processes from both finding no holder and each
    // making a user for the same account.
    if (auto holder = AccountHolder(file, provider, account)) {
        userId = *holder;
    } else {
        User user{RandomId(28), Claim(claims, "name"), Claim(claims, "email"), false};
        AddUser(file, user, Now());
        AddLink(file, provider, account, user.userId, Now());
        userId = user.userId;
    }
    SignInDevice(file, options.deviceId, userId);
    transaction.commit();
    // Reads the row back, so that a known holder is returned with the stored name and email rather
    // than those in the claims.
    return *FindUser(userId);
}

User CloudFile::LinkAccount(const std::string& provider, const nlohmann::json& claims) {
    auto& file = Open();
    std::string account = Claim(claims, "sub");
    SQLite::Transaction transaction(file, SQLite::TransactionBehavior::IMMEDIATE);
    // Runs on the same connection, so it reads inside the transaction, and the user found here
    // cannot be replaced on this device before the commit.
    auto user = SignedInUser();
    if (!user) throw ServiceError(ErrorCode::NoSignedInUser, "Nobody is signed in to link an account to");
    if (auto holder = AccountHolder(file, provider, account)) {
        // Linking the same account again changes nothing and succeeds. The transaction is dropped
        // with nothing written.
        if (*holder == user->userId) return *user;
        throw ServiceError(ErrorCode::CredentialAlreadyInUse,
                           fmt::format("This {} account is already linked to another user", provider));
    }
    // Nobody holds the account at this point, so a row found here is a different account of the
    // same provider. Without this look the UNIQUE pair would still stop the insert, but with a
    // database error instead of ProviderAlreadyLinked.
    SQLite::Statement linked(file, "SELECT account FROM links WHERE user_id = ? AND provider = ?");
    linked.bind(1, user->userId);
    linked.bind(2, provider);
    if (linked.executeStep())
        throw ServiceError(ErrorCode::ProviderAlreadyLinked,
                           fmt::format("This user is already linked to another {} account", provider));
    AddLink(file, provider, account, user->userId, Now());
    // The id does not change, so the record written while anonymous stays with the user. Name and
    // email are replaced by the claims, with empty text for one that is missing.
    SQLite::Statement update(file,
                             "UPDATE users SET display_name = ?, email = ?, anonymous = 0 WHERE id = ?");
    update.bind(1, Claim(claims, "name"));
    update.bind(2, Claim(claims, "email"));
    update.bind(3, user->userId);
    update.exec();
    transaction.commit();
    return *FindUser(user->userId);
}

nlohmann::json CloudFile::Record(const std::string& userId) {
    SQLite::Statement query(Open(), "SELECT data FROM records WHERE user_id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) return nullptr;
    return nlohmann::json::parse(query.getColumn(0).getString());
}

void CloudFile::SetInRecord(const std::string& userId, const std::vector<std::string>& path,
                            const nlohmann::json& value) {
    auto& file = Open();
    SQLite::Transaction transaction(file, SQLite::TransactionBehavior::IMMEDIATE);
    // The whole document is rewritten below, so it must be read under the write lock: a change
    // made by another process between the read and the write would otherwise be lost.
    auto record = Record(userId);
    if (path.empty()) {
        record = value;
    } else {
        if (!record.is_object()) record = nlohmann::json::object();
        nlohmann::json* node = &record;
        // Walks to the parent of the last key and makes the objects on the way. A plain value in
        // the way gives place to an object: writing 5 to Stats/Level while Stats is 3 leaves
        // {"Stats":{"Level":5}}.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            auto& child = (*node)[path[i]];
            if (!child.is_object()) child = nlohmann::json::object();
            node = &child;
        }
        if (value.is_null())
            node->erase(path.back());
        else
            (*node)[path.back()] = value;
        // Removing Stats/Level from {"Stats":{"Level":5}} leaves an empty Stats; pruning takes
        // that out too, and the empty record then loses its row below.
        Prune(record, path);
    }
    // An empty record has no row, so Record answers null for it just as for a user who never wrote
    // anything.
    if (record.is_null() || ((record.is_object() || record.is_array()) && record.empty())) {
        SQLite::Statement remove(file, "DELETE FROM records WHERE user_id = ?");
        remove.bind(1, userId);
        remove.exec();
    } else {
        SQLite::Statement upsert(file, "INSERT INTO records (user_id, data) VALUES (?, ?) "
                                       "ON CONFLICT (user_id) DO UPDATE SET data = excluded.data");
        upsert.bind(1, userId);
        upsert.bind(2, record.dump());
        upsert.exec();
    }
    transaction.commit();
}

// A single INSERT is a transaction of its own in SQLite, so none is opened here.
void CloudFile::AddEvent(const std::string& analyticsUserId, const AnalyticsEvent& event) {
    SQLite::Statement insert(Open(), "INSERT INTO analytics_events (device, analytics_user_id, name, "
                                     "parameters, at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, options.deviceId);
    insert.bind(2, analyticsUserId);
    insert.bind(3, event.name);
    insert.bind(4, ToJson(event.parameters).dump());
    insert.bind(5, Now());
    insert.exec();
}

void CloudFile::AddCrashReport(const std::string& message, bool fatal) {
    auto user = SignedInUser();
    SQLite::Statement insert(Open(), "INSERT INTO crash_reports (device, user_id, message, fatal, at) "
                                     "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, options.deviceId);
    // The column is NOT NULL, so a report made with nobody signed in carries an empty user id.
    insert.bind(2, user ? user->userId : std::string());
    insert.bind(3, message);
    insert.bind(4, fatal ? 1 : 0);
    insert.bind(5, Now());
    insert.exec();
}

} // namespace Services
