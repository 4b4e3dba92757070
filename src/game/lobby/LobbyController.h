#pragma once

#include "game/core/Singleton.h"
#include "game/novel/StoryData.h"

#include "engine/tasks/Task.h"

#include <functional>

namespace Verelta {

class LobbyUI;
class StoryConfig;
enum class StoryLoadingResult;

/// Moves the game between the lobby and story mode: starts a story behind the loading screen,
/// restarts a chapter, leaves story mode and opens a story's page. One move at a time: a second
/// tap while a story starts or is left does nothing, and a move that fails leaves a working lobby.
class LobbyController final : public AutoCleanupSingleton<LobbyController> {
public:
    /// A story's page was opened.
    Engine::Event<> OnOpenStoryMenu;
    Engine::Ref<LobbyUI> UI;

    void Construct(LobbyUI& lobbyUI);

    /// Fills the page of story `story` (its id, which is its place in the list), selects that story
    /// and shows the page.
    void OpenStoryMenu(int story);
    /// Resumes the story or starts its current chapter; after a language switch it first takes back
    /// every chapter's contributions to the story variables.
    Engine::Task<> RunStory(StoryData data, StoryConfig* storyModel);
    /// RunStory, not waited for.
    void Play(StoryData data, StoryConfig* storyModel);
    /// Starts the chapter at `data` anew.
    Engine::Task<> Restart(StoryData data);
    /// Leaves story mode; `finished` from the finish screen, whose chapter keeps no slot.
    Engine::Task<> ExitStoryMode(bool finished);

    /// Whether a story is being started or left right now.
    bool Busy() const { return busy; }

private:
    void Inject(Engine::Container& container) override;

    void ResetVariablesIfLanguageChanged();
    /// Runs the start behind the loading screen; on success the story overlay replaces the lobby.
    Engine::Task<> Enter(std::function<Engine::Task<StoryLoadingResult>()> start);
    /// The lobby's canvases and story page as they are between stories.
    void ShowLobby();

    bool busy = false;
};

} // namespace Verelta
