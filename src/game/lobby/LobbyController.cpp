#include "game/lobby/LobbyController.h"

#include "game/core/MusicController.h"
#include "game/core/SaveKeys.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/online/Analytics.h"
#include "game/startup/GameLifeCycle.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/scene/Container.h"
#include "engine/tasks/TaskCombinators.h"
#include "story/playback/ScriptPlayer.h"

namespace Verelta {

void LobbyController::Construct(LobbyUI& lobbyUI) { UI = lobbyUI; }

void LobbyController::Inject(Engine::Container& container) {
    if (auto* lobbyUI = container.TryResolve<LobbyUI>()) Construct(*lobbyUI);
}

void LobbyController::OpenStoryMenu(int story) {
    // The page belongs to the story it shows: whatever card the carousel rests on, that story is
    // the one played, saved and counted.
    StoryController::Instance()->UpdatePreview(story);
    if (auto* carousel = StoryController::Instance()->carouselPreview.Get()) carousel->Select(story);
    UI->GetStoryMenu()->Show(story);
    OnOpenStoryMenu();
}

void LobbyController::ResetVariablesIfLanguageChanged() {
    auto& preferences = Engine::Application::Current().GetPreferences();
    int changed = preferences.GetInt(SaveKeys::LanguageJustChanged, 0);
    Engine::Log::Info("LanguageJustChanged {}", changed);
    if (changed == 0) return;
    auto& stories = StoryController::Instance()->Config().stories;
    for (int story = 0; story < static_cast<int>(stories.size()); ++story) {
        int passed = stories[static_cast<std::size_t>(story)].PassedChaptersCount();
        for (int chapter = 0; chapter <= passed; ++chapter)
            ResetChapterVariables(StoryData(story, 0, chapter));
    }
    Engine::Log::Info("Данные удалены");
    preferences.SetInt(SaveKeys::LanguageJustChanged, 0);
}

Engine::Task<> LobbyController::RunStory(StoryData data, StoryConfig* storyModel) {
    if (busy) co_return;
    busy = true;
    LoadingScreen::Instance()->Show();
    std::function<Engine::Task<StoryLoadingResult>()> start = [this, data, storyModel] {
        ResetVariablesIfLanguageChanged();
        return NovelController::Instance()->PlayStory(data, storyModel, data.story);
    };
    co_await Enter(std::move(start));
}

void LobbyController::Play(StoryData data, StoryConfig* storyModel) { Spawn(RunStory(data, storyModel)); }

Engine::Task<> LobbyController::Restart(StoryData data) {
    if (busy) co_return;
    busy = true;
    LoadingScreen::Instance()->Show();
    std::function<Engine::Task<StoryLoadingResult>()> start = [data] {
        return NovelController::Instance()->StartNewChapter(data);
    };
    co_await Enter(std::move(start));
}

Engine::Task<> LobbyController::Enter(std::function<Engine::Task<StoryLoadingResult>()> start) {
    try {
        auto result = co_await start();
        if (result == StoryLoadingResult::SucceedNewGame || result == StoryLoadingResult::SucceedFromSlot) {
            UI->ToggleMain(false);
            UI->ToggleStoryOverlay(true);
            GameLifeCycle::Instance()->SetState(GameLifeCycle::GameState::StoryPlaying);
        } else {
            Engine::Log::Error("Произошла ошибка при загрузке игры");
        }
    } catch (const std::exception& error) {
        Engine::Log::Error("Произошла ошибка при загрузке игры: {}", error.what());
        // Whatever had started of the story stops: the player is back in a lobby that works.
        if (auto* player = NovelController::Instance()->scriptPlayer) player->Stop();
        ShowLobby();
        GameLifeCycle::Instance()->SetState(GameLifeCycle::GameState::Lobby);
    }
    // A slot may load within the tap that asked for it. The loading screen stays up to the next
    // frame, so that a finger bouncing on Play lands on it and not on the story's first choice.
    co_await Engine::NextFrame();
    if (auto* loading = LoadingScreen::Instance()) loading->Hide();
    busy = false;
}

Engine::Task<> LobbyController::ExitStoryMode(bool finished) {
    if (busy) co_return;
    busy = true;
    try {
        co_await NovelController::Instance()->OnExitStory(finished);
    } catch (const std::exception& error) {
        Engine::Log::Error("The story could not be left cleanly: {}", error.what());
    }
    ShowLobby();
    // A failing disk loses at most these writes: the player still gets back to a lobby that plays.
    try {
        SaveChapterVariables();
    } catch (const std::exception& error) {
        Engine::Log::Error("The story's variables could not be stored on leaving it: {}", error.what());
    }
    Engine::Forget(MusicController::Instance()->Stop());
    try {
        if (auto* analytics = Analytics::AnalyticsFramework::Instance()) analytics->ExitedToMenu();
    } catch (const std::exception& error) {
        Engine::Log::Error("The reading time could not be stored on leaving the story: {}", error.what());
    }
    GameLifeCycle::Instance()->SetState(GameLifeCycle::GameState::Lobby);
    busy = false;
}

void LobbyController::ShowLobby() {
    UI->ToggleMain(true);
    UI->ToggleStoryOverlay(false);
    UI->GetStoryMenu()->UpdateView();
}

} // namespace Verelta
