#pragma once

#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"
#include "game/novel/StoryData.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Story {
class ICustomVariableManager;
}

namespace Verelta {

class StoryConfig;

/// One chapter's contribution to a story variable.
struct Modifier {
    int value = 0;
    /// Never set.
    std::string source;
    /// The chapter that made the contribution.
    StoryData storyData;

    Modifier() = default;
    Modifier(int value, StoryData data) : value(value), storyData(data) {}

    int Value() const { return value; }
    const std::string& Source() const { return source; }
    const StoryData& GetStoryData() const { return storyData; }
    /// Replaces the value; returns 0.
    int SetValue(int newValue);
    /// Adds to the value; returns what was added.
    int Add(int newValue);

    friend void to_json(nlohmann::json& json, const Modifier& modifier);
    friend void from_json(const nlohmann::json& json, Modifier& modifier);
};

/// How a second contribution of one chapter combines with the first.
enum class SettingVariableMode { Set = 0, Add = 1 };

/// What stats, relationships and mascots share: a base value and at most one modifier a chapter.
struct StoryVariable {
    int baseValue = 0;
    std::vector<Modifier> modifiers;

    /// The first modifier of that chapter, or null.
    Modifier* GetModifier(StoryData data);
    void RemoveModifier(StoryData data);
    void RemoveModifiers() { modifiers.clear(); }

protected:
    /// Combines `value` into the chapter's modifier, or appends one; returns what was added.
    int Combine(int value, StoryData data, SettingVariableMode mode);
};

/// One of the heroine's five stats. Its total counts the modifiers of every story.
struct Stat : StoryVariable {
    /// The stat's name, which is also its story variable.
    std::string key;
    Stats statType = Stats::None;

    Stat() = default;
    explicit Stat(Stats statType, int value = 0, std::vector<Modifier> modifiers = {});

    int AddModifier(int value, StoryData data) { return Combine(value, data, SettingVariableMode::Add); }
    /// The contribution of chapter `chapter` of the selected story, 0 without one.
    int GetTotalValueFromChapter(int chapter) const;
    int TotalValue() const;

    friend void to_json(nlohmann::json& json, const Stat& stat);
    friend void from_json(const nlohmann::json& json, Stat& stat);
};

/// A relationship or a mascot value. Its total counts only the modifiers of the selected story.
struct VariableData : StoryVariable {
    std::string name;

    VariableData() = default;
    explicit VariableData(std::string key, int value = 0, std::vector<Modifier> modifiers = {});

    int AddModifier(int value, StoryData data, SettingVariableMode mode) {
        return Combine(value, data, mode);
    }
    int TotalValue() const;
    /// The selected story's number.
    static int CurrentStory();

    friend void to_json(nlohmann::json& json, const VariableData& variable);
    friend void from_json(const nlohmann::json& json, VariableData& variable);
};

/// Copies a total into the story engine's variable of that name, where the scripts' copies live.
void PushTotal(const std::string& name, int total);

/// The story engine's variables as the story player holds them; null before it has them.
Story::ICustomVariableManager* NovelVariableManager();

/// A base for an owner of story variables that writes the story engine's copies itself.
template <typename T>
class VarManager {
public:
    virtual ~VarManager() = default;

protected:
    VarManager() = default;
    Story::ICustomVariableManager* VariableManager() const { return NovelVariableManager(); }
};

/// The stats, as story variables with one modifier a chapter.
class StatsController final : public AutoCleanupSingleton<StatsController> {
public:
    std::vector<Stat> stats;

    std::vector<Stat>& CurrentStats() { return stats; }
    void AddModifier(Stats type, int delta, StoryData data);
    /// Nothing calls it: no push, no save.
    void RemoveModifier(Stats type, StoryData data) { GetStat(type).RemoveModifier(data); }
    /// Raises for a stat the list lacks.
    Stat& GetStat(Stats type);
    Stat& GetStat(int index);
    int GetTotalValue(Stats type) { return GetStat(type).TotalValue(); }
    /// The contribution of the chapter before the current one: after a finish, the chapter just played.
    int GetTotalValueFromCurrentChapter(Stats type);
    /// Does nothing; the story page calls it.
    void Initialize(StoryConfig&) {}

    void SaveVariables();
    /// Stores the list unless it is on disk as it is now.
    void SaveChangedVariables();
    /// Takes the chapter's contributions back, pushes the new totals and stores the list.
    void ResetForChapter(StoryData data);
    /// Pushes 0 everywhere, drops every modifier and stores the list; nothing calls it.
    void Reset();

    /// The five stats, at 0.
    static std::vector<Stat> DefaultStats();

private:
    void Start() override;

    /// The list as this run last stored it.
    std::string stored;
};

/// A family of named variables (relationships, mascots) kept by one controller.
template <typename Self>
class VariablesController : public AutoCleanupSingleton<Self> {
public:
    /// The variable named `type` (created when missing) takes the contribution; its total is pushed.
    void AddModifier(const std::string& type, int delta, StoryData data);
    /// The variable with that name; a missing one is created first, and stored at the next save.
    VariableData& GetVariable(const std::string& name);
    int GetTotalValue(const std::string& name) { return GetVariable(name).TotalValue(); }
    /// Nothing calls it: no push, no save.
    void RemoveModifier(const std::string& type, StoryData data) { GetVariable(type).RemoveModifier(data); }

    void SaveVariables();
    /// Stores the list unless it is on disk as it is now.
    void SaveChangedVariables();
    void ResetForChapter(StoryData data);
    void Reset();

protected:
    VariablesController(std::string_view saveKey, SettingVariableMode mode) : saveKey(saveKey), mode(mode) {}
    /// Replaces the list with the stored one, if any, and pushes every total.
    void Load();

    std::vector<VariableData>& List() { return variables; }

private:
    std::string_view saveKey;
    SettingVariableMode mode;
    std::vector<VariableData> variables;
    /// The list as this run last stored it.
    std::string stored;
};

/// The relationships: a chapter's contributions add up.
class RelationshipsController final : public VariablesController<RelationshipsController> {
public:
    RelationshipsController();

    std::vector<VariableData>& relationships() { return List(); }
    VariableData& GetRelationship(const std::string& name) { return GetVariable(name); }

private:
    void Start() override { Load(); }
};

/// The mascot values: a chapter's later contribution replaces its earlier one.
class MascotsController final : public VariablesController<MascotsController> {
public:
    MascotsController();

    /// True until the stored list has been read and pushed; the mascot command waits for it.
    bool isLoading = true;

    std::vector<VariableData>& mascots() { return List(); }
    VariableData& GetMascots(const std::string& name) { return GetVariable(name); }

private:
    void Start() override;
};

/// Stats, relationships and mascots, in that order: what a chapter start, a language switch and a
/// restart each reset.
void ResetChapterVariables(StoryData data);
/// Stores the three lists.
void SaveChapterVariables();
/// Stores those of the three lists that changed since they were stored: what goes with each slot,
/// which is written at every line, where most lines change none of them.
void SaveChangedChapterVariables();

/// The three lists as they stand when it is made. A reset of several chapters that a write stops
/// half way puts them back, so that the story and its pages go on with the contributions they had;
/// a list stored meanwhile differs from memory then, and the next save stores it again.
class ChapterVariablesKept {
public:
    ChapterVariablesKept();
    /// The lists in memory as they were, each total pushed again.
    void PutBack();

private:
    std::vector<Stat> stats;
    std::vector<VariableData> relationships;
    std::vector<VariableData> mascots;
};

} // namespace Verelta
