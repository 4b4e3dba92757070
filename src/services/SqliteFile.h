#pragma once

#include "engine/base/Error.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace SQLite {
class Database;
}

namespace Services {

/// A services' file that is not a database of ours, is damaged, or was made by a newer version.
/// It is never written to: whoever sees this leaves the file as it is for its owner to look at.
class UnusableFileError : public Engine::Error {
public:
    enum class Reason { Damaged, Newer, Unopenable };
    UnusableFileError(Reason reason, const std::string& message) : Error(message), reason(reason) {}
    Reason GetReason() const { return reason; }

private:
    Reason reason;
};

/// Opens, or creates, a SQLite file that other processes may have open at the same time, as the
/// phones of two players share one back end: a write-ahead log, a busy timeout, and commits that
/// are durable when they return. A new file gets `schema` as version `version`. Before anything is
/// written the file is checked, and one that cannot be used raises UnusableFileError naming it.
std::unique_ptr<SQLite::Database> OpenSharedFile(const std::filesystem::path& path, int version,
                                                 std::string_view schema);

} // namespace Services
