/*
 * Changes Stars and Tickets in a running game and checks what each change leaves behind: the
 * displayed count, the profile, the sent events, the listeners' calls and the counts of the next
 * start. The first test takes one run through a chain of counts up to both limits of an int. The
 * other two kill the game and launch it again, with the network or cloud working, slow or failing.
 */
#include "game/economy/Wallet.h"
#include "game/Phone.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/lobby/Dialogs.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

struct WalletRun : Phones {
    // Dereferences the instance without a check, so call it after a launch.
    static Wallet& TheWallet() { return *Wallet::Instance(); }
};

} // namespace

TEST_F(WalletRun, AStarChangeIsSentWrittenAndHeardAndStopsAtTheLimits) {
    auto phone = MakePhone("phone");
    phone.Launch();
    phone.State(); // forget the events of the start
    auto& stars = TheWallet().Stars();
    std::vector<std::pair<int, int>> heard;
    int outOfStars = 0;
    auto updated = TheWallet().Subscribe(CurrencyType::Star,
                                         [&](int count, int delta) { heard.emplace_back(count, delta); });
    auto out = stars.OnOutOfStars.Connect([&] { ++outOfStars; });
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    struct Case {
        std::int64_t set;
        int count;
        const char* event; ///< null: none
        std::int64_t sent;
        bool outOfStars;
    };
    // The order matters: each case starts from the count the one before it left, the first from
    // 20. Setting 25 therefore sends 5, and setting Max + 10 from -3 stops at Max and sends Max +
    // 3, which no longer fits an int.
    const Case cases[] = {
        {25, 25, "stars_income", 5, false},
        {20, 20, "stars_outcome", -5, false},
        {20, 20, nullptr, 0, false},
        {0, 0, "stars_outcome", -20, true},
        {-3, -3, "stars_outcome", -3, false},
        {std::int64_t(Max) + 10, Max, "stars_income", std::int64_t(Max) + 3, false},
        {std::int64_t(Min) - 10, Min, "stars_outcome", std::int64_t(Min) - Max, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        heard.clear();
        outOfStars = 0;
        int before = stars.Count();
        stars.SetCount(c.set);
        phone.Do("wait 0.2");
        auto state = phone.State();
        EXPECT_EQ(state["stars"], c.count);
        EXPECT_EQ(state["profile"]["Stars"], c.count);
        // Setting the same count still calls the listener once, with a delta of 0, although no
        // event is sent. The assertion also guards the reads of heard[0] below.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, c.count);
        // Listeners get the delta as an int, so it is clamped where the event carries it whole:
        // from -3 to Max they hear Max, while the event says Max + 3.
        EXPECT_EQ(heard[0].second, Currency::Clamped(std::int64_t(c.count) - before));
        // The signal belongs to reaching exactly 0: the step from 20 to 0 raises it, the one from
        // 0 to -3 does not.
        EXPECT_EQ(outOfStars, c.outOfStars ? 1 : 0);
        if (!c.event) {
            EXPECT_TRUE(state["events"].empty());
            continue;
        }
        ASSERT_EQ(state["events"].size(), 1u);
        EXPECT_EQ(state["events"][0],
                  (nlohmann::json{{"name", c.event}, {"parameters", {{"count", c.sent}}}}));
    }
    stars.SetCount(20);
    stars.Add(std::numeric_limits<std::int64_t>::max() / 2);
    EXPECT_EQ(stars.Count(), Max) << "an addition never wraps either";
    EXPECT_THROW(TheWallet().GetCurrency(CurrencyType::None), Engine::PreconditionError);
}

TEST_F(WalletRun, AKillAtAnyFrameLosesNoChangeOfACount) {
    struct Case {
        const char* fault; ///< what starts failing during the run; null: nothing
        double latency;
    };
    const Case cases[] = {
        {nullptr, 0}, {nullptr, 2}, {"network", 0}, {"cloud-write", 0}, {"cloud-write", 1.5}};
    for (const auto& c : cases) {
        for (int frames : {0, 2, 40, 150}) {
            SCOPED_TRACE(fmt::format("{} with latency {}, killed {} frames after the last change",
                                     c.fault ? c.fault : "nothing failing", c.latency, frames));
            auto phone = FreshPhone("phone");
            phone.Launch();
            phone.Do(fmt::format("latency {}", c.latency));
            // This change gets half a second before the fault starts; the two below are made under
            // the fault. All must survive: 20 - 4 - 3 = 13 Stars.
            TheWallet().Stars().Add(-4);
            phone.Do("wait 0.5");
            if (c.fault) phone.Do(fmt::format("fault {} on", c.fault));
            TheWallet().Tickets().Add(-1);
            TheWallet().Stars().Add(-3);
            phone.driver.RunFrames(frames);
            phone.Do("kill");
            if (c.fault) phone.Do(fmt::format("fault {} off", c.fault));
            phone.Do("latency 0");
            auto state = phone.Launch();
            EXPECT_EQ(state["stars"], 13);
            EXPECT_EQ(state["tickets"], 2);
            phone.Do("wait 0.5");
            // The displayed counts could come from the device alone, so the profile is compared
            // too, after it had time to catch up.
            EXPECT_EQ(phone.State()["profile"], (nlohmann::json{{"Stars", 13}, {"Tickets", 2}}));
            EXPECT_FALSE(NotificationService::Instance()->menu->IsShown()) << "every count arrived";
        }
    }
}

TEST_F(WalletRun, AStartWithoutTheCloudShowsTheCountsOfTheDevicesLastChange) {
    auto phone = MakePhone("phone");
    phone.keepDailyReward = true;
    phone.Launch();
    phone.Do("tap DailyRewardUI/receiveButton");
    // Read from the game, because the reward just received has changed the count.
    int stars = phone.State()["stars"];
    TheWallet().Tickets().Add(-1);
    phone.Do("kill");
    phone.Do("fault cloud-dependencies on");
    auto state = phone.Launch();
    EXPECT_EQ(state["stars"], stars);
    EXPECT_EQ(state["tickets"], 2);
    phone.Do("expect-no DailyRewardUI/receiveButton");

    // A run without the cloud keeps its own changes on the device too.
    TheWallet().Stars().Add(-3);
    phone.Do("kill");
    EXPECT_EQ(phone.Launch()["stars"], stars - 3);
    phone.Do("kill");
    phone.Do("fault cloud-dependencies off");
    state = phone.Launch();
    // The 3 Stars spent in the run without the cloud are not carried over: the count is back to
    // what it was before that run.
    EXPECT_EQ(state["stars"], stars) << "a start with the cloud shows the cloud's counts";
    EXPECT_EQ(state["tickets"], 2);
}
