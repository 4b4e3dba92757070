#pragma once

#include "story/actors/Characters.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"
#include "story/state/StateManager.h"

#include <string>
#include <vector>

namespace Story {
class Command;
} // namespace Story

namespace Verelta {

/// The story's variables, with the stats, relationships and mascots read from the controllers that
/// own them: a relationship is any name holding "love" or "friendship", a mascot any name holding
/// "mascot" in any letter case, a stat its exact name. Writes land in the engine's own maps, where
/// the controllers also push their totals.
class VereltaVariableManager final : public Story::CustomVariableManager {
public:
    bool VariableExists(const std::string& name) override;
    std::optional<std::string> GetVariableValue(const std::string& name) override;

    /// The total that a controller keeps under `name`, or none when no controller owns the name.
    static std::optional<int> RoutedTotal(const std::string& name);
};

/// Writes a story's slot within the call, so that a slot written as the app loses focus is on disk
/// before the app can be killed.
class SyncSaveStateManager final : public Story::StateManager {
public:
    /// Nothing is written with slot managers other than the preferences store's.
    void SaveGame(const std::string& slotId) override;
    /// Writes the wardrobe's record, the slots and the global state that the run keeps in memory
    /// because the disk refused them; raises while it still does, and they stay kept.
    void WriteKeptSlots();
    /// Writes the wardrobe's record when the disk refused its last write; raises while it still does.
    static void WriteKeptLook();

private:
    /// The state as a slot stores it: while the story's wardrobe holds the story, as it will be given back.
    static Story::GameStateMap StoryWithoutTheWardrobe(Story::GameStateMap map);
};

/// The protagonist's actor, which dresses itself from the wardrobe's current dressing.
class IProtagonist {
public:
    virtual ~IProtagonist() = default;
    virtual Engine::Task<> SetDressing() = 0;

    /// The actor class that the characters configuration names for the protagonist.
    static constexpr const char* Implementation = "Verelta::MainCharacter";
};

/// The engine's characters, which can re-dress the protagonist.
class CustomCharacterManager final : public Story::CharacterManager {
public:
    /// Re-dresses the protagonist, without waiting. A story that has not shown her yet has no
    /// protagonist to dress: that is logged and is no failure.
    void UpdateMainCharacterDressing();

private:
    IProtagonist* GetMainCharacter();
    /// Re-dresses the protagonist ahead of a command; no command hooks it in.
    Engine::Task<> GetCommandPreExecution(const Story::Command& command);
};

/// The project's configurations, with a narrator "Sile" among the characters.
class LoadableConfigurationProvider : public Story::ProjectConfigurationProvider {
public:
    using ConfigurationProvider::GetConfiguration;
    Story::Configuration& GetConfiguration(std::type_index type) override;
};

/// The game's services in place of the engine's own, with the initialisation priorities they run at.
std::vector<Story::ServiceRecipe> GameServiceOverrides();

} // namespace Verelta
