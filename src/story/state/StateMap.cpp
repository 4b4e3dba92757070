/*
 * Converts state maps to and from JSON, the form in which slots and rollback snapshots are stored.
 * Writing has two routes for a game state, a JSON value and a directly assembled text, which must
 * agree. Reading checks the outer shape and raises ScriptError when it is wrong; single records
 * are checked only when a service asks for them by type.
 */
#include "story/state/StateMap.h"

#include "story/script/Expression.h"

#include <fmt/format.h>

namespace Story {

void StateMap::ThrowDamaged(const std::string& key, const std::string& what) {
    throw ScriptError(fmt::format("the saved state \"{}\" is damaged: {}", key, what));
}

namespace {
nlohmann::json RecordsToJson(const std::map<std::string, nlohmann::json>& records) {
    // Starts as an object, so that no records give {} and not null, which RecordsFromJson would
    // reject.
    auto json = nlohmann::json::object();
    for (auto& [key, value] : records)
        json[key] = value;
    return json;
}

std::map<std::string, nlohmann::json> RecordsFromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw ScriptError("the saved records are not an object");
    std::map<std::string, nlohmann::json> records;
    for (auto& [key, value] : json.items())
        records.emplace(key, value);
    return records;
}
} // namespace

nlohmann::json GameStateMap::ToJson() const {
    return {{"saveDateTime", saveDateTime.ToIsoString()},
            {"playerRollbackAllowed", playerRollbackAllowed},
            {"records", RecordsToJson(records)},
            {"rollback", nlohmann::json::parse(rollback)}};
}

std::string GameStateMap::ToText() const {
    // The keys in the order in which a JSON object writes them: sorted.
    std::string text = R"({"playerRollbackAllowed":)";
    // A new field must be added here in its sorted place as well as in ToJson.
    text += playerRollbackAllowed ? "true" : "false";
    text += R"(,"records":)";
    text += RecordsToJson(records).dump();
    text += R"(,"rollback":)";
    // Inserted as it stands, so it must already be a JSON list.
    text += rollback;
    text += R"(,"saveDateTime":)";
    text += nlohmann::json(saveDateTime.ToIsoString()).dump();
    text += "}";
    return text;
}

GameStateMap GameStateMap::FromJson(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("records") || !json["records"].is_object())
        throw ScriptError("it holds no game state");
    GameStateMap map;
    // A date that does not parse leaves the default one and does not fail the load.
    if (auto saved = Engine::DateTime::TryParse(json.value("saveDateTime", ""))) map.saveDateTime = *saved;
    map.playerRollbackAllowed = json.value("playerRollbackAllowed", false);
    map.records = RecordsFromJson(json["records"]);
    auto rollback = json.value("rollback", nlohmann::json::array());
    // Only the list itself is checked here; its snapshots are read when
    // StateRollbackStack::FromJson runs.
    if (!rollback.is_array()) throw ScriptError("its rollback stack is not a list");
    map.rollback = rollback.dump();
    return map;
}

nlohmann::json GlobalStateMap::ToJson() const { return {{"records", RecordsToJson(records)}}; }

GlobalStateMap GlobalStateMap::FromJson(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("records")) throw ScriptError("it holds no global state");
    GlobalStateMap map;
    // Records that are not an object raise ScriptError in this call.
    map.records = RecordsFromJson(json["records"]);
    return map;
}

} // namespace Story
