/*
 * Shows the stories as a carousel of cards with a row of dots, and the page of the one chosen.
 * CarouselPreview makes a dot and a card for each story in the config's order, so one number
 * stands for the dot, the card, the carousel's page and the story. A card's play button opens the
 * story's page through LobbyController; the page's own button hands the chapter to the same
 * controller. Cards and page show progress as it was at their last refresh, so a change needs a
 * new one.
 */
#include "game/lobby/StorySelection.h"

#include "game/core/Configs.h"
#include "game/core/Settings.h"
#include "game/lobby/LobbyController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/online/Analytics.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace Verelta {

void Dot::Create() { FindParts(); }

void Dot::FindParts() {
    toggle = Get<Engine::Toggle>();
    image = Get<Engine::Image>();
}

Engine::Task<> Dot::Initialize(Engine::ToggleGroup* toggleGroup) {
    // A row rebuilt under a hidden screen has dots that are not created yet.
    FindParts();
    toggle->SetGroup(toggleGroup);
    // Connected before the wait, so a change within it shows at once; the call after the wait
    // draws a toggle that never changed.
    toggle->onValueChanged.Connect(*this, [this](bool isOn) { ChangeValue(isOn); });
    co_await Engine::Delay(0.5);
    ChangeValue(toggle->IsOn());
}

void Dot::ChangeValue(bool isOn) {
    image->SetSprite(isOn ? offSprite : onSprite);
    image->SetNativeSize();
}

void PanginationBase::Build(int count) {
    toggleGroup = Get<Engine::ToggleGroup>();
    auto& world = Engine::World::Current();
    // Dots are added to those already held: a row made again needs Clear first.
    for (int i = 0; i < count; ++i) {
        auto& made = world.Instantiate(dot, *dotsRoot);
        auto* each = made.GetInChildren<Dot>(true);
        Engine::Require(each != nullptr, "{}: the dot template has no Dot", Path());
        // The dot's own task: it ends with the dot when the row is made again before it settles.
        each->Spawn(each->Initialize(toggleGroup.Get()));
        dots.emplace_back(each);
    }
}

void PanginationBase::Clear() {
    for (auto& each : dots)
        if (each) each->Owner().Destroy();
    dots.clear();
}

void PanginationStory::Initialize() {
    Build(static_cast<int>(StoryController::Instance()->Config().stories.size()));
}

void PanginationBanner::Initialize() {
    throw Engine::PreconditionError("A banner's row of dots is made with its number of banners");
}

bool StoryPreviewUI::IsInDevelopment() const { return story && story->isInDevelopment; }

void StoryPreviewUI::Initialize(StoryConfig& currentPreview) {
    // A pointer into the config, not a copy: the config's stories must stay in place while the
    // card lives.
    story = &currentPreview;
    UpdatePoster();
    UpdateEpisodeText();
    // With stories in development switched off, such a card hides its button and leaves it
    // unconnected; otherwise the button works and the panel is left alone.
    if (story->isInDevelopment && !Configs::Instance()->globalSettings.RunStoriesInDevelopment()) {
        inDevelopingPanel->SetActive(true);
        playButton->Owner().SetActive(false);
    } else {
        playButton->onClick.Connect(*this, [this] { Spawn(ClickPlay()); });
    }
}

void StoryPreviewUI::UpdatePoster() {
    poster->SetSpriteKey(story->posters.poster);
    title->SetSpriteKey(story->posters.Get(Settings::CurrentLanguage()));
}

void StoryPreviewUI::UpdateEpisodeText() { episodeText->SetText(story->GetProgress()); }

Engine::Task<> StoryPreviewUI::ClickPlay() {
    // The page opens only once the wardrobe has finished initializing; with no wardrobe it opens
    // at once.
    if (auto* wardrobe = Wardrobe::WardrobeController::Instance()) co_await wardrobe->Initialize();
    LobbyController::Instance()->OpenStoryMenu(story->id);
}

void StoryPreviewUI::Relocalize() {
    if (!story) return;
    UpdatePoster();
    UpdateEpisodeText();
}

void CarouselPreview::Create() { scrollSnap = Get<Engine::Carousel>(); }

void CarouselPreview::Start() {
    panginationStory->Initialize();
    Setup();
    if (scrollSnap) {
        scrollSnap->pagination.clear();
        for (auto& dot : panginationStory->Dots())
            if (dot) scrollSnap->pagination.emplace_back(dot->GetToggle());
        scrollSnap->GoToPage(currentStoryPreviewId, false);
        // Connected after the opening jump, so a page change it reports does not repeat the update
        // that Setup has made.
        scrollSnap->onPageChanged.Connect(*this, [this](int page) { UpdateCurrentPreview(page); });
    }
}

