/*
 * Tests the start and the end of the game at different depths: components in small hand-built
 * scenes, the loading menu on a bare stage, and the whole game through GameDrive. The life-cycle
 * tests drive pause, resume and quit through the application and count the saves from its log. The
 * loading test feeds the menu steps that record the progress bar as they run. The language tests
 * build a new application for each case, then compare the setting in use with the stored
 * preference.
 */
#include "game/GameDrive.h"
#include "game/GameRun.h"
#include "game/core/Localization.h"
#include "game/core/SaveLoadData.h"
#include "game/core/Settings.h"
#include "game/startup/AppStartup.h"
#include "game/startup/GameLifeCycle.h"
#include "game/startup/LoadingMenu.h"

#include <gtest/gtest.h>

using namespace Verelta;
using State = GameLifeCycle::GameState;

namespace {

struct LifeCycle : ::testing::Test {
    Testing::DeviceClock clock;
    Testing::GameRun run{clock};
    // Attached before SetUp loads the scene, so Saves counts over the whole test.
    Testing::LogLines info{Engine::LogLevel::Info};
    GameLifeCycle* lifeCycle = nullptr;

    void SetUp() override {
        auto& world = run.App().GetWorld();
        world.RegisterScene("Loading Screen", [](Engine::Scene& scene) {
            auto& managers = scene.Root().AddChild("managers");
            managers.Add<SaveLoadData>("harbour13");
            managers.Add<GameLifeCycle>();
        });
        world.LoadSceneNow("Loading Screen");
        // The scene must be loaded first: a singleton that is in no scene is returned as null.
        lifeCycle = GameLifeCycle::Instance();
    }
    // Counts passes of saving, not steps. The whole line must match, so the "LifeCycle: saving
    // ..." lines of failed steps are not counted.
    int Saves() const {
        return static_cast<int>(std::count(info.Lines().begin(), info.Lines().end(), "LifeCycle: Save"));
    }
};

/// A step that reports where it starts and ends, and may end as cancelled.
struct Step final : ILoadingOperation {
    float from, to;
    bool cancel = false;
    // Borrowed from the test and shared by its steps, so the vector must outlive the load.
    std::vector<float>* seen;
    Step(float from, float to, std::vector<float>* seen, bool cancel = false)
        : from(from), to(to), cancel(cancel), seen(seen) {}
    std::string Description() const override { return "step"; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource) override {
        seen->push_back(LoadingMenu::Instance()->progressFill->Value()); // reset to 0 before each step
        onProgress(from);
        // Suspends the step, so the menu has to carry it over to a later frame instead of
        // finishing it within the call to Load.
        co_await Engine::Delay(0.001);
        // Thrown after the first reading and before the second, so a cancelled step leaves exactly
        // one entry in seen.
        if (cancel) throw Engine::CancelledError("step cancelled");
        onProgress(to);
        // Read straight after onProgress with no frame between, so the menu must move the bar
        // within that call.
        seen->push_back(LoadingMenu::Instance()->progressFill->Value());
    }
};

} // namespace

TEST_F(LifeCycle, APauseThenAQuitSavesOnce) {
    // Leaves the loading state, in which neither a pause nor a quit saves.
    lifeCycle->SetState(State::Lobby);
    run.App().Pause();
    run.App().Quit();
    EXPECT_EQ(Saves(), 1);
}

TEST_F(LifeCycle, PauseResumeQuitSavesTwice) {
    lifeCycle->SetState(State::Lobby);
    run.App().Pause();
    // Coming back makes the next quit save again. Without this call the pause's save covers the
    // quit as well, and the count stays at 1.
    run.App().Resume();
    run.App().Quit();
    EXPECT_EQ(Saves(), 2);
}

TEST_F(LifeCycle, NothingIsSavedWhileLoading) {
    run.App().Pause();
    run.App().Quit();
    EXPECT_EQ(Saves(), 0);
}

