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
/// chapter for a Ticket, writes the slot as the chapter starts and each time the reader moves on in
/// it (and when it is left or the app loses focus in it), deletes slots when a chapter ends and when
/// the language changes, and stops the engine when story mode is left. It is also where the choice
/// code tells the story's views about choices and the choice timer.
///
/// A chapter is live from its start (or resume) until it is left. Only a live chapter that has not
/// been finished, and whose slot was not deleted meanwhile, writes its slot, so a second exit, a
/// focus loss while an exit resets the engine, or a line read after the finish screen never brings
/// back a slot that is gone or writes over the good one.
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
    /// Writes the live chapter's slot, and the story variables with it, when it may: as the chapter
    /// starts, as the reader moves on (a line shows, a view was put away) and as it is left. A write
    /// that fails is logged (once, until one succeeds again) and the story goes on.
    void SaveProgress();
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
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    Engine::Task<StoryLoadingResult> LoadFromSlot(StoryData data, std::string slot);
    void OnLanguageChanged();
    /// Whether the live chapter may write its slot: it is unfinished and its slot was not deleted.
    bool MayWriteSlot() const;

    Engine::Connection languageChanged;
    Engine::Connection settled;
    bool live = false;
    bool finished = false;
    bool exiting = false;
    /// The live chapter's slot was deleted: it stays deleted until the next start.
    bool dropped = false;
    bool writeFailing = false;
};

} // namespace Verelta
