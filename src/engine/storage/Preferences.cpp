/*
 * Keeps typed values by key in one SQLite table and turns database failures into Error. The
 * constructor creates the folder and calls Open, which also checks the file; damage makes it move
 * the file and its journals aside and open once more. Getters go through Find, which compares the
 * stored type before reading the value. Setters and deletions go through Change, which asks the
 * shared Disk for a step before it touches the database, so a write fault stops changes but not
 * reads.
 */
#include "engine/storage/Preferences.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <sqlite3.h>

namespace Engine {
namespace {

// What a key holds; stored beside the value, so that a value read back has the type it was set with.
enum class Type { Int = 0, Float = 1, String = 2 };

// Extended SQLite codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
// Failures such as a locked file or missing permission are not damage, and the file must then stay
// where it is.
bool IsDamage(const SQLite::Exception& error) {
    int code = error.getErrorCode() & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Only the setters ask for this. Looking up or deleting an empty key simply matches nothing, since
// no setter can store one.
void RequireKey(std::string_view key) { Require(!key.empty(), "A preference needs a key that is not empty"); }

/// Runs `read` on the value of `key` when the key holds a value of `type` (of any type without one).
template <typename Read>
auto Find(SQLite::Database& database, const std::filesystem::path& path, std::string_view key,
          std::optional<Type> type, Read read)
    -> std::optional<decltype(read(std::declval<const SQLite::Column&>()))> {
    try {
        SQLite::Statement query(database, "SELECT type, value FROM preferences WHERE key = ?");
        query.bind(1, std::string(key));
        if (!query.executeStep()) return std::nullopt;
        if (type && query.getColumn(0).getInt() != static_cast<int>(*type)) return std::nullopt;
        // Runs while `query` is alive, because the column belongs to its current row; `read` must
        // return a value of its own, not a pointer into the column.
        return read(query.getColumn(1));
    } catch (const SQLite::Exception& error) {
        throw Error(
            fmt::format("Cannot read preference \"{}\" from {}: {}", key, path.string(), error.what()));
    }
}

// Binds key and type and leaves the third parameter, the value, to `bind`. REPLACE drops a row
// with the same key, so type and value always change together.
template <typename Bind>
void Put(SQLite::Database& database, std::string_view key, Type type, Bind bind) {
    SQLite::Statement statement(database, "REPLACE INTO preferences (key, type, value) VALUES (?, ?, ?)");
    statement.bind(1, std::string(key));
    statement.bind(2, static_cast<int>(type));
    bind(statement);
    statement.exec();
}

void MoveAsideIfThere(Disk& disk, std::filesystem::path file) {
    std::error_code error;
    // The check is needed because moving a missing file raises Error, and a damaged database may
    // have no journal beside it.
    if (std::filesystem::exists(file, error)) disk.MoveAside(file);
}

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) { return file += suffix; }

} // namespace

Preferences::Preferences(const std::filesystem::path& folder, std::shared_ptr<Disk> disk)
    : path(folder / FileName), disk(std::move(disk)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw Error(
            fmt::format("Cannot create the preferences folder {}: {}", folder.string(), error.message()));
    }
    try {
        try {
            Open();
        } catch (const SQLite::Exception& failure) {
            // Closes the connection before the files are renamed; an open one would go on using
            // them under their new names.
            database.reset();
            // Rethrown to the outer handler, which reports it as Error and leaves the file in
            // place.
            if (!IsDamage(failure)) throw;
            // `this->` matters: the parameter of the same name was moved from in the initialiser
            // list and is empty.
            auto aside = this->disk->MoveAside(path);
            // The journal belongs to the damaged file: a fresh one must not replay it.
            MoveAsideIfThere(*this->disk, WithSuffix(path, "-wal"));
            MoveAsideIfThere(*this->disk, WithSuffix(path, "-journal"));
            // Removed rather than kept, as it holds only the shared index of the write-ahead log,
            // which SQLite can rebuild.
            this->disk->Remove(WithSuffix(path, "-shm"));
            Log::Error(
                "The preferences file {} is damaged ({}); it was moved to {} and the preferences start empty",
                path.string(), failure.what(), aside.string());
            // Tried once only: a second SQLite failure, damage included, reaches the outer handler
            // and becomes Error.
            Open();
        }
    } catch (const SQLite::Exception& failure) {
        throw Error(fmt::format("Cannot open the preferences {}: {}", path.string(), failure.what()));
    }
}

