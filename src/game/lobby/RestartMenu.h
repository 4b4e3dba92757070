#pragma once

#include "game/novel/StoryData.h"

#include "engine/scene/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <functional>
#include <memory>
#include <vector>

namespace Verelta {

class LobbyUI;
class StoryConfig;

/// A row of the restart list: one chapter, whose button asks before rolling the story back to it.
class RestartItem final : public Engine::Component {
public:
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Label> caption;
    std::shared_ptr<Engine::Sprite> locked;
    std::shared_ptr<Engine::Sprite> unlocked;

    int Chapter() const { return chapter; }
    /// `chapter` counts from 1.
    void Initialize(bool isUnlocked, int chapter, LobbyUI& lobbyUI);
    /// "· Chapter 3 ....", in the current language.
    static std::string Caption(int chapter);
    void ShowSubmissionMenu();
    /// A restart that the disk refuses leaves the story where it was, and the dialog closes.
    void TryRestart();
    /// Rolls the current story back to this chapter and starts it anew, for a Ticket.
    void Restart();
    void ResetData(StoryData data);
    void DeleteSlot();

private:
    Engine::Ref<LobbyUI> lobbyUI;
    Engine::Ref<Engine::Image> locker;
    int chapter = 1;
};

/// The list of a story's chapters that may be played again, over its page; it is made afresh each
/// time it opens, so it follows the progress, the language and the build.
class RestartMenu final : public Engine::Component {
public:
    /// Makes one row under `parentContent`.
    using ItemPrefab = std::function<RestartItem&(Engine::Object& parent)>;

    Engine::Ref<Engine::Button> closeButton;
    ItemPrefab itemPrefab;
    Engine::Ref<Engine::Object> parentContent;
    Engine::Ref<Engine::Label> bookCaption1;
    Engine::Ref<Engine::Label> bookCaption2;
    Engine::Ref<Engine::Label> bookCaption3;

    void Construct(LobbyUI& lobby);
    StoryConfig& CurrentStory() const;
    void Close();
    void Show();
    /// The chapters a release build lets the player play again: those reached; any other build
    /// offers every released chapter.
    int GetNumberOfChaptersToRestart() const;
    /// The numbers (from 1) of the first `count` chapters that the current language has.
    std::vector<int> TranslatedChapters(int count) const;
    void CreateView(const std::vector<int>& chapters);
    void Clear();
    const std::vector<Engine::Ref<RestartItem>>& Items() const { return items; }

private:
    void Inject(Engine::Container& container) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { Clear(); }
    void OnDestroy() override;

    Engine::Ref<LobbyUI> lobbyUI;
    std::vector<Engine::Ref<RestartItem>> items;
};

} // namespace Verelta
