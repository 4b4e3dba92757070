#pragma once

#include "game/core/Singleton.h"
#include "game/novel/StoryData.h"

#include "engine/tasks/Task.h"

#include <optional>
#include <string>

namespace Story {
class ScriptPlayer;
class UIManager;
class ICustomVariableManager;
} // namespace Story

namespace Verelta {

class SyncSaveStateManager;
class StoryConfig;

enum class StoryLoadingResult {
    SucceedNewGame = 0,
    SucceedFromSlot = 1,
    FailedOutOfTickets = 2,
    FailedFromSlot = 3
};

/// The game's hand on the story engine: it resumes a story from its slot or starts its current
/// chapter for a Ticket, writes the slot when an unfinished chapter is left or the app loses focus
/// in one, deletes slots when a chapter ends and when the language changes, and stops the engine
/// when story mode is left. It is also where the choice code tells the story's views about choices
/// and the choice timer.
///
/// A chapter is live from its start (or resume) until it is left. Only a live chapter that has not
/// been finished writes its slot, so a second exit, a focus loss while an exit resets the engine, or
/// an exit from the finish screen never writes over the good slot.
class NovelController final : public AutoCleanupSingleton<NovelController> {
public:
    Engine::Event<> OnChoice;
    Engine::Event<> OnChoicePricedButtonAdded;
    Engine::Event<> OnChoiceHidden;
    Engine::Event<int> OnRequestClock;
    Engine::Event<> OnTimeout;

    Story::ScriptPlayer* scriptPlayer = nullptr;
    SyncSaveStateManager* stateManager = nullptr;
    Story::ICustomVariableManager* variableManager = nullptr;
    /// Nothing reads it.
    Story::UIManager* uiManager = nullptr;

    /// Resumes the selected story from its slot, free, or starts the chapter `data` for a Ticket.
    Engine::Task<StoryLoadingResult> PlayStory(StoryData data, StoryConfig* storyModel, int storyId);
    /// Starts the chapter `data` anew, for a Ticket, without looking for a slot.
    Engine::Task<StoryLoadingResult> StartNewChapter(StoryData data);
    /// Leaves the story engine: writes the slot unless `finished`, stops the script and resets the
    /// engine but its audio and variables. A second exit does nothing.
    Engine::Task<> OnExitStory(bool finished);
    void DeleteSaveSlot(int number);
    /// Every story's slot that exists.
    void DeleteSaveSlots();
    /// Re-dresses the protagonist from the wardrobe's current dressing, without waiting.
    void ShowLayeredCharacter();
    /// Shows the stat notice, and hides it three seconds later with a two-second fade.
    Engine::Task<> ShowStatNotification(std::string stat, int value);
    /// Writes the selected story's slot now, and the story variables with it.
    void SaveCurrentScenarioAsync();
    /// The focus-loss save: only while an unfinished chapter plays (or its wardrobe is open).
    void SaveSync();
    /// The save-store value "Label"; nothing writes it.
    std::optional<std::string> GetSavedScenarioLabel();

    /// Whether a chapter is live.
    bool IsChapterLive() const { return live; }
    /// Marks the live chapter finished; true only the first time, so a finish is counted once.
    bool FinishChapter();

    /// "NovelScenarioSave" and the story number.
    static std::string SlotName(int story);

private:
    void Create() override;
    void OnEnable() override;
    void OnDisable() override { languageChanged.Disconnect(); }
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    Engine::Task<StoryLoadingResult> LoadFromSlot(StoryData data, std::string slot);
    void OnLanguageChanged();
    /// Writes the slot and the variables when an unfinished chapter is live.
    void WriteSlot();

    Engine::Connection languageChanged;
    bool live = false;
    bool finished = false;
    bool exiting = false;
};

} // namespace Verelta
