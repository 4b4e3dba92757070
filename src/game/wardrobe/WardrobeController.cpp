/*
 * Runs a wardrobe session from set-up to closing and keeps the stored record in step with it.
 * Initialize must finish before an opening, since both openings use the character it creates. Open
 * and OpenExclusive share BeginOpening, which notes the source, and Close reads that source to
 * return to the lobby or to the story. isOpen guards the taps in between. Purchases, unlocks and
 * chapter snapshots gather in the CharacterData, and WriteRecord stores them with the current
 * look.
 */
#include "game/wardrobe/WardrobeController.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyUI.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/online/Analytics.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeWidgets.h"

#include "engine/base/Log.h"
#include "engine/tasks/TaskCombinators.h"
#include "story/commands/BuiltInCommands.h"
#include "story/services/StoryEngine.h"
#include "story/state/StateManager.h"
#include "story/views/CustomUI.h"

#include <algorithm>

namespace Verelta::Wardrobe {

using State = GameLifeCycle::GameState;

void WardrobeController::Construct(LobbyUI& lobby) { lobbyUI = lobby; }

// A container without a lobby leaves lobbyUI empty, which is why each use of it below is tested
// first.
void WardrobeController::Inject(Engine::Container& container) {
    if (auto* lobby = container.TryResolve<LobbyUI>()) Construct(*lobby);
}

void WardrobeController::Create() {
    AutoCleanupSingleton::Create();
    if (background) background->SetActive(false);
    if (characterParent) characterParent->SetActive(false);
    if (closeButton) closeButton->onClick.Connect(*this, [this] { Close(false); });
}

// Tabs raise the event instead of calling the selector, and this connection passes their mode on
// to it.
void WardrobeController::OnEnable() {
    modeRequested = OnRequestedSelectionModeChange.Connect(
        *this, [this](WardrobeSelectionMode mode) { ChangeSelectionMode(mode); });
    // The service is asked for only once the story engine is up. Enabled earlier than that, the
    // controller has no load hook until it is next enabled.
    if (Story::StoryEngine::Initialized())
        gameLoaded = Story::StoryEngine::GetService<Story::StateManager>().OnGameLoadFinished.Connect(
            *this, [this] { FixBlackScreen(); });
}

void WardrobeController::OnDisable() {
    modeRequested.Disconnect();
    if (Story::StoryEngine::Initialized()) gameLoaded.Disconnect();
}

void WardrobeController::ChangeSelectionMode(WardrobeSelectionMode mode) {
    if (selector) selector->NavigationModeUpdated(mode);
}

// Runs after a game load. A UI camera that is already on means there is nothing to restore;
// otherwise the UI is shown and input follows in a task nobody waits for.
void WardrobeController::FixBlackScreen() {
    auto& ui = Story::StoryEngine::GetService<Story::UIManager>();
    if (ui.UICameraEnabled()) return;
    ui.SetUIVisibleWithToggle(true, true);
    Engine::Forget(EnableInput());
}

Engine::Task<> WardrobeController::EnableInput() {
    // Unscaled time keeps this wait at 0.2 seconds even when the game's time scale is slowed or
    // stopped.
    co_await Engine::Delay(0.2, Engine::TimeKind::Unscaled);
    Story::Commands::ProcessInput input;
    input.InputEnabled.Set(true);
    co_await input.ExecuteAsync({});
}

Engine::Task<> WardrobeController::Initialize() {
    if (isInitialized) co_return;
    // A caller arriving during the set-up must not create a second character, so it waits for the
    // first call's flag instead.
    if (initializing) {
        co_await Engine::WaitUntil([this] { return isInitialized; });
        co_return;
    }
    // Set before the first suspension, so that a call made while NextFrame is pending already sees
    // it.
    initializing = true;
    // The record is read before the character is instantiated, so the stored look is in place by
    // the time the model exists.
    data = std::make_unique<CharacterData>();
    data->Initialize();
    // Without a spawn point the character hangs directly under characterParent, which must then be
    // set.
    auto& parent = characterSpawnPoint ? *characterSpawnPoint : *characterParent;
    auto& instance = Engine::World::Current().Instantiate(characterPrefab, parent);
    character = instance.Get<CharacterModel>();
    co_await Engine::NextFrame();
    isInitialized = true;
}

void WardrobeController::BeginOpening(WardOpenSource source) {
    openSource = source;
    isOpen = true;
    GameLifeCycle::Instance()->SetState(source == WardOpenSource::Menu ? State::WardrobeFromMenu
                                                                       : State::WardrobeFromStory);
    if (background) background->SetActive(true);
    if (characterParent) characterParent->SetActive(true);
    if (source == WardOpenSource::Menu) {
        if (closeButton) closeButton->Owner().SetActive(true);
    } else {
        if (lobbyUI) lobbyUI->ToggleStoryOverlay(false);
        // From a story there is no close button: the player leaves by applying a look, which makes
        // the selector call Close, or by going to the store.
        if (closeButton) closeButton->Owner().SetActive(false);
    }
    if (auto* analytics = Analytics::AnalyticsFramework::Instance()) analytics->WardrobeOpened(source);
}

// The fade runs on its own for ShowDuration, and the caller carries on without waiting for it.
void WardrobeController::Fade(bool visible) {
    if (canvas) Engine::Forget(canvas->ChangeVisibilityAsync(visible, ShowDuration));
}

void WardrobeController::Open(WardOpenSource source) {
    BeginOpening(source);
    Fade(true);
    character->Show(nullptr);
    selector->openSource = source;
    // Comes last because opening the panel selects its first tab, which comes back through
    // ChangeSelectionMode and sets the group on the character just shown.
    navigationPanel->Open();
}

void WardrobeController::OpenExclusive(const WardrobeViewData& view) {
    // Checked first, so that a view that cannot be shown leaves the story as it was.
    auto& setting = view.ExclusiveLayers();
    // One match is enough. With the group Outfit and the ids 4 and 9, a layer of that type named
    // "outfit_4" lets the view open even if no "outfit_9" exists.
    bool matches = false;
    for (auto& id : setting.layers)
        for (auto& layer : character->allChildren)
            matches |= layer && layer->LayerType() == setting.mode &&
                       layer->Owner().Name() == ItemKey(setting.mode, id);
    if (!matches)
        throw Engine::PreconditionError(fmt::format("The wardrobe view {} names no layer of its group {}",
                                                    view.Id(), Utilities::EnumName(setting.mode)));
    BeginOpening(WardOpenSource::Novel);
    // Each new unlock is stored with the chapter being played, which OnChapterRestart later
    // compares.
    auto chapter = StoryController::Instance()->CurrentStoryData();
    // try_emplace keeps an existing entry: an item unlocked in chapter 1 and offered again in
    // chapter 3 stays with chapter 1 and survives a restart of chapter 3. Only a new key makes the
    // record be written.
    bool unlocked = false;
    for (auto& id : setting.layers)
        unlocked |= UnlockedItems().try_emplace(ItemKey(setting.mode, id), chapter).second;
    // An unlock is stored at once: a restart after the app has ended still knows which to drop.
    if (unlocked) WriteRecord();
    Fade(true);
    character->Show(&view);
    selector->openSource = WardOpenSource::Novel;
    // With the tabs hidden no tab picks the group, so it is set directly on the selector.
    navigationPanel->Hide();
    selector->NavigationModeUpdated(setting.mode);
}

void WardrobeController::Close(bool openStore) {
    // A second tap during the fade-out finds the wardrobe closed already.
    if (!isOpen) return;
    // Cleared before the rest, so that purchases, item changes and applying are refused from here
    // on, although the fade is still running.
    isOpen = false;
    Engine::Log::Info("Закрыть гардероб из {}", Utilities::EnumName(openSource));
    character->Close();
    if (background) background->SetActive(false);
    if (characterParent) characterParent->SetActive(false);
    Fade(false);
    if (openSource == WardOpenSource::Novel) {
        // The way back waits for input, so it runs as its own task. OnClosed below is raised
        // before that task has ended, while the game state is still WardrobeFromStory.
        Spawn(ClosedFromNovel(openStore));
    } else {
        if (lobbyUI) lobbyUI->CloseWardrobe(openStore);
        GameLifeCycle::Instance()->SetState(State::Lobby);
    }
    if (auto* analytics = Analytics::AnalyticsFramework::Instance()) analytics->WardrobeClosed(openSource);
    OnClosed();
}

Engine::Task<> WardrobeController::ClosedFromNovel(bool openStore) {
    Story::StoryEngine::GetService<Story::UIManager>().SetUIVisibleWithToggle(true, true);
    NovelController::Instance()->ShowLayeredCharacter();
    co_await EnableInput();
    Engine::Log::Info("ClosedFromNovel");
    if (!openStore) {
        // A chapter that has finished meanwhile keeps its finish screen clear of the overlay.
        bool finished = StoryController::Instance()->CurrentStory().IsChapterComplete();
        if (lobbyUI && !finished) lobbyUI->ToggleStoryOverlay(true);
        GameLifeCycle::Instance()->SetState(State::StoryPlaying);
        // Back in the story is a rest like a line shown: the slot is written again, and with it one
        // that a failing disk refused while the wardrobe was open.
        NovelController::Instance()->SaveProgress();
        co_return;
    }
    // The story is left completely before the lobby takes over and the state changes.
    co_await NovelController::Instance()->OnExitStory(false);
    if (lobbyUI) lobbyUI->CloseWardrobe(true);
    GameLifeCycle::Instance()->SetState(State::Lobby);
}

void WardrobeController::TryPurchaseItem() {
    if (!isOpen || !character) return;
    auto& layer = character->CurrentLayer();
    // An item owned already is never charged for again.
    if (layer.IsOwned()) return;
    auto& stars = Wallet::Instance()->Stars();
    int price = character->CurrentItemPrice();
    // A count equal to the price is enough: 50 stars buy an item for 50 and leave 0, while 30
    // stars bring up the dialog, whose first button closes the wardrobe towards the store.
    if (stars.Count() < price) {
        if (auto* dialog = lobbyUI ? lobbyUI->GetSubmissionMenu() : nullptr)
            dialog->Show(
                "submissionMenu_purchase_title", "submissionMenu_purchase_description",
                "submissionMenu_button_goToStore", "submissionMenu_button_skipPurchase",
                [this] { Close(true); }, [] {});
        return;
    }
    stars.SetCount(static_cast<std::int64_t>(stars.Count()) - price);
    // This list is what WriteRecord stores, while the layer keeps its own mark of the purchase for
    // this run. Both have to be set.
    PurchasedItems().push_back(layer.NameKey());
    layer.Purchase();
    // Follows Purchase because it reads ownership from the layer to swap the price button for the
    // apply button.
    selector->ShowButton();
    character->SaveDressed();
}

void WardrobeController::SaveStoryDressing(const StoryData& storyData) {
    Engine::Log::Info("SaveStoryDressing for {}", storyData.ToString());
    data->SaveStoryDressing(storyData);
    // The snapshot is what a restart returns to, also in a later run.
    WriteRecord();
}

// Saving also sets the story variables again, so a look changed by SetLastDressing alone reaches
// the story through this call.
void WardrobeController::WriteRecord() {
    data->Save(data->LastDressing(), PurchasedItems(), UnlockedItems());
}

// Restarting chapter 3 drops that story's unlocks from chapter 3 onwards, keeps those of chapters
// 1 and 2, and brings back the look saved when chapter 2 was finished.
void WardrobeController::OnChapterRestart(const StoryData& storyToRestart) {
    auto& unlocked = UnlockedItems();
    // Only the restarted story's own unlocks are taken back.
    std::erase_if(unlocked, [&](const auto& entry) {
        return entry.second.story == storyToRestart.story && entry.second.chapter >= storyToRestart.chapter;
    });
    // The first chapter has no predecessor to return to, so the look becomes the default one with
    // 0 in every group.
    if (storyToRestart.chapter == 0) {
        data->SetLastDressing(DressingData());
    } else {
        StoryData previous(storyToRestart.story, storyToRestart.book, storyToRestart.chapter - 1);
        auto found = data->storyDressing.find(previous);
        if (found == data->storyDressing.end()) {
            Engine::Log::Error("Can't find data for prev.story. Total size: {}", data->storyDressing.size());
            // The look stays, but the unlocks taken back are stored.
            WriteRecord();
            return;
        }
        Engine::Log::Info("Find data for prev.story {}", previous.ToString());
        data->SetLastDressing(found->second);
    }
    if (character) character->OnLayersUpdated();
    // The restarted chapter's own snapshot goes too; finishing the chapter again makes a new one.
    data->storyDressing.erase(storyToRestart);
    WriteRecord();
}

void WardrobeController::ResetAll() {
    // Without data there is no record in memory, and WriteRecord would have nothing to write
    // through.
    if (!data) return;
    data->purchasedItems.clear();
    data->unlockedItems.clear();
    data->storyDressing.clear();
    data->SetLastDressing(DressingData());
    if (character) {
        // The layers keep what was bought in this run: without this, it would stay owned for free.
        for (auto& layer : character->allChildren)
            if (layer) layer->ForgetPurchase();
        character->OnLayersUpdated();
    }
    WriteRecord();
}

} // namespace Verelta::Wardrobe
