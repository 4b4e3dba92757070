/*
 * Lists the chapters of the current story that can be replayed and rolls the story back to the one
 * the player confirms. Enabling the menu counts the chapters, drops those without the current
 * language and makes a row for each number left; disabling it removes the rows. A row's click goes
 * through the confirmation dialog to TryRestart, which runs Restart and logs its failure. Restart
 * deletes the save slot, then resets the variables and, if the settings ask for it, the look; only
 * then does it move the lobby on and start the chapter.
 */
#include "game/lobby/RestartMenu.h"

#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/core/Settings.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace Verelta {

void RestartItem::Initialize(bool isUnlocked, int number, LobbyUI& lobby) {
    lobbyUI = lobby;
    chapter = number;
    restartButton->onClick.Connect(*this, [this] { ShowSubmissionMenu(); });
    locker = restartButton->Get<Engine::Image>();
    // `isUnlocked` picks the picture alone: the button above is connected either way.
    if (locker) locker->SetSprite(isUnlocked ? unlocked : locked);
    caption->SetText(Caption(chapter));
}

std::string RestartItem::Caption(int chapter) {
    return fmt::format("· {} {} {}", Localization::Get("restartMenu_chapter"), chapter, std::string(36, '.'));
}

void RestartItem::ShowSubmissionMenu() {
    lobbyUI->GetSubmissionMenu()->Show(
        "submissionMenu_restart_title", "submissionMenu_restart_description",
        "submissionMenu_button_continue", "submissionMenu_button_cancel",
        [row = Engine::Ref<RestartItem>(*this)] {
            // Clear may destroy the rows while the dialog is still open, so the row is tested
            // before use.
            if (row) row->TryRestart();
        },
        nullptr);
}

void RestartItem::TryRestart() {
    try {
        Restart();
    } catch (const std::exception& error) {
        Engine::Log::Error("The chapter could not be restarted: {}", error.what());
    }
}

void RestartItem::Restart() {
    auto* stories = StoryController::Instance();
    // Rows count chapters from 1 and StoryData from 0: row 3 gives index 2, in book 0.
    StoryData data(stories->CurrentStoryId(), 0, chapter - 1);
    // The place goes first. The story resumes with the lists' contributions as they stand, so lists
    // taken back under a slot that stays would resume its line without the picks read before it; a
    // restart that a kill or the disk stops after the slot is gone leaves the lists as they were, and
    // the next Play starts the chapter the story is at anew.
    DeleteSlot();
    ResetData(data);
    auto& lobby = *lobbyUI;
    if (auto* navigation = lobby.GetNavigation()) navigation->OnChapterRestarted();
    lobby.OpenStoryMenu();
    // The count changes after ResetData, which takes its upper end from the old one, and before
    // UpdateView, which draws the play button by it.
    stories->CurrentStory().SetPassedChaptersCount(chapter);
    if (auto* page = lobby.GetStoryMenu()) page->UpdateView();
    Engine::Forget(LobbyController::Instance()->Restart(data));
}

void RestartItem::ResetData(StoryData data) {
    auto& story = StoryController::Instance()->CurrentStory();
    ChapterVariablesKept kept;
    try {
        // From this chapter to the one reached, both ends included: row 3 with a count of 5 resets
        // indexes 2, 3, 4 and 5.
        for (int index = chapter - 1; index <= story.PassedChaptersCount(); ++index)
            ResetChapterVariables(StoryData(data.story, 0, index));
    } catch (...) {
        // A failure partway through the range puts back what was kept and still reaches
        // TryRestart, so the lobby does not move on.
        kept.PutBack();
        throw;
    }
    if (!Configs::Instance()->globalSettings.ResetDressing()) return;
    // A wardrobe not yet set up has no look of this run to take back: its record is read later.
    if (auto* wardrobe = Wardrobe::WardrobeController::Instance(); wardrobe && wardrobe->Data())
        wardrobe->OnChapterRestart(data);
}

void RestartItem::DeleteSlot() {
    NovelController::Instance()->DeleteSaveSlot(StoryController::Instance()->CurrentStoryId());
}

StoryConfig& RestartMenu::CurrentStory() const { return StoryController::Instance()->CurrentStory(); }

void RestartMenu::Construct(LobbyUI& lobby) { lobbyUI = lobby; }

void RestartMenu::Inject(Engine::Container& container) {
    if (auto* lobby = container.TryResolve<LobbyUI>()) Construct(*lobby);
}

void RestartMenu::Start() {
    if (closeButton) closeButton->onClick.Connect(*this, [this] { Close(); });
}

void RestartMenu::OnDestroy() {
    if (closeButton) closeButton->onClick.Clear();
}

void RestartMenu::OnEnable() {
    auto book = Localization::Get("restartMenu_book");
    bookCaption1->SetText(book + " 1");
    bookCaption2->SetText(book + " 2");
    bookCaption3->SetText(book + " 3");
    Show();
}

void RestartMenu::Close() {
    if (auto* navigation = lobbyUI ? lobbyUI->GetNavigation() : nullptr) navigation->CloseRestartMenu();
}

void RestartMenu::Show() { CreateView(TranslatedChapters(GetNumberOfChaptersToRestart())); }

int RestartMenu::GetNumberOfChaptersToRestart() const {
    auto& story = CurrentStory();
    // With 3 chapters passed and 5 available a release build lists 3; with 6 passed it lists 5.
    if (Configs::Instance()->globalSettings.releaseBuild)
        return std::min(story.PassedChaptersCount(), story.AvailableChapters());
    return story.AvailableChapters();
}

std::vector<int> RestartMenu::TranslatedChapters(int count) const {
    auto& chapters = ElementAt(CurrentStory().books, 0, "the story's books").chapters;
    auto language = Settings::CurrentLanguage();
    std::vector<int> numbers;
    for (int index = 0; index < count; ++index) {
        // Each chapter names the languages it lacks: with a count of 4 and the second lacking this
        // one, the result is 1, 3, 4.
        auto& missing = ElementAt(chapters, index, "the story's first book").unavilbleTranslations;
        if (std::ranges::find(missing, language) == missing.end()) numbers.push_back(index + 1);
    }
    return numbers;
}

// Rows are added to those already there, so a second Show without Clear between would list the
// chapters twice.
void RestartMenu::CreateView(const std::vector<int>& chapters) {
    for (int chapter : chapters) {
        auto& item = itemPrefab(*parentContent);
        item.Owner().SetName(fmt::format("chapter{}", chapter));
        item.Initialize(true, chapter, *lobbyUI);
        items.emplace_back(item);
    }
}

void RestartMenu::Clear() {
    items.clear();
    // Everything under `parentContent` goes, so it should hold nothing but rows.
    if (parentContent) ObjectUtils::DestroyAllChildren(*parentContent);
}

} // namespace Verelta
