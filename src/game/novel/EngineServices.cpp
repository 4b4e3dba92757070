#include "game/novel/EngineServices.h"

#include "game/novel/StoryVariables.h"
#include "game/novel/choices/CustomChoiceHandler.h"
#include "game/startup/GameLifeCycle.h"
#include "game/util/Unicode.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"
#include "story/views/CustomUI.h"

#include <climits>

namespace Verelta {
namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

template <typename T>
T& Owner() {
    auto* owner = T::Instance();
    Engine::Require(owner != nullptr, "The story variables are read before {} is loaded",
                    Engine::ShortTypeName<T>());
    return *owner;
}

} // namespace

std::optional<int> VereltaVariableManager::RoutedTotal(const std::string& name) {
    if (Contains(name, "love") || Contains(name, "friendship"))
        return Owner<RelationshipsController>().GetTotalValue(name);
    if (Contains(Unicode::ToLower(name, Unicode::Culture::Invariant), "mascot"))
        return Owner<MascotsController>().GetTotalValue(name);
    // A stat by its exact name: "tactics" is no stat.
    if (auto stat = Utilities::FindExact<Stats>(name)) return Owner<StatsController>().GetTotalValue(*stat);
    return std::nullopt;
}

bool VereltaVariableManager::VariableExists(const std::string& name) {
    if (RoutedTotal(name)) return true;
    return CustomVariableManager::VariableExists(name);
}

std::optional<std::string> VereltaVariableManager::GetVariableValue(const std::string& name) {
    if (auto total = RoutedTotal(name)) return std::to_string(*total);
    return CustomVariableManager::GetVariableValue(name);
}

void SyncSaveStateManager::SaveGame(const std::string& slotId) {
    // The look the slot resumes with is the wardrobe's on disk: one the disk refused goes first.
    // Should the disk still refuse it, the slot's own write fails too and is kept for the run.
    try {
        WriteKeptLook();
    } catch (const std::exception& error) {
        Engine::Log::Error("The wardrobe could not be stored before the story's place: {}", error.what());
    }
    if (auto* slots = dynamic_cast<Story::PreferencesGameSlotManager*>(&GameSlotManager()))
        slots->Save(slotId, StoryWithoutTheWardrobe(CaptureGameState()));
    if (dynamic_cast<Story::PreferencesGlobalSlotManager*>(&GlobalSlotManager())) SaveGlobal();
    // The disk works again: what it refused before goes with this write.
    WriteKeptSlots();
}

Story::GameStateMap SyncSaveStateManager::StoryWithoutTheWardrobe(Story::GameStateMap map) {
    // The story's wardrobe turns the story's input off and hides its interface until it gives the
    // story back, and it gives them back whatever they were. A resume does not open the wardrobe
    // again (a chapter's wardrobe command does, running once more), so a slot written meanwhile holds
    // the story as the wardrobe will give it back: one resumed as it is would never take a tap.
    if (GameLifeCycle::Instance()->State() != GameLifeCycle::GameState::WardrobeFromStory) return map;
    map.SetState(Story::InputManager::GameState{true});
    map.SetState(Story::UIManager::GameState{true, true});
    return map;
}

void SyncSaveStateManager::WriteKeptLook() {
    auto* wardrobe = Wardrobe::WardrobeController::Instance();
    if (wardrobe && wardrobe->Data()) wardrobe->Data()->WriteKept();
}

void SyncSaveStateManager::WriteKeptSlots() {
    WriteKeptLook();
    if (auto* slots = dynamic_cast<Story::PreferencesGameSlotManager*>(&GameSlotManager()))
        slots->WriteKept();
    if (auto* global = dynamic_cast<Story::PreferencesGlobalSlotManager*>(&GlobalSlotManager()))
        global->WriteKept();
}

IProtagonist* CustomCharacterManager::GetMainCharacter() {
    auto actors = GetAllActors();
    if (actors.empty()) {
        Engine::Log::Error("Персонажи не загрузились");
        return nullptr;
    }
    for (auto* actor : actors)
        if (Configuration().GetMetadataOrDefault(actor->Id()).implementation == IProtagonist::Implementation)
            if (auto* protagonist = dynamic_cast<IProtagonist*>(actor)) return protagonist;
    // A slot written before the heroine first came on holds no protagonist: nothing to dress.
    Engine::Log::Error("Невозможно найти MainCharacter!");
    return nullptr;
}

void CustomCharacterManager::UpdateMainCharacterDressing() {
    if (auto* protagonist = GetMainCharacter()) Engine::Forget(protagonist->SetDressing());
}

Engine::Task<> CustomCharacterManager::GetCommandPreExecution(const Story::Command&) {
    Engine::Log::Info("GetCommandPreExecution");
    UpdateMainCharacterDressing();
    co_return;
}

Story::Configuration& LoadableConfigurationProvider::GetConfiguration(std::type_index type) {
    auto& configuration = ProjectConfigurationProvider::GetConfiguration(type);
    if (type == std::type_index(typeid(Story::CharactersConfiguration))) {
        auto& narrator = static_cast<Story::CharactersConfiguration&>(configuration).metadata["Sile"];
        narrator = Story::ActorMetadata{};
        narrator.implementation = "Story::NarratorCharacter";
        narrator.displayName = "Custom Narrator";
        narrator.messageColor = {0, 1, 1, 1};
        narrator.useCharacterColor = true;
    }
    return configuration;
}

std::vector<Story::ServiceRecipe> GameServiceOverrides() {
    return {Story::MakeOverride<Story::ICustomVariableManager, VereltaVariableManager>(0),
            Story::MakeOverride<Story::StateManager, SyncSaveStateManager>(INT_MIN),
            Story::MakeOverride<Story::CharacterManager, CustomCharacterManager>(0),
            Story::MakeOverride<Story::ChoiceHandlerManager, CustomHandlerManager>(0)};
}

} // namespace Verelta
