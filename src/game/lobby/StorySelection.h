#pragma once

#include "game/core/Localization.h"
#include "game/novel/StoryData.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <vector>

namespace Verelta {

class StoryConfig;

/// A page dot: its picture follows its toggle.
class Dot final : public Engine::Component {
public:
    std::shared_ptr<Engine::Sprite> offSprite;
    std::shared_ptr<Engine::Sprite> onSprite;

    Engine::Toggle* GetToggle() const { return toggle.Get(); }
    /// Joins the row's group; shows its state half a second later, once the row has settled.
    Engine::Task<> Initialize(Engine::ToggleGroup* toggleGroup);
    /// An on dot shows `offSprite`, an off one `onSprite`.
    void ChangeValue(bool isOn);

private:
    void Create() override;
    void FindParts();

    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Image> image;
};

/// A row of page dots, each built from the dot template.
class PanginationBase : public Engine::Component {
public:
    Engine::Template dot;
    Engine::Ref<Engine::Object> dotsRoot;

    const std::vector<Engine::Ref<Dot>>& Dots() const { return dots; }
    virtual void Initialize() = 0;
    /// Removes every dot, for a row that is made again.
    void Clear();

protected:
    void Build(int count);

private:
    Engine::Ref<Engine::ToggleGroup> toggleGroup;
    std::vector<Engine::Ref<Dot>> dots;
};

/// A dot a story.
class PanginationStory final : public PanginationBase {
public:
    void Initialize() override;
};

/// A dot a banner of the shop.
class PanginationBanner final : public PanginationBase {
public:
    /// Not offered: the row needs its count.
    void Initialize() override;
    void Initialize(int count) { Build(count); }
};

/// A story's card on the carousel: poster, title picture, progress and the way to its page.
class StoryPreviewUI final : public Engine::Component, public IRelocalizable {
public:
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::Image> poster;
    Engine::Ref<Engine::Image> title;
    Engine::Ref<Engine::Label> episodeText;
    Engine::Ref<Engine::Object> inDevelopingPanel;
    StoryConfig* story = nullptr;

    bool IsInDevelopment() const;
    void Initialize(StoryConfig& currentPreview);
    void UpdatePoster();
    void UpdateEpisodeText();
    Engine::Task<> ClickPlay();
    void Relocalize() override;
};

/// The stories as a carousel of cards over a row of dots, with the selected story's synopsis.
class CarouselPreview final : public Engine::Component, public IRelocalizable {
public:
    /// The selected story changed.
    Engine::Event<int> OnPreviewUpdated;

    Engine::Ref<PanginationStory> panginationStory;
    Engine::Template storyPreviewPrefab;
    Engine::Ref<Engine::Object> previewParent;
    Engine::Ref<Engine::Label> sinopsysText;

    int CurrentStoryPreviewId() const { return currentStoryPreviewId; }
    const std::vector<Engine::Ref<StoryPreviewUI>>& Previews() const { return previews; }

    void Setup();
    void UpdateCurrentPreview(int number);
    /// Selects a story and brings its card into view.
    void Select(int number);
    void Relocalize() override;
    /// Refreshes card `number`'s progress.
    void UpdateChapterComplete(int number, int chapters);

private:
    void Create() override;
    void Start() override;

    Engine::Ref<Engine::Carousel> scrollSnap;
    int currentStoryPreviewId = 0;
    std::vector<Engine::Ref<StoryPreviewUI>> previews;
};

/// A story's page: poster, title, the current chapter's description, progress, the heroine's stats
/// and either the play button or the word that the chapter is coming soon.
class StoryMenu final : public Engine::Component, public IRelocalizable {
public:
    Engine::Ref<Engine::Image> poster;
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> synopsis;
    Engine::Ref<Engine::Label> progress;
    Engine::Ref<Engine::Label> comingSoon;
    Engine::Ref<Engine::Button> play;
    /// One a stat, in the stats' order.
    std::vector<Engine::Ref<Engine::Label>> stats;

    const StoryData& GetStoryData() const { return storyData; }
    StoryConfig& CurrentStory() const;

    void Show(int story);
    /// Stats, play button and texts again, for the story shown last.
    void UpdateView();
    void SetText();
    void RenderStats(StoryConfig& currentStory);
    void SetPlayButton();
    void SetAvailableChapter();
    void SetChapterInDev();
    /// Plays the story's current chapter: whatever the page showed when it was filled.
    void ClickPlay();
    /// Whether the story's current chapter can be played.
    bool CanPlayThisStory() const;
    void Relocalize() override { SetText(); }

private:
    StoryData storyData;
};

} // namespace Verelta
