#pragma once

#include "game/core/Singleton.h"
#include "game/novel/StoryData.h"

#include <memory>
#include <string>

namespace Verelta {

struct StoriesConfig;
class StoryConfig;
struct ChapterConfig;
class CarouselPreview;

/// The story the lobby has selected (the one whose card the carousel shows) and, from its stored
/// progress, its current chapter.
class StoryController final : public AutoCleanupSingleton<StoryController> {
public:
    /// Nothing raises it.
    Engine::Event<> OnExitStoryMode;
    /// A chapter has ended: the finish screen raises it.
    Engine::Event<> OnFinished;

    std::shared_ptr<StoriesConfig> config;
    Engine::Ref<CarouselPreview> carouselPreview;
    /// The selected story's number.
    int currentStoryId = 0;
    /// Only the first book is played.
    int currentBookId = 0;
    /// Nothing reads it.
    int currentChapterId = 0;

    StoriesConfig& Config() const;
    int CurrentStoryId() const { return currentStoryId; }
    StoryConfig& CurrentStory() const;
    /// The selected story's passed-chapter count less one.
    int CurrentChapterID() const;
    const ChapterConfig& CurrentChapter() const;
    /// A new address of the selected story's current chapter on every call.
    StoryData CurrentStoryData() const;
    /// The chapter's description, in the current language.
    std::string GetDescription(StoryData data) const;

    /// The finish screen's step: the selected story's passed-chapter count grows by one (stored), and
    /// its card shows the new progress.
    void IncreasePassedChapters();
    /// Selects a story.
    void UpdatePreview(int number) { currentStoryId = number; }

private:
    void OnEnable() override;
    void OnDisable() override { previewUpdated.Disconnect(); }

    Engine::Connection previewUpdated;
};

} // namespace Verelta
