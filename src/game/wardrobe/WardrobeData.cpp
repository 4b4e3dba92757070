/*
 * Turns the wardrobe's record into JSON and back, and holds its contents for the run. Loading goes
 * from the save store through from_json into CharacterData, then on to the story variables. Saving
 * updates the current look and those variables first and writes the whole record last, so a
 * refused write does not undo the change. Such a write is remembered in a flag until a later one
 * succeeds.
 */
#include "game/wardrobe/WardrobeData.h"

#include "game/core/SaveKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/util/JsonUtils.h"
#include "game/util/StringExtensions.h"

#include "engine/base/Log.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <fmt/format.h>

namespace Verelta::Wardrobe {

// The list is built on the first call and shared by reference afterwards.
const std::vector<WardrobeSelectionMode>& Modes() {
    static const std::vector<WardrobeSelectionMode> modes = GetEnumList<WardrobeSelectionMode>();
    return modes;
}

// These keys are stored with purchases and unlocks, so a change to their format would stop
// existing records from matching their layers.
std::string ItemKey(WardrobeSelectionMode mode, const std::string& id) {
    return StringExtensions::ToSnakeCase(std::string(Utilities::EnumName(mode))) + "_" + id;
}

std::string ItemKey(WardrobeSelectionMode mode, int id) { return ItemKey(mode, std::to_string(id)); }

// Every group gets an entry, so a default look and one built from four zeros compare equal.
DressingData::DressingData() {
    for (auto mode : Modes())
        var[mode] = 0;
}

// The given map replaces the zeros rather than merging with them. A map with only Outfit 4 keeps
// that single entry: GetVar reads 0 for the other groups, yet the dressing differs from one that
// stores those zeros.
DressingData::DressingData(std::optional<Map> map) : DressingData() {
    if (map) var = std::move(*map);
}

DressingData::DressingData(int race, int hairstyle, int outfit, int accessories) : DressingData() {
    var[WardrobeSelectionMode::Race] = race;
    var[WardrobeSelectionMode::Hairstyle] = hairstyle;
    var[WardrobeSelectionMode::Outfit] = outfit;
    var[WardrobeSelectionMode::Accessories] = accessories;
}

int DressingData::GetVar(WardrobeSelectionMode mode) const {
    auto found = var.find(mode);
    return found == var.end() ? 0 : found->second;
}

std::string DressingData::ToString() const {
    return fmt::format("{} {} {} {}", GetVar(WardrobeSelectionMode::Race),
                       GetVar(WardrobeSelectionMode::Hairstyle), GetVar(WardrobeSelectionMode::Outfit),
                       GetVar(WardrobeSelectionMode::Accessories));
}

namespace {

// Groups are stored by name, not by number, so records stay readable if the enum's values are
// reordered.
nlohmann::json DressingJson(const DressingData::Map& map) {
    auto json = nlohmann::json::object();
    for (auto& [mode, id] : map)
        json[std::string(Utilities::EnumName(mode))] = id;
    return json;
}

/// Groups this build does not know are left out.
DressingData::Map DressingFromJson(const nlohmann::json& json) {
    // The loop walks the known names and looks each one up. A group missing from the JSON
    // therefore stays out of the map instead of becoming 0.
    DressingData::Map map;
    for (auto& [mode, name] : EnumNames<WardrobeSelectionMode>::values)
        if (auto found = json.find(std::string(name)); found != json.end())
            map[mode] = JsonUtils::ReadInt(*found);
    return map;
}

} // namespace

void to_json(nlohmann::json& json, const WardrobeData& data) {
    json = nlohmann::json::object();
    if (data.purchasedItems) json["purchasedItems"] = *data.purchasedItems;
    if (data.unlockedItems) json["unlockedItems"] = *data.unlockedItems;
    if (data.dressing) json["dressing"] = DressingJson(*data.dressing);
    if (data.storyDressing) {
        // The snapshots are keyed by StoryData rather than by a string, so they are written as a
        // list of entries with a "chapter" and a "dressing".
        auto list = nlohmann::json::array();
        for (auto& [chapter, dressing] : *data.storyDressing)
            list.push_back({{"chapter", chapter}, {"dressing", DressingJson(dressing.Var())}});
        json["storyDressing"] = std::move(list);
    }
}

void from_json(const nlohmann::json& json, WardrobeData& data) {
    // Starts from an empty record, so nothing from an earlier use of the object remains. A part
    // that is null counts as absent.
    data = {};
    if (auto found = json.find("purchasedItems"); found != json.end() && !found->is_null())
        data.purchasedItems = found->get<std::vector<std::string>>();
    if (auto found = json.find("unlockedItems"); found != json.end() && !found->is_null())
        data.unlockedItems = found->get<std::map<std::string, StoryData>>();
    if (auto found = json.find("dressing"); found != json.end() && !found->is_null())
        data.dressing = DressingFromJson(*found);
    if (auto found = json.find("storyDressing"); found != json.end() && !found->is_null()) {
        // Made before the loop, so that an empty list reads as present but empty.
        data.storyDressing.emplace();
        // If a chapter appears twice, the later entry wins. An entry without "chapter" or
        // "dressing" raises from at().
        for (auto& entry : *found)
            data.storyDressing->insert_or_assign(entry.at("chapter").get<StoryData>(),
                                                 DressingData(DressingFromJson(entry.at("dressing"))));
    }
}

// The order matters, because the variables are set from the look that has just been loaded.
void CharacterData::Initialize() {
    LoadDressed();
    LoadToNovel();
}

// The empty WardrobeData is the fallback for a missing record. Absent parts become empty
// collections, and an absent dressing becomes the all-zero look.
void CharacterData::LoadDressed() {
    auto record = SaveLoadData::Instance()->Load(SaveKeys::WardrobeCurrentId, WardrobeData{});
    lastDressing = DressingData(record.dressing);
    purchasedItems = record.purchasedItems.value_or(std::vector<std::string>{});
    unlockedItems = record.unlockedItems.value_or(std::map<std::string, StoryData>{});
    storyDressing = record.storyDressing.value_or(std::unordered_map<StoryData, DressingData>{});
}

// The variables are set as text: a look with outfit 4 sets "Outfit" to "4".
void CharacterData::LoadToNovel() const {
    auto& variables = Story::StoryEngine::GetService<Story::ICustomVariableManager>();
    for (auto mode : Modes())
        variables.SetVariableValue(std::string(Utilities::EnumName(mode)),
                                   std::to_string(lastDressing.GetVar(mode)));
}

void CharacterData::Save(const DressingData& currentDressed, const std::vector<std::string>& purchased,
                         const std::map<std::string, StoryData>& unlocked) {
    // The given collections go into the record only and are not copied to the members, so a caller
    // passes the members themselves to keep both alike.
    WardrobeData record{purchased, unlocked, currentDressed.Var(), storyDressing};
    // WriteRecord passes lastDressing itself here, which makes this a harmless assignment to
    // itself.
    lastDressing = currentDressed;
    LoadToNovel();
    try {
        SaveLoadData::Instance()->Save(SaveKeys::WardrobeCurrentId, record);
        // The whole record is written each time, so one success also covers whatever an earlier
        // refused write contained.
        unwritten = false;
    } catch (const std::exception& error) {
        // The run goes on in the look it shows, and the wardrobe still hands the story back; a run
        // that ends before a later write works finds the look that the disk last took.
        unwritten = true;
        Engine::Log::Error("The wardrobe could not be stored: {}", error.what());
    }
}

void CharacterData::WriteKept() {
    if (!unwritten) return;
    // Built from the members as they are now, so it stores the latest state and not the one that
    // was refused. If this raises, the flag stays set and the next call tries again.
    SaveLoadData::Instance()->Save(
        SaveKeys::WardrobeCurrentId,
        WardrobeData{purchasedItems, unlockedItems, lastDressing.Var(), storyDressing});
    unwritten = false;
}

// Changes memory only; the controller writes the record straight afterwards.
void CharacterData::SaveStoryDressing(const StoryData& storyData) {
    Engine::Log::Info("SaveDress {}-{}", storyData.ToString(), lastDressing.ToString());
    storyDressing.insert_or_assign(storyData, lastDressing);
}

} // namespace Verelta::Wardrobe
