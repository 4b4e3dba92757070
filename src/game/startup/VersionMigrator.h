#pragma once

#include <string>
#include <string_view>

namespace Verelta {

/// A migration as an interface; the game's one migrator does not need it.
class VersionMigratorBase {
public:
    virtual ~VersionMigratorBase() = default;
    virtual void Migrate() = 0;
};

/// Brings the data of an older release to the current data version, once, when the lobby scene is
/// in. The stored version is a preference.
class VersionMigrator {
public:
    static constexpr const char* CurrentVersionKey = "current_version";
    static constexpr const char* DataVersion = "0.6.2";

    /// The stored data version; empty when none is stored.
    std::string Version() const;
    void SetVersion(std::string_view version);

    /// A fresh install is stamped with the current version; a known older one is migrated.
    void Migrate();

private:
    void To062();
};

} // namespace Verelta