TEST_F(LifeCycle, AFailingSaveStepIsLoggedAndTheLaterStepsStillRun) {
    // Only the save store is here: the wallet and the story variables are missing, so their steps fail.
    Testing::LogLines errors{Engine::LogLevel::Error};
    lifeCycle->SetState(State::Lobby);
    run.App().Pause();
    // The pass is logged and counted even though most of its steps fail.
    EXPECT_EQ(Saves(), 1);
    EXPECT_TRUE(run.App().GetPreferences().HasKey("offline_time")) << "the step after the failed ones ran";
    auto failed = std::count_if(errors.Lines().begin(), errors.Lines().end(), [](const std::string& line) {
        return line.starts_with("LifeCycle: saving ");
    });
    EXPECT_EQ(failed, 5) << "the wallet, three kinds of story variables and the analytics";
}

TEST(LifeCycleLaunch, ALaunchFromAnotherSceneStartsAgainFromTheLoadingScene) {
    Testing::DeviceClock clock;
    Testing::GameRun run{clock};
    auto& world = run.App().GetWorld();
    // This loading scene holds only an empty object, so nothing in it can move the game on before
    // the scenes are checked.
    world.RegisterScene("Loading Screen", [](Engine::Scene& scene) { scene.Root().AddChild("entry"); });
    world.RegisterScene("Main",
                        [](Engine::Scene& scene) { scene.Root().AddChild("managers").Add<GameLifeCycle>(); });
    world.LoadSceneNow("Main");
    for (int frame = 0; frame < 5; ++frame)
        run.App().Frame();
    // Asserted before the index below is used. A size of one also shows that the scene launched
    // from was unloaded.
    ASSERT_EQ(world.Scenes().size(), 1u);
    EXPECT_EQ(world.Scenes()[0]->Name(), "Loading Screen");
}

TEST(Singletons, ASecondOneIsOnlyReportedAndAMissingOneIsNullWithAWarningEachTime) {
    Testing::DeviceClock clock;
    Testing::GameRun run{clock};
    Testing::LogLines warnings{Engine::LogLevel::Warning};
    auto& world = run.App().GetWorld();
    world.RegisterScene("Two", [](Engine::Scene& scene) {
        scene.Root().AddChild("first").Add<TSVReader>();
        scene.Root().AddChild("second").Add<TSVReader>();
    });
    world.LoadSceneNow("Two");
    EXPECT_NE(std::ranges::find(warnings.Lines(), "instance is not null Verelta::TSVReader 2"),
              warnings.Lines().end());
    EXPECT_EQ(TSVReader::Instance(), world.FindFirst<TSVReader>()) << "the first one found stays";

    // Asked twice on purpose: the count of 2 below shows that the warning comes with each call and
    // not just the first.
    EXPECT_EQ(Localization::Instance(), nullptr);
    EXPECT_EQ(Localization::Instance(), nullptr);
    EXPECT_EQ(std::ranges::count(warnings.Lines(),
                                 "[SingletonComponent] Returning null instance for component of type "
                                 "Localization."),
              2);
    EXPECT_FALSE(Localization::Exists());
}

TEST(StartUpFailure, AFailedStepStopsTheStartUpAtANoticeThatNamesTheErrorAndQuits) {
    Testing::GameDrive game;
    // The localisation table is gone from the content, so the second step fails.
    auto localization = game.DataFolder().parent_path() / "content" / "Localization";
    // remove deletes a file, a link or an empty folder, and throws on a folder that has entries.
    // The empty folder made next keeps the path in place with no table in it.
    std::filesystem::remove(localization);
    std::filesystem::create_directory(localization);
    game.Run("launch");
    game.Run("wait 5");
    // The start-up stays in its loading state behind the notice, and accepting the notice then
    // ends the game.
    EXPECT_EQ(game.State()["state"], "Loading");
    EXPECT_TRUE(game.Shows("Ошибка при инициализации: Missing content"));
    game.Run("expect LoadingMenu/progressFill");
    game.Run("tap NotificationMenu/accept");
    EXPECT_FALSE(game.State()["running"].get<bool>());
}