void CarouselPreview::Setup() {
    auto& world = Engine::World::Current();
    for (auto& story : StoryController::Instance()->Config().stories) {
        auto& made = world.Instantiate(storyPreviewPrefab, *previewParent);
        auto* card = made.GetInChildren<StoryPreviewUI>(true);
        Engine::Require(card != nullptr, "{}: the card template has no StoryPreviewUI", Path());
        card->Initialize(story);
        previews.emplace_back(card);
    }
    UpdateCurrentPreview(0);
}

void CarouselPreview::UpdateCurrentPreview(int number) {
    // The number is stored first, since Relocalize finds the synopsis by it; listeners are told
    // last and find it already in force.
    currentStoryPreviewId = number;
    Relocalize();
    OnPreviewUpdated(number);
}

void CarouselPreview::Select(int number) {
    if (number != currentStoryPreviewId) UpdateCurrentPreview(number);
    // Checked apart from the selection: the number may already match while the carousel stands on
    // another page.
    if (scrollSnap && scrollSnap->CurrentPage() != number) scrollSnap->GoToPage(number, false);
}

void CarouselPreview::Relocalize() {
    auto& stories = StoryController::Instance()->Config();
    sinopsysText->SetText(stories.GetModel(currentStoryPreviewId).Synopsis());
}

// The second argument is ignored, as the card reads its progress from the story itself.
void CarouselPreview::UpdateChapterComplete(int number, int) {
    ElementAt(previews, number, "The carousel's cards")->UpdateEpisodeText();
}

StoryConfig& StoryMenu::CurrentStory() const {
    return StoryController::Instance()->Config().GetModel(storyData.story);
}

void StoryMenu::Show(int story) {
    storyData = StoryData(story, 0, StoryController::Instance()->Config().GetLastAvailableChapter(story));
    poster->SetSpriteKey(CurrentStory().posters.poster);
    SetText();
    SetPlayButton();
    RenderStats(CurrentStory());
}

void StoryMenu::UpdateView() {
    RenderStats(CurrentStory());
    SetPlayButton();
    SetText();
}

void StoryMenu::SetText() {
    auto& story = CurrentStory();
    auto* controller = StoryController::Instance();
    title->SetText(story.Title());
    // The description comes from the controller's selected story, the title and progress from this
    // page's, so the two must be the same story.
    synopsis->SetText(controller->GetDescription(controller->CurrentStoryData()));
    progress->SetText(story.GetProgress());
}

void StoryMenu::RenderStats(StoryConfig&) {
    auto* statsController = StatsController::Instance();
    for (std::size_t i = 0; i < stats.size(); ++i)
        stats[i]->SetText(std::to_string(statsController->GetStat(static_cast<int>(i)).TotalValue()));
}

void StoryMenu::SetPlayButton() {
    // Show and UpdateView both come through here; without the clearing each refresh would add a
    // handler, and one tap would play several times.
    play->onClick.Clear();
    if (CanPlayThisStory())
        SetAvailableChapter();
    else
        SetChapterInDev();
}

void StoryMenu::SetAvailableChapter() {
    play->Owner().SetActive(true);
    play->onClick.Connect(*this, [this] { ClickPlay(); });
    comingSoon->Owner().SetActive(false);
}

void StoryMenu::SetChapterInDev() {
    play->Owner().SetActive(false);
    comingSoon->Owner().SetActive(true);
    comingSoon->SetText(Localization::Get("storyMenu_chapterComingSoon"));
}

void StoryMenu::ClickPlay() {
    // The chapter is read now: after a restart or a finish the page's address would be an old one.
    storyData.chapter = StoryController::Instance()->Config().GetLastAvailableChapter(storyData.story);
    LobbyController::Instance()->Play(storyData, &CurrentStory());
    Analytics::ClickedPlay();
}

bool StoryMenu::CanPlayThisStory() const {
    auto& story = CurrentStory();
    // An index from 0: a count of 3 gives 2, released when at least 3 chapters are available. A
    // count of 6 with 5 available gives 5, and 5 < 5 fails.
    int current = story.PassedChaptersCount() - 1;
    bool released = current < story.availableChapters;
    if (released) {
        auto& languages = story.CurrentChapter().unavilbleTranslations;
        released =
            std::find(languages.begin(), languages.end(), Settings::CurrentLanguage()) == languages.end();
    }
    // This way in ignores missing translations: with 10 chapters in total, index 5 passes here
    // though only 5 are released.
    bool development =
        Configs::Instance()->globalSettings.RunStoriesInDevelopment() && current < story.totalChapters;
    return released || development;
}

} // namespace Verelta
