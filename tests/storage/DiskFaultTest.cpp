// A disk that fails at the Nth write of a save, for every N of it: the save is given up, the run
// ends without another word, and the next start reaches the lobby with the old Stars or the new.

#include "game/Phone.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/startup/GameLifeCycle.h"

#include "engine/storage/Disk.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

int StarCount() { return Wallet::Instance()->Stars().Count(); }

class FailingWrite : public ::testing::TestWithParam<bool> {};

TEST_P(FailingWrite, EveryStepOfASaveThatFailsLeavesTheOldStarsOrTheNewForTheNextStart) {
    bool deviceOnly = GetParam();
    Engine::Testing::TempFolder folder;
    Testing::Phone phone(folder.Path() / "data", folder.Path() / "cloud.sqlite", VERELTA_CONTENT_DIR);
    if (deviceOnly) phone.Do("fault cloud-dependencies on");
    phone.Launch();
    int failures = 0;
    for (int steps = 0;; ++steps) {
        ASSERT_LT(steps, 500) << "a save that never completes";
        SCOPED_TRACE(fmt::format("the disk fails after {} steps", steps));
        int old = StarCount();
        auto& disk = *Engine::Application::Current().GetDisk();
        disk.FailAfterSteps(steps);
        Wallet::Instance()->Stars().Add(1);
        GameLifeCycle::Instance()->Save();
        phone.driver.RunFrames(3);
        bool failed = disk.WriteFault();
        disk.SetWriteFault(false);
        phone.State(); // the errors of this save are not the next start's
        phone.Do("kill");
        auto state = phone.Launch();
        ASSERT_EQ(state["state"], "Lobby");
        int now = state["stars"].get<int>();
        EXPECT_TRUE(now == old || now == old + 1) << "old " << old << ", now " << now;
        if (!failed) {
            EXPECT_EQ(now, old + 1) << "a save that completed";
            break;
        }
        ++failures;
    }
    // A save is a number of steps: the notes, the save files with their backups, the folder syncs.
    EXPECT_GT(failures, 5);
    std::printf("the save failed at each of its first %d steps\n", failures);
}

INSTANTIATE_TEST_SUITE_P(Storage, FailingWrite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnTheDeviceOnly" : "WithTheCloud"; });

} // namespace
