/*
 * Turns the selected story number into its configuration, current chapter and address, looking
 * each up afresh on every call, so that a new selection or stored progress counts at once. The
 * carousel's preview event changes the selection while the controller is enabled.
 */
#include "game/novel/StoryController.h"

#include "game/core/Localization.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/StoryConfig.h"

namespace Verelta {

StoriesConfig& StoryController::Config() const {
    Engine::Require(config != nullptr, "{} has no stories configuration", Path());
    return *config;
}

StoryConfig& StoryController::CurrentStory() const { return Config().GetModel(currentStoryId); }

int StoryController::CurrentChapterID() const { return Config().GetLastAvailableChapter(currentStoryId); }

const ChapterConfig& StoryController::CurrentChapter() const { return CurrentStory().CurrentChapter(); }

StoryData StoryController::CurrentStoryData() const {
    return {currentStoryId, currentBookId, CurrentChapterID()};
}

std::string StoryController::GetDescription(StoryData data) const {
    return Localization::Get(
        fmt::format("Story_{0}_book_{1}_chapter_{2}", data.story, data.book, data.chapter));
}

void StoryController::IncreasePassedChapters() {
    // With a count of 3 this stores 4, and the current chapter's index goes from 2 to 3: take the
    // played chapter's address before calling.
    CurrentStory().SetPassedChaptersCount(Config().GetPassedChapters(currentStoryId) + 1);
    if (carouselPreview) carouselPreview->UpdateChapterComplete(currentStoryId, 0);
}

void StoryController::OnEnable() {
    if (carouselPreview)
        previewUpdated =
            carouselPreview->OnPreviewUpdated.Connect(*this, [this](int number) { UpdatePreview(number); });
}

} // namespace Verelta
