/*
 * Keeps stats, relationships and mascots as base values plus per-chapter modifiers, so that a
 * replayed chapter can have its contributions taken out again. A contribution goes through a
 * controller to its variable, is combined with what the chapter already gave, and the new total is
 * pushed to the story engine. Changes stay in memory until a save or a reset stores the lists as
 * JSON. Each controller remembers the text it last stored, which lets the frequent saves skip an
 * unchanged list.
 */
#include "game/novel/StoryVariables.h"

#include "game/core/SaveKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/novel/EngineServices.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryController.h"
#include "game/util/JsonUtils.h"

#include "engine/base/Log.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <algorithm>

namespace Verelta {

void to_json(nlohmann::json& json, const Modifier& modifier) {
    json = {{"value", modifier.value}, {"source", modifier.source}, {"storyData", modifier.storyData}};
}

void from_json(const nlohmann::json& json, Modifier& modifier) {
    modifier.value = JsonUtils::ReadInt(json.at("value"));
    modifier.source = json.at("source").get<std::string>();
    modifier.storyData = json.at("storyData").get<StoryData>();
}

int Modifier::SetValue(int newValue) {
    value = newValue;
    return 0;
}

int Modifier::Add(int newValue) {
    value += newValue;
    return newValue;
}

Modifier* StoryVariable::GetModifier(StoryData data) {
    // The result points into the list, so it holds only until a modifier is appended or removed.
    auto found = std::find_if(modifiers.begin(), modifiers.end(),
                              [&](const Modifier& modifier) { return modifier.storyData == data; });
    return found == modifiers.end() ? nullptr : &*found;
}

void StoryVariable::RemoveModifier(StoryData data) {
    auto found = std::find_if(modifiers.begin(), modifiers.end(),
                              [&](const Modifier& modifier) { return modifier.storyData == data; });
    // A chapter without a modifier is left as it is, so the same reset can run twice.
    if (found != modifiers.end()) modifiers.erase(found);
}

int StoryVariable::Combine(int value, StoryData data, SettingVariableMode mode) {
    // If a chapter gave 3 and now gives 5, Set leaves 5 and returns 0, while Add leaves 8 and
    // returns 5. Changing the modifier in place is what keeps a chapter to one entry, which
    // removal relies on, as it erases only the first match.
    if (auto* existing = GetModifier(data))
        return mode == SettingVariableMode::Set ? existing->SetValue(value) : existing->Add(value);
    // A chapter's first contribution is appended the same way in both modes.
    modifiers.emplace_back(value, data);
    return value;
}

namespace {
int SumOf(const std::vector<Modifier>& modifiers, int base,
          const std::function<bool(const Modifier&)>& counts) {
    int total = base;
    for (auto& modifier : modifiers)
        if (counts(modifier)) total += modifier.value;
    return total;
}
} // namespace

Stat::Stat(Stats type, int value, std::vector<Modifier> list)
    : key(Utilities::EnumName(type)), statType(type) {
    // These two members belong to the base struct, so they are assigned here and cannot stand in
    // the initializer list.
    baseValue = value;
    modifiers = std::move(list);
}

int Stat::GetTotalValueFromChapter(int chapter) const {
    // The address is built with book 0, so it matches only modifiers recorded for the first book.
    StoryData data(VariableData::CurrentStory(), 0, chapter);
    for (auto& modifier : modifiers)
        if (modifier.storyData == data) return modifier.value;
    return 0;
}

int Stat::TotalValue() const {
    // With base 0, a modifier of 2 from story 0 and one of 3 from story 1, a stat totals 5
    // whichever story is selected.
    return SumOf(modifiers, baseValue, [](const Modifier&) { return true; });
}

void to_json(nlohmann::json& json, const Stat& stat) {
    json = {{"key", stat.key},
            {"baseValue", stat.baseValue},
            {"statType", static_cast<int>(stat.statType)},
            {"modifiers", stat.modifiers}};
}

void from_json(const nlohmann::json& json, Stat& stat) {
    stat.key = json.at("key").get<std::string>();
    stat.baseValue = JsonUtils::ReadInt(json.at("baseValue"));
    stat.statType = static_cast<Stats>(JsonUtils::ReadInt(json.at("statType")));
    stat.modifiers = json.at("modifiers").get<std::vector<Modifier>>();
}

VariableData::VariableData(std::string key, int value, std::vector<Modifier> list) : name(std::move(key)) {
    baseValue = value;
    modifiers = std::move(list);
}

int VariableData::CurrentStory() { return StoryController::Instance()->currentStoryId; }

int VariableData::TotalValue() const {
    // Read once, before the sum. With modifiers of 2 from story 0 and 3 from story 1 and a base of
    // 0, the total is 3 while story 1 is selected, so a change of story changes the total without
    // any change to the list.
    int story = CurrentStory();
    return SumOf(modifiers, baseValue,
                 [story](const Modifier& modifier) { return modifier.storyData.story == story; });
}

void to_json(nlohmann::json& json, const VariableData& variable) {
    json = {{"baseValue", variable.baseValue}, {"name", variable.name}, {"modifiers", variable.modifiers}};
}

void from_json(const nlohmann::json& json, VariableData& variable) {
    variable.baseValue = JsonUtils::ReadInt(json.at("baseValue"));
    variable.name = json.at("name").get<std::string>();
    variable.modifiers = json.at("modifiers").get<std::vector<Modifier>>();
}

void PushTotal(const std::string& name, int total) {
    // Before the story engine is up nothing reads the copies; the totals themselves stay here.
    if (auto* variables = Story::StoryEngine::TryGetService<Story::ICustomVariableManager>())
        variables->SetVariableValue(name, std::to_string(total));
}

Story::ICustomVariableManager* NovelVariableManager() {
    return NovelController::Exists() ? NovelController::Instance()->variableManager : nullptr;
}

namespace {

// These overloads let the templates below treat both kinds of variable alike, though each keeps
// its name in a different field.
const std::string& NameOf(const Stat& stat) { return stat.key; }
const std::string& NameOf(const VariableData& variable) { return variable.name; }

/// Takes a chapter's contributions back from every variable of a list, pushing the new totals.
template <typename V>
void TakeBack(std::vector<V>& list, StoryData data) {
    for (auto& variable : list) {
        variable.RemoveModifier(data);
        // Pushed even for a variable the chapter never touched; storing the list is left to the
        // caller.
        PushTotal(NameOf(variable), variable.TotalValue());
    }
}

/// Pushes 0 for every variable of a list, then drops every modifier; the base values stay.
template <typename V>
void Clear(std::vector<V>& list) {
    for (auto& variable : list)
        PushTotal(NameOf(variable), 0);
    for (auto& variable : list)
        variable.RemoveModifiers();
}

/// Stores `list` under `key`, or, unless `always`, only when it differs from what `stored` says was
/// last stored and is still on disk.
template <typename T>
void Store(std::string_view key, const T& list, std::string& stored, bool always) {
    auto text = nlohmann::json(list).dump();
    auto& saves = *SaveLoadData::Instance();
    // Comparing the whole text also catches changes made through the references that the
    // controllers hand out. Before the first store `stored` is empty, and even an empty list dumps
    // as "[]", so that store is never skipped. The check on disk makes a deleted entry get written
    // again.
    if (!always && text == stored && saves.Exists(key)) return;
    // The lists hold what the run's slots have counted. A slot that the disk refused lives on in
    // memory only, and lists stored without it would come back with the older slot on disk, whose
    // lines then count again: the kept slot goes first, and while it cannot, neither do the lists.
    if (auto* states = Story::StoryEngine::TryGetService<SyncSaveStateManager>()) states->WriteKeptSlots();
    // Unknown until the write has returned: a failed one may have left either.
    stored.clear();
    saves.Save(key, list);
    stored = std::move(text);
}

} // namespace

std::vector<Stat> StatsController::DefaultStats() {
    // The order is also the numbering for lookup by index: 0 is Tactics and 4 is
    // RespectOfTheCourts.
    return {Stat(Stats::Tactics), Stat(Stats::Intuition), Stat(Stats::HonorOfTheSeelie),
            Stat(Stats::HonorOfTheUnseelie), Stat(Stats::RespectOfTheCourts)};
}

void StatsController::Start() {
    // The defaults go in first, so that a run with nothing stored still has all five stats to
    // find.
    stats = DefaultStats();
    SaveLoadData::Instance()->TryLoad(SaveKeys::Stats, stats);
}

void StatsController::AddModifier(Stats type, int delta, StoryData data) {
    auto& stat = GetStat(type);
    // The total must be taken after this, or the story engine would get the old one.
    stat.AddModifier(delta, data);
    PushTotal(stat.key, stat.TotalValue());
}

Stat& StatsController::GetStat(Stats type) {
    auto found =
        std::find_if(stats.begin(), stats.end(), [&](const Stat& stat) { return stat.statType == type; });
    // Unlike a named variable, a stat is not created on demand: the set is fixed by the defaults
    // or the stored list.
    Engine::Require(found != stats.end(), "The stats have no {}", Utilities::EnumName(type));
    return *found;
}

Stat& StatsController::GetStat(int index) {
    Engine::Require(index >= 0 && static_cast<std::size_t>(index) < stats.size(),
                    "There is no stat number {}", index);
    return stats[static_cast<std::size_t>(index)];
}

int StatsController::GetTotalValueFromCurrentChapter(Stats type) {
    // After a finish has raised the passed-chapter count from 3 to 4, the current index is 3 and
    // this reads chapter 2, the one just played.
    return GetStat(type).GetTotalValueFromChapter(StoryController::Instance()->CurrentChapterID() - 1);
}

void StatsController::SaveVariables() { Store(SaveKeys::Stats, stats, stored, true); }

void StatsController::SaveChangedVariables() { Store(SaveKeys::Stats, stats, stored, false); }

void StatsController::ResetForChapter(StoryData data) {
    Engine::Log::Info("ResetForChapter {}", data.ToString());
    TakeBack(stats, data);
    SaveVariables();
}

void StatsController::Reset() {
    Clear(stats);
    SaveVariables();
}

template <typename Self>
void VariablesController<Self>::Load() {
    SaveLoadData::Instance()->TryLoad(saveKey, variables);
    // Each total counts the story selected at this moment, so the selection should be settled
    // before loading.
    for (auto& variable : variables)
        PushTotal(variable.name, variable.TotalValue());
}

template <typename Self>
VariableData& VariablesController<Self>::GetVariable(const std::string& name) {
    auto found = std::find_if(variables.begin(), variables.end(),
                              [&](const VariableData& variable) { return variable.name == name; });
    if (found != variables.end()) return *found;
    // Appending may move the whole list, so a reference from an earlier call must not be used
    // after one that creates a variable.
    return variables.emplace_back(name);
}

template <typename Self>
void VariablesController<Self>::AddModifier(const std::string& type, int delta, StoryData data) {
    auto& variable = GetVariable(type);
    variable.AddModifier(delta, data, mode);
    PushTotal(type, variable.TotalValue());
}

template <typename Self>
void VariablesController<Self>::SaveVariables() {
    Store(saveKey, variables, stored, true);
}

template <typename Self>
void VariablesController<Self>::SaveChangedVariables() {
    Store(saveKey, variables, stored, false);
}

template <typename Self>
void VariablesController<Self>::ResetForChapter(StoryData data) {
    // When the chapter belongs to a story other than the selected one, its modifiers go but the
    // pushed totals stay the same, as they did not count it.
    TakeBack(variables, data);
    SaveVariables();
}

template <typename Self>
void VariablesController<Self>::Reset() {
    Clear(variables);
    SaveVariables();
}

// The template bodies are in this source file, so each controller built on them needs its
// instantiation here, or calls from other files will not link.
template class VariablesController<RelationshipsController>;
template class VariablesController<MascotsController>;

RelationshipsController::RelationshipsController()
    : VariablesController(SaveKeys::Relationships, SettingVariableMode::Add) {}

MascotsController::MascotsController() : VariablesController(SaveKeys::Mascots, SettingVariableMode::Set) {}

void MascotsController::Start() {
    Load();
    // Cleared last, so whoever waits for the flag finds both the list and the pushed totals ready;
    // if loading raises, it stays true.
    isLoading = false;
}

void ResetChapterVariables(StoryData data) {
    // Each call changes its list in memory and then stores it before the next begins. If the
    // second store raises, the stats are already reset on disk, the relationships only in memory,
    // and the mascots not at all.
    StatsController::Instance()->ResetForChapter(data);
    RelationshipsController::Instance()->ResetForChapter(data);
    MascotsController::Instance()->ResetForChapter(data);
}

void SaveChapterVariables() {
    StatsController::Instance()->SaveVariables();
    RelationshipsController::Instance()->SaveVariables();
    MascotsController::Instance()->SaveVariables();
}

void SaveChangedChapterVariables() {
    StatsController::Instance()->SaveChangedVariables();
    RelationshipsController::Instance()->SaveChangedVariables();
    MascotsController::Instance()->SaveChangedVariables();
}

ChapterVariablesKept::ChapterVariablesKept()
    : stats(StatsController::Instance()->stats),
      relationships(RelationshipsController::Instance()->relationships()),
      mascots(MascotsController::Instance()->mascots()) {}

void ChapterVariablesKept::PutBack() {
    auto putBack = [](auto& list, const auto& kept) {
        // Replaces the whole list, so references to its variables taken earlier no longer hold.
        // The kept copy is not used up, and nothing is stored here.
        list = kept;
        for (auto& variable : list)
            PushTotal(NameOf(variable), variable.TotalValue());
    };
    putBack(StatsController::Instance()->stats, stats);
    putBack(RelationshipsController::Instance()->relationships(), relationships);
    putBack(MascotsController::Instance()->mascots(), mascots);
}

} // namespace Verelta