TEST(LoadingMenuRun, RunsEachStepFromZeroAndHidesWhenAllHaveRun) {
    Engine::Testing::Stage stage;
    auto& screen = stage.Canvas().AddChild("loading");
    // The menu's fields are set by hand, as no scene does it here. Step reaches the bar through
    // LoadingMenu::Instance, so this menu has to be the one in the world.
    auto& menu = screen.Add<LoadingMenu>();
    menu.canvas = &screen.Add<Engine::Canvas>();
    menu.progressFill = &screen.AddChild("bar").Add<Engine::Slider>();
    stage.Frame();
    std::vector<float> seen;
    LoadingQueue queue{std::make_shared<Step>(0, 0.05f, &seen), std::make_shared<Step>(0.05f, 0.1f, &seen)};
    auto loading = menu.Load(queue, {});
    // Checked before any frame has run: Load must show the screen within the call itself.
    EXPECT_TRUE(menu.canvas->Enabled());
    stage.Frames(5);
    ASSERT_TRUE(loading.IsSucceeded());
    // Two readings a step, at its start and its end. The first goes from 0 to 0.05; the second
    // finds the bar back at 0, though it reports 0.05 as its start, and ends at 0.1.
    EXPECT_EQ(seen, (std::vector<float>{0, 0.05f, 0, 0.1f}));
    EXPECT_FALSE(menu.canvas->Enabled());

    // A step that ends as cancelled stops the run, which completes normally and leaves the screen up.
    Testing::LogLines info{Engine::LogLevel::Info};
    // Both runs write to the same vector, so the first run's four readings must go before the new
    // ones are counted.
    seen.clear();
    LoadingQueue cancelled{std::make_shared<Step>(0, 0.05f, &seen, true),
                           std::make_shared<Step>(0.05f, 0.1f, &seen)};
    auto stopped = menu.Load(cancelled, {});
    stage.Frames(5);
    EXPECT_TRUE(stopped.IsSucceeded());
    // The one reading is the cancelled step's first. The second step would have added its own, so
    // it never started.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(menu.canvas->Enabled());
    EXPECT_NE(std::find(info.Lines().begin(), info.Lines().end(), "Return due to step cancelled"),
              info.Lines().end());
}

TEST(DeviceLanguage, RussianSpeakingDevicesStartInRussianAndOthersInEnglish) {
    struct Case {
        const char* device;
        Settings::Language expected;
    } cases[] = {{"uk", Settings::Language::Russian},
                 {"be", Settings::Language::Russian},
                 {"ru", Settings::Language::Russian},
                 {"de", Settings::Language::English},
                 {"en", Settings::Language::English}};
    for (auto& c : cases) {
        // A new folder for each case, so the language stored by one case cannot decide the next.
        Engine::Testing::TempFolder folder;
        Engine::Host host{Engine::HostOptions{"Verelta test", {270, 480}, true, true, c.device}};
        Engine::Application app(host, {folder.Path(), folder.Path()});
        Settings::Initialize();
        EXPECT_EQ(Settings::CurrentLanguage(), c.expected) << c.device;
        // The device's language is also written down, so later starts find it as a stored choice.
        EXPECT_EQ(app.GetPreferences().GetInt("Language"), static_cast<int>(c.expected)) << c.device;
        app.Kill();
    }
}

TEST(DeviceLanguage, AStoredLanguageIsKeptAndOneTheGameHasNoneOfGivesWayToTheDevices) {
    struct Case {
        int stored;
        Settings::Language expected;
        int errors;
    } cases[] = {{static_cast<int>(Settings::Language::English), Settings::Language::English, 0},
                 {static_cast<int>(Settings::Language::Russian), Settings::Language::Russian, 0},
                 {11, Settings::Language::Russian, 1},
                 {-1, Settings::Language::Russian, 1}};
    for (auto& c : cases) {
        Engine::Testing::TempFolder folder;
        Engine::Host host{Engine::HostOptions{"Verelta test", {270, 480}, true, true, "ru"}};
        Engine::Application app(host, {folder.Path(), folder.Path()});
        // Stored before Initialize, which reads it. The error log is attached after this, so it
        // counts only what Initialize reports.
        app.GetPreferences().SetInt("Language", c.stored);
        Testing::LogLines errors{Engine::LogLevel::Error};
        Settings::Initialize();
        EXPECT_EQ(Settings::CurrentLanguage(), c.expected) << c.stored;
        // A value that was refused is replaced in the store too, so the next start does not meet
        // it again.
        EXPECT_EQ(app.GetPreferences().GetInt("Language"), static_cast<int>(c.expected)) << c.stored;
        EXPECT_EQ(static_cast<int>(errors.Lines().size()), c.errors) << c.stored;
        app.Kill();
    }
}
