#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/TypeName.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeinfo>

namespace Story {

/// The name a state record is stored under: its `StateName` when it declares one, else its class
/// name as written, so that a slot written by one build reads in the next.
template <typename T>
std::string StateKeyOf() {
    if constexpr (requires { T::StateName; })
        return std::string(T::StateName);
    else
        return Engine::FullTypeName<T>();
}

/// Typed records keyed by their type (and an instance name, for one record per actor or view),
/// each stored as JSON.
class StateMap {
public:
    template <typename T>
    void SetState(const T& state, const std::string& instanceId = "") {
        records[Key<T>(instanceId)] = state;
    }
    /// The record, or nothing when there is none; a record that does not read as T raises ScriptError.
    template <typename T>
    std::optional<T> GetState(const std::string& instanceId = "") const {
        auto found = records.find(Key<T>(instanceId));
        if (found == records.end()) return std::nullopt;
        return Read<T>(found->second, found->first);
    }
    template <typename T>
    bool HasState(const std::string& instanceId = "") const {
        return records.contains(Key<T>(instanceId));
    }

    std::map<std::string, nlohmann::json> records;

protected:
    template <typename T>
    static std::string Key(const std::string& instanceId) {
        return instanceId.empty() ? StateKeyOf<T>() : StateKeyOf<T>() + "#" + instanceId;
    }
    template <typename T>
    static T Read(const nlohmann::json& json, const std::string& key) {
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception& error) {
            ThrowDamaged(key, error.what());
        }
    }
    [[noreturn]] static void ThrowDamaged(const std::string& key, const std::string& what);
};

/// The state of one game: what a slot holds.
class GameStateMap : public StateMap {
public:
    /// Local date and time of the save.
    Engine::DateTime saveDateTime;
    /// The rollback stack at the save, as the JSON text of its list of snapshots. A slot is written
    /// at every line and holds the whole stack, so each snapshot is written to text once, when the
    /// stack first writes it, and kept as text.
    std::string rollback = "[]";
    /// Whether the player may roll back to this state (for a snapshot of the rollback stack).
    bool PlayerRollbackAllowed() const { return playerRollbackAllowed; }
    void AllowPlayerRollback() { playerRollbackAllowed = true; }

    nlohmann::json ToJson() const;
    /// The same as ToJson().dump(), without reading the rollback stack's text back.
    std::string ToText() const;
    /// Raises ScriptError when the JSON is not a game state.
    static GameStateMap FromJson(const nlohmann::json& json);

private:
    bool playerRollbackAllowed = false;
};

/// What outlives a game: global variables and the like.
class GlobalStateMap : public StateMap {
public:
    nlohmann::json ToJson() const;
    std::string ToText() const { return ToJson().dump(); }
    static GlobalStateMap FromJson(const nlohmann::json& json);
};

} // namespace Story
