#pragma once

#include "game/core/SharedTypes.h"
#include "game/novel/StoryData.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Verelta::Wardrobe {

/// Every value of E, in the order of its declaration.
template <NamedEnum E>
std::vector<E> GetEnumList() {
    std::vector<E> list;
    for (const auto& each : EnumNames<E>::values)
        list.push_back(each.first);
    return list;
}

/// The four groups in their order: Race, Hairstyle, Outfit, Accessories.
const std::vector<WardrobeSelectionMode>& Modes();
/// "outfit_4": the group's snake_case name and the layer's id. It names the layer, is what the
/// record keeps of a bought or unlocked item, and is the localisation key of its name.
std::string ItemKey(WardrobeSelectionMode mode, const std::string& id);
std::string ItemKey(WardrobeSelectionMode mode, int id);

/// How the heroine is dressed: a layer id for each group. A dressing never changes once made, so
/// one may be the current dressing and any number of chapter snapshots at once.
class DressingData {
public:
    using Map = std::map<WardrobeSelectionMode, int>;

    DressingData();
    /// The given map in place of the all-zero one, when there is one.
    explicit DressingData(std::optional<Map> map);
    DressingData(int race, int hairstyle, int outfit, int accessories);

    const Map& Var() const { return var; }
    /// The id for the group; a map written elsewhere that lacks the group reads 0 there.
    int GetVar(WardrobeSelectionMode mode) const;
    /// "2 0 4 1": Race, Hairstyle, Outfit, Accessories.
    std::string ToString() const;

    bool operator==(const DressingData&) const = default;

private:
    Map var;
};

/// The stored record. A part that a record lacks is absent, not empty.
struct WardrobeData {
    std::optional<std::vector<std::string>> purchasedItems;
    std::optional<std::map<std::string, StoryData>> unlockedItems;
    std::optional<DressingData::Map> dressing;
    std::optional<std::unordered_map<StoryData, DressingData>> storyDressing;
};

void to_json(nlohmann::json& json, const WardrobeData& data);
void from_json(const nlohmann::json& json, WardrobeData& data);

/// The run's hold on the record: read once, written whole, and the current dressing mirrored into
/// the story variables "Race", "Hairstyle", "Outfit" and "Accessories".
class CharacterData {
public:
    std::vector<std::string> purchasedItems;
    std::map<std::string, StoryData> unlockedItems;
    std::unordered_map<StoryData, DressingData> storyDressing;

    const DressingData& LastDressing() const { return lastDressing; }
    void SetLastDressing(DressingData dressing) { lastDressing = std::move(dressing); }

    /// Reads the record and sets the story variables.
    void Initialize();
    void LoadDressed();
    /// Sets the four story variables from the current dressing.
    void LoadToNovel() const;
    /// Makes `currentDressed` the current dressing, sets the story variables, and writes the record
    /// with the given collections and the snapshots. A write the disk refuses is logged and kept
    /// for WriteKept.
    void Save(const DressingData& currentDressed, const std::vector<std::string>& purchased,
              const std::map<std::string, StoryData>& unlocked);
    /// Writes the record again when its last write was refused; raises when the disk still
    /// refuses it. A chapter's slot is written after it, so that the look a slot resumes with is
    /// never newer than the one the disk holds.
    void WriteKept();
    /// Keeps the current dressing as the snapshot of a finished chapter, in place of an earlier one.
    void SaveStoryDressing(const StoryData& storyData);

private:
    DressingData lastDressing;
    /// The last write of the record was refused.
    bool unwritten = false;
};

} // namespace Verelta::Wardrobe
