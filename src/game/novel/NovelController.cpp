#include "game/novel/NovelController.h"

#include "game/core/Localization.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/novel/EngineServices.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"
#include "story/commands/BuiltInCommands.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

namespace Verelta {

std::string NovelController::SlotName(int story) {
    return std::string(SaveKeys::NovelScenarioSave) + std::to_string(story);
}

void NovelController::Create() {
    AutoCleanupSingleton::Create();
    scriptPlayer = &Story::StoryEngine::GetService<Story::ScriptPlayer>();
    stateManager = &Story::StoryEngine::GetService<SyncSaveStateManager>();
    uiManager = &Story::StoryEngine::GetService<Story::UIManager>();
    variableManager = &Story::StoryEngine::GetService<Story::ICustomVariableManager>();
}

void NovelController::OnEnable() {
    languageChanged = Localization::OnLanguageChange().Connect(*this, [this] { OnLanguageChanged(); });
    // Each line that holds the script is where a resume starts: a kill loses at most the line on
    // screen.
    settled = scriptPlayer->OnSettled.Connect(*this, [this] { SaveProgress(); });
}

void NovelController::OnDisable() {
    languageChanged.Disconnect();
    settled.Disconnect();
}

Engine::Task<StoryLoadingResult> NovelController::PlayStory(StoryData data, StoryConfig*, int) {
    auto slot = SlotName(StoryController::Instance()->CurrentStoryData().story);
    Engine::Log::Info("Checking save slot {}", slot);
    if (stateManager->GameSlotManager().SaveSlotExists(slot)) co_return co_await LoadFromSlot(data, slot);
    co_return co_await StartNewChapter(data);
}

Engine::Task<StoryLoadingResult> NovelController::LoadFromSlot(StoryData, std::string slot) {
    Engine::Log::Info("Loading game from slot");
    try {
        co_await stateManager->LoadGameAsync(slot);
        // A slot keeps the variables of its time; the dressing is the wardrobe's of now.
        if (auto* wardrobe = Wardrobe::WardrobeController::Instance(); wardrobe && wardrobe->Data())
            wardrobe->Data()->LoadToNovel();
        ShowLayeredCharacter();
    } catch (const std::exception& error) {
        Engine::Log::Error("Невозможно загрузить из слота {} {}", slot, error.what());
        co_return StoryLoadingResult::FailedFromSlot;
    }
    live = true;
    finished = false;
    dropped = false;
    co_return StoryLoadingResult::SucceedFromSlot;
}

Engine::Task<StoryLoadingResult> NovelController::StartNewChapter(StoryData data) {
    auto& tickets = Wallet::Instance()->Tickets();
    if (tickets.Count() <= 0) {
        NotificationService::Instance()->Notify("notification_ticketsNotEnough_text",
                                                "notification_ticketsNotEnough_button", false, true, false);
        co_return StoryLoadingResult::FailedOutOfTickets;
    }
    Engine::Log::Info("Loading a new game");
    co_await scriptPlayer->PreloadAndPlayAsync(fmt::format("Story{0}", data.chapter), 0);

    // Charged only now: a script that fails to start costs nothing. The slot and the Ticket are
    // written one after the other, in different stores, and the slot goes first: a kill between the
    // two leaves a slot that the next Play resumes for free, where the other order would leave a
    // Ticket taken with no slot, and the next Play would charge the chapter again.
    StoryController::Instance()->CurrentStory().SetIsChapterComplete(false);
    ResetChapterVariables(data);
    live = true;
    finished = false;
    dropped = false;
    SaveProgress();
    tickets.SetCount(tickets.Count() - 1);
    co_return StoryLoadingResult::SucceedNewGame;
}

Engine::Task<> NovelController::OnExitStory(bool isFinished) {
    if (!live || exiting) co_return;
    exiting = true;
    if (!isFinished) SaveProgress();
    // From here on no save may write the engine's state as the reset leaves it.
    live = false;
    try {
        scriptPlayer->Stop();
        co_await stateManager->ResetStateAsync(
            {Story::ServiceOf<Story::AudioManager>(), Story::ServiceOf<Story::ICustomVariableManager>()});
    } catch (...) {
        exiting = false;
        throw;
    }
    exiting = false;
}

bool NovelController::MayWriteSlot() const {
    return live && !finished && !dropped && !stateManager->Loading();
}

void NovelController::SaveProgress() {
    if (!MayWriteSlot()) return;
    try {
        SaveCurrentScenarioAsync();
        writeFailing = false;
    } catch (const std::exception& error) {
        // The story goes on: the next line tries again, and the slot on disk is the last good one.
        if (!std::exchange(writeFailing, true))
            Engine::Log::Error("The story's place could not be written: {}", error.what());
    }
}

void NovelController::SaveCurrentScenarioAsync() {
    auto* story = StoryController::Instance();
    if (!story || !story->config) {
        Engine::Log::Error("Невозможно сохранить сценарий");
        return;
    }
    stateManager->QuickSaveGame(SlotName(story->CurrentStoryData().story));
    // The stats go with the slot: a slot resumed with older stats would count its lines twice.
    SaveChangedChapterVariables();
}

void NovelController::OnApplicationFocus(bool focused) {
    if (focused) return;
    Engine::Log::Info("!focus");
    SaveSync();
}

// The window may have lost its focus long before and still have been played on, as taps reach an
// unfocused window: leaving the app or closing the window keeps the line reached, whatever the focus
// did last.
void NovelController::OnApplicationPause(bool paused) {
    if (paused) SaveSync();
}

void NovelController::SaveSync() {
    auto state = GameLifeCycle::Instance()->State();
    if (state != GameLifeCycle::GameState::StoryPlaying &&
        state != GameLifeCycle::GameState::WardrobeFromStory)
        return;
    if (StoryController::Instance()->CurrentStory().IsChapterComplete() || !MayWriteSlot()) return;
    Engine::Log::Info("SaveSync");
    SaveProgress();
}

bool NovelController::FinishChapter() {
    if (finished) return false;
    finished = true;
    return true;
}

void NovelController::OnLanguageChanged() { DeleteSaveSlots(); }

void NovelController::DeleteSaveSlots() {
    auto count = StoryController::Instance()->Config().stories.size();
    for (std::size_t i = 0; i < count; ++i)
        DeleteSaveSlot(static_cast<int>(i));
}

void NovelController::DeleteSaveSlot(int number) {
    // The live chapter's slot stays deleted: the lines read after it write nothing.
    if (live && number == StoryController::Instance()->CurrentStoryData().story) dropped = true;
    stateManager->GameSlotManager().DeleteSaveSlotIfExists(SlotName(number));
}

void NovelController::ShowLayeredCharacter() {
    Story::StoryEngine::GetService<CustomCharacterManager>().UpdateMainCharacterDressing();
}

Engine::Task<> NovelController::ShowStatNotification(std::string stat, int value) {
    auto show = Story::CommandRegistry::Global().Create("ShowStatNotification");
    show->FindParameter("")->Assign(stat, false, "");
    show->FindParameter("value")->Assign(std::to_string(value), false, "");
    co_await show->ExecuteAsync({});
    auto hide = std::make_shared<Story::Commands::HideUI>();
    hide->UINames.Set({"StatsNotification"});
    hide->Duration.Set(2);
    co_await Engine::Delay(3);
    Engine::Forget([](std::shared_ptr<Story::Commands::HideUI> command) -> Engine::Task<> {
        co_await command->ExecuteAsync({});
    }(hide));
}

std::optional<std::string> NovelController::GetSavedScenarioLabel() {
    std::string label;
    if (SaveLoadData::Instance()->TryLoad(SaveKeys::ScriptLabel, label)) return label;
    return std::nullopt;
}

} // namespace Verelta