// Defined here, where SQLite::Database is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Preferences::~Preferences() = default;

void Preferences::Open() {
    // SQLite reads the file lazily, so one that is not a database usually shows only at the
    // statements below, when `database` is already set.
    database = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Each change is a transaction of its own, and a synced log survives a kill or a power cut: a
    // value is on disk when its call returns.
    database->exec("PRAGMA journal_mode = WAL");
    database->exec("PRAGMA synchronous = FULL");
    auto check = database->execAndGet("PRAGMA quick_check").getString();
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        // Carries SQLITE_CORRUPT so that IsDamage sends a failed check down the same path as
        // damage that SQLite raises itself.
        throw SQLite::Exception("the integrity check failed: " + check, SQLITE_CORRUPT);
    }
    // `value` has no declared type, so SQLite stores what is bound without converting it, and it
    // may be NULL, which SetFloat relies on.
    database->exec("CREATE TABLE IF NOT EXISTS preferences "
                   "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
}

// Nothing is converted between types: when a key holds the float 2.0, GetInt(key, 5) gives 5.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
    return Find(*database, path, key, Type::Int, [](const SQLite::Column& value) { return value.getInt(); })
        .value_or(defaultValue);
}

// A stored NaN comes back as NaN and not as the default, because Find returns a filled optional
// for it.
float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    return Find(*database, path, key, Type::Float,
                [](const SQLite::Column& value) {
                    // SQLite keeps no NaN: it is stored as NULL.
                    return value.isNull() ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(value.getDouble());
                })
        .value_or(defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return Find(*database, path, key, Type::String,
                [](const SQLite::Column& value) { return value.getString(); })
        .value_or(std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, int value) {
    // Checked outside Change, so an empty key raises its own message and uses up no disk step.
    RequireKey(key);
    Change(fmt::format("store preference \"{}\"", key), [&] {
        Put(*database, key, Type::Int, [&](SQLite::Statement& statement) { statement.bind(3, value); });
    });
}

void Preferences::SetFloat(std::string_view key, float value) {
    RequireKey(key);
    Change(fmt::format("store preference \"{}\"", key), [&] {
        Put(*database, key, Type::Float, [&](SQLite::Statement& statement) {
            if (std::isnan(value)) {
                // Binding without a value stores NULL, which GetFloat turns back into NaN.
                statement.bind(3);
            } else {
                statement.bind(3, static_cast<double>(value));
            }
        });
    });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    RequireKey(key);
    Change(fmt::format("store preference \"{}\"", key), [&] {
        // bind copies the text, so the temporary string may go before Put runs the statement.
        Put(*database, key, Type::String,
            [&](SQLite::Statement& statement) { statement.bind(3, std::string(value)); });
    });
}

// Looks at neither type nor value, so a float stored as NULL counts as present.
bool Preferences::HasKey(std::string_view key) const {
    return Find(*database, path, key, std::nullopt, [](const SQLite::Column&) { return true; }).has_value();
}

// An absent key deletes no row and raises nothing, but still takes a disk step.
void Preferences::DeleteKey(std::string_view key) {
    Change(fmt::format("delete preference \"{}\"", key), [&] {
        SQLite::Statement statement(*database, "DELETE FROM preferences WHERE key = ?");
        statement.bind(1, std::string(key));
        statement.exec();
    });
}

void Preferences::DeleteAll() {
    Change("delete all preferences", [&] { database->exec("DELETE FROM preferences"); });
}

void Preferences::Change(std::string_view what, const std::function<void()>& change) {
    try {
        // Comes first, so a refused step leaves the old value untouched. Its Error already names
        // the file, hence the shorter message in the second handler; SQLite's own message need
        // not, so the first adds the path.
        disk->Step("write", path);
        change();
    } catch (const SQLite::Exception& error) {
        throw Error(fmt::format("Cannot {}: {}: {}", what, path.string(), error.what()));
    } catch (const Error& error) {
        throw Error(fmt::format("Cannot {}: {}", what, error.what()));
    }
}

} // namespace Engine
