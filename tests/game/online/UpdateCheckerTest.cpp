#include "game/online/UpdateChecker.h"
#include "game/GameRun.h"

#include "services/updates/EmbeddedUpdates.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

std::vector<std::string> CheckLines(Services::UpdateSettings settings, bool offline = false) {
    Engine::Scheduler scheduler;
    Engine::Faults faults;
    faults.Set("network", offline);
    Services::EmbeddedUpdates updates(faults, settings);
    Testing::LogLines info(Engine::LogLevel::Info);
    auto check = UpdateChecker::CheckWith(updates);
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

TEST(UpdateChecker, OffAPhoneItFinishesAtOnceWithoutTheService) {
    Engine::Testing::Stage stage;
    auto& checker = stage.Canvas().AddChild("updates").Add<UpdateChecker>();
    auto initialize = checker.Initialize();
    EXPECT_TRUE(initialize.IsSucceeded());
    EXPECT_EQ(checker.appUpdateManager, nullptr);
}
