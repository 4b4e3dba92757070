/*
 * Opens a database file that several processes may use, creating it when absent. The checks run
 * first and raise UnusableFileError with a reason; then come the connection's settings, and last
 * the schema, if the file is still blank.
 */
#include "services/SqliteFile.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace Services {
namespace {

// How long a call waits for another process's lock before it fails as busy.
constexpr int BusyTimeoutMilliseconds = 5000;

std::string Name(const std::filesystem::path& path) { return path.string(); }

} // namespace

std::unique_ptr<SQLite::Database> OpenSharedFile(const std::filesystem::path& path, int version,
                                                 std::string_view schema) {
    using Reason = UnusableFileError::Reason;
    std::unique_ptr<SQLite::Database> database;
    try {
        database = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                      BusyTimeoutMilliseconds);
    } catch (const SQLite::Exception& error) {
        throw UnusableFileError(Reason::Unopenable,
                                fmt::format("{} cannot be opened: {}. Check that its folder exists and "
                                            "can be written",
                                            Name(path), error.what()));
    }
    // Only reads until the file is known to be sound, so that a damaged one stays as it was.
    try {
        // A sound file gives the single row "ok"; otherwise the first row describes the damage and
        // goes into the message. The statement ends with this block, before the journal mode is
        // changed.
        SQLite::Statement check(*database, "PRAGMA quick_check");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok") {
            throw UnusableFileError(Reason::Damaged,
                                    fmt::format("{} is damaged ({}); it is left as it is. Move it aside "
                                                "to start with an empty one",
                                                Name(path), check.getColumn(0).getString()));
        }
    } catch (const SQLite::Exception& error) {
        throw UnusableFileError(Reason::Damaged, fmt::format("{} is not a database that can be read ({}); "
                                                             "it is left as it is. Move it aside to start "
                                                             "with an empty one",
                                                             Name(path), error.what()));
    }
    // SQLite starts user_version at 0, so 0 with no tables is a new file, and 0 with tables was
    // not made here.
    int found = database->execAndGet("PRAGMA user_version").getInt();
    if (found == 0 && database->execAndGet("SELECT count(*) FROM sqlite_master").getInt() > 0) {
        throw UnusableFileError(Reason::Damaged,
                                fmt::format("{} is a database of something else; it is left as "
                                            "it is. Give another file",
                                            Name(path)));
    }
    if (found > version) {
        throw UnusableFileError(Reason::Newer, fmt::format("{} was written by a newer version (schema {}, "
                                                           "this one knows {}): update the game",
                                                           Name(path), found, version));
    }
    // WAL mode stays with the file, but the next two settings last only for this connection and
    // are needed at each opening. Foreign keys must be switched on outside a transaction, where
    // the switch would have no effect.
    database->exec("PRAGMA journal_mode=WAL");
    database->exec("PRAGMA synchronous=FULL");
    database->exec("PRAGMA foreign_keys=ON");
    if (found < version) {
        // IMMEDIATE takes the write lock at the start, so of two processes that both found 0, the
        // second waits and then reads the version the first has set.
        SQLite::Transaction transaction(*database, SQLite::TransactionBehavior::IMMEDIATE);
        // Another process may have made it while this one waited for the lock.
        if (database->execAndGet("PRAGMA user_version").getInt() == 0) {
            database->exec(std::string(schema));
            // Set in the same transaction as the tables: if anything raises before the commit,
            // both are rolled back and the file counts as new again.
            database->exec(fmt::format("PRAGMA user_version={}", version));
        }
        transaction.commit();
    }
    return database;
}

} // namespace Services
