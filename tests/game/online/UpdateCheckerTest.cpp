/*
 * Drives the update check in two ways: straight against an embedded update service, and through
 * the component's Initialize in a run whose host reports a given system. Both read the outcome
 * from the Info log lines caught while the check runs. The parameterised suite repeats the second
 * way for each system with the same service installed, so only the host's name changes the result.
 */
#include "game/online/UpdateChecker.h"
#include "game/GameRun.h"

#include "game/online/OnlineServices.h"

#include "services/updates/EmbeddedUpdates.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

std::vector<std::string> CheckLines(Services::UpdateSettings settings, bool offline = false) {
    Engine::Scheduler scheduler;
    Engine::Faults faults;
    faults.Set("network", offline);
    Services::EmbeddedUpdates updates(faults, settings);
    // Listens from before the check starts, so a line logged ahead of the first frame counts too.
    Testing::LogLines info(Engine::LogLevel::Info);
    auto check = UpdateChecker::CheckWith(updates);
    // The bound of ten frames makes a check that never completes fail below instead of hanging.
    for (int frame = 0; frame < 10 && !check.IsCompleted(); ++frame) {
        scheduler.BeginFrame(1.0 / 60);
        scheduler.RunDue();
    }
    EXPECT_TRUE(check.IsSucceeded());
    return info.Lines();
}

} // namespace

TEST(UpdateChecker, OnlyLogsWhatTheStoreSays) {
    EXPECT_EQ(CheckLines({true, 2, true}), std::vector<std::string>{"Update is available"});
    EXPECT_TRUE(CheckLines({true, 2, false}).empty()); // available, but not as an immediate update
    EXPECT_TRUE(CheckLines({false, 0, true}).empty());
    EXPECT_EQ(CheckLines({true, 2, true}, true), std::vector<std::string>{"there is no update for now"});
}

namespace {

/// A run whose host says which system it is, with the store's update service in its services.
struct Platform : ::testing::TestWithParam<const char*> {
    Testing::DeviceClock clock;
    Testing::GameRun run{clock, GetParam()};
    Engine::Faults faults;
    UpdateChecker* checker = nullptr;

    void SetUp() override {
        // The service offers an update that would be logged, so an empty log on another system
        // shows that it was not asked.
        OnlineServices::Current().updates =
            std::make_unique<Services::EmbeddedUpdates>(faults, Services::UpdateSettings{true, 2, true});
        auto& world = run.App().GetWorld();
        world.RegisterScene("Updates", [this](Engine::Scene& scene) {
            checker = &scene.Root().AddChild("updates").Add<UpdateChecker>();
        });
        world.LoadSceneNow("Updates");
    }
};

} // namespace

TEST_P(Platform, OnlyAndroidAsksTheStoresUpdateService) {
    bool android = std::string(GetParam()) == "Android";
    Testing::LogLines info(Engine::LogLevel::Info);
    auto initialize = checker->Initialize();
    // No frame has run yet, so off Android the task must already be complete on return.
    if (!android) EXPECT_TRUE(initialize.IsSucceeded()) << "finished at once";
    run.Finish(initialize);
    EXPECT_TRUE(initialize.IsSucceeded());
    EXPECT_EQ(checker->appUpdateManager != nullptr, android);
    EXPECT_EQ(info.Lines(),
              android ? std::vector<std::string>{"Update is available"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(UpdateChecker, Platform, ::testing::Values("Android", "Linux", "Windows"));
