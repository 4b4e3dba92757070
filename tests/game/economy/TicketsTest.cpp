#include "game/economy/Tickets.h"
#include "game/Phone.h"
#include "game/core/SaveKeys.h"
#include "game/economy/Wallet.h"

#include "engine/storage/Preferences.h"
#include "engine/web/Web.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

/// Tickets every 60 s up to 5, from 2, unless a test says otherwise.
struct TicketsRun : Phones {
    TicketsRun() { UseWallet(60); }
    void UseWallet(int interval, nlohmann::json build = nlohmann::json::object()) {
        UseContent({{"WalletConfig",
                     {{"timeToAddTicketSec", interval},
                      {"thresholdToRegenerateTickets", 5},
                      {"initialTicketsCount", 2}}},
                    {"BuildSettings", std::move(build)}});
    }
    std::filesystem::path Data() const { return root.Path() / "phone"; }
    /// A new player's game, closed with an interval due that long ago and 200 s of it counted.
    void CloseWithADueTime(Phone& phone, int dueSecondsAgo) {
        phone.Launch();
        phone.Do("quit");
        Engine::Preferences preferences(Data());
        auto due = Engine::DateTime::Now() - Engine::TimeSpan::FromSeconds(dueSecondsAgo);
        preferences.SetString(SaveKeys::TicketsUpdateTime, due.ToInvariantString());
        preferences.SetInt(Tickets::SecondsCountedKey, 200);
    }

    static Tickets& TheTickets() { return Wallet::Instance()->Tickets(); }
    static int Count(Phone& phone) { return phone.State()["tickets"]; }
    /// The Tickets that the events say came in.
    static std::int64_t Income(const nlohmann::json& state) {
        std::int64_t income = 0;
        for (auto& event : state["events"])
            if (event["name"] == "tickets_income") income += event["parameters"]["count"].get<std::int64_t>();
        return income;
    }
};

} // namespace

TEST_F(TicketsRun, TicketsComeBackWhileTheGameRunsUpToTheThreshold) {
    auto phone = MakePhone("phone");
    // The interval starts with the wallet, a loading step or two before the lobby is up.
    EXPECT_EQ(phone.Launch()["tickets"], 2);
    phone.Do("wait 57");
    EXPECT_EQ(Count(phone), 2);
    phone.Do("wait 4");
    EXPECT_EQ(Count(phone), 3);
    phone.Do("wait 120");
    auto state = phone.State();
    EXPECT_EQ(state["tickets"], 5);
    EXPECT_EQ(Income(state), 2);
    EXPECT_FALSE(TheTickets().IsRegenerating()) << "none come at the threshold";
    phone.Do("wait 300");
    EXPECT_EQ(Count(phone), 5);
    // Spending one starts a full interval from then.
    TheTickets().Add(-1);
    phone.Do("wait 59");
    EXPECT_EQ(Count(phone), 4);
    phone.Do("wait 2");
    EXPECT_EQ(Count(phone), 5);
}

TEST_F(TicketsRun, AfterASuspensionEachWholeIntervalThatPassedIsPaidOnceUpToTheThreshold) {
    struct Case {
        double seconds;
        int after;     ///< Tickets at once after the suspension
        double nextIn; ///< seconds to the next one then; 0: none comes
    };
    const Case cases[] = {{30, 2, 30}, {90, 3, 60}, {150, 4, 30}, {3600, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto phone = FreshPhone("phone");
        phone.Launch();
        phone.State();
        phone.Do("pause");
        phone.Do(fmt::format("wait {}", c.seconds));
        phone.Do("resume");
        phone.Do("wait 0.1");
        auto state = phone.State();
        EXPECT_EQ(state["tickets"], c.after);
        EXPECT_EQ(Income(state), c.after - 2);
        if (c.nextIn == 0) {
            phone.Do("wait 120");
            EXPECT_EQ(Count(phone), 5);
            continue;
        }
        phone.Do(fmt::format("wait {}", c.nextIn - 1.5));
        EXPECT_EQ(Count(phone), c.after);
        phone.Do("wait 3");
        EXPECT_EQ(Count(phone), c.after + 1);
    }
}

TEST_F(TicketsRun, TheStartCatchesUpTheTicketsOfTheTimeTheGameWasClosed) {
    // Every 600 s up to 5, from 2, with 200 s of the interval counted at the last save.
    struct Case {
        int dueSecondsAgo;
        int atStart;
        double nextIn; ///< 0: none comes
    };
    const Case cases[] = {
        {1000, 5, 0},   // (1000 + 200) div 600 = 2 Tickets, and one for the interval that ran out
        {300, 3, 600},  // (300 + 200) div 600 = 0, one for the interval; a new one starts then
        {-100, 2, 100}, // the interval is still running: it goes on with the time it had left
    };
    UseWallet(600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dueSecondsAgo);
        auto phone = FreshPhone("phone");
        CloseWithADueTime(phone, c.dueSecondsAgo);
        EXPECT_EQ(phone.Launch()["tickets"], c.atStart);
        if (c.nextIn == 0) {
            EXPECT_FALSE(TheTickets().IsRegenerating());
            continue;
        }
        phone.Do(fmt::format("wait {}", c.nextIn - 2));
        EXPECT_EQ(Count(phone), c.atStart);
        phone.Do("wait 4");
        EXPECT_EQ(Count(phone), c.atStart + 1);
    }
}

TEST_F(TicketsRun, ATimeServiceThatAnswersWithAnErrorFallsBackToTheDeviceClock) {
    UseWallet(60, {{"timeService", "local:broken-time"}});
    auto phone = MakePhone("phone");
    // Each run of the game has a web of its own: the broken service is set up at every launch.
    auto launchWithABrokenService = [&phone] {
        phone.Do("launch");
        Engine::Application::Current().GetWeb().Handle("broken-time", [](const Engine::WebRequest&) {
            return Engine::WebResponse::Answer(500, "down");
        });
        return phone.Settle();
    };
    EXPECT_EQ(launchWithABrokenService()["tickets"], 2);
    phone.Do("wait 61");
    EXPECT_EQ(Count(phone), 3);
    phone.Do("quit");
    // Closed past the due time of the next Ticket: the catch-up pays it by the device clock.
    phone.Do("wait 90");
    EXPECT_EQ(launchWithABrokenService()["tickets"], 4) << "and the catch-up at the next start too";
}

TEST_F(TicketsRun, ATicketPaidJustBeforeTheGameEndsIsNotPaidAgainAtTheNextStart) {
    for (const char* end : {"kill", "quit"}) {
        SCOPED_TRACE(end);
        auto phone = FreshPhone("phone");
        EXPECT_EQ(phone.Launch()["tickets"], 2);
        // The next interval waits for the time service when the game ends.
        phone.Do("latency 3");
        while (Count(phone) == 2)
            phone.driver.RunFrames(1);
        phone.driver.RunFrames(2);
        phone.Do(end);
        phone.Do("latency 0");
        EXPECT_EQ(phone.Launch()["tickets"], 3);
        phone.Do("wait 50");
        EXPECT_EQ(Count(phone), 3);
        phone.Do("wait 15");
        EXPECT_EQ(Count(phone), 4) << "the next interval runs on";
    }
}

TEST_F(TicketsRun, ATicketSpentAtTheThresholdJustBeforeTheGameEndsDoesNotComeBackAtTheNextStart) {
    // The threshold is reached while the game runs, by the catch-up of a start after a long close, or
    // by Tickets bought during an interval that the game left before it ran out: a start at the
    // threshold then finds that interval's due time still stored.
    for (std::string_view way : {"while running", "by the catch-up", "by a purchase"}) {
        SCOPED_TRACE(way);
        auto phone = FreshPhone("phone");
        EXPECT_EQ(phone.Launch()["tickets"], 2);
        if (way == "by the catch-up") {
            phone.Do("quit");
            phone.Do("wait 1000");
            EXPECT_EQ(phone.Launch()["tickets"], 5);
        } else if (way == "by a purchase") {
            phone.Do("wait 10");
            TheTickets().Add(3);
            phone.Do("kill");
            EXPECT_EQ(phone.Launch()["tickets"], 5);
        } else {
            phone.Do("wait 200");
            EXPECT_EQ(Count(phone), 5);
        }
        phone.Do("wait 600");
        // The interval that the spending starts still waits for the time service when the game ends.
        phone.Do("latency 3");
        TheTickets().Add(-1);
        phone.driver.RunFrames(2);
        phone.Do("kill");
        phone.Do("latency 0");
        EXPECT_EQ(phone.Launch()["tickets"], 4);
        phone.Do("wait 50");
        EXPECT_EQ(Count(phone), 4);
        phone.Do("wait 15");
        EXPECT_EQ(Count(phone), 5) << "a fresh interval runs from the start";
    }
}

TEST_F(TicketsRun, ADiskThatRefusesEveryWriteStillStartsAndPaysTheClosedTimeAndTheRunningOne) {
    UseWallet(600);
    struct Case {
        int dueSecondsAgo;
        int atStart;
    };
    // The catch-up to the threshold drops the stored due time; short of it an interval runs on.
    for (const Case& c : {Case{1000, 5}, Case{300, 3}}) {
        SCOPED_TRACE(c.dueSecondsAgo);
        auto phone = FreshPhone("phone");
        CloseWithADueTime(phone, c.dueSecondsAgo);
        phone.Do("fault disk-write on");
        auto state = phone.Launch();
        EXPECT_EQ(state["state"], "Lobby");
        EXPECT_EQ(state["tickets"], c.atStart);
        if (c.atStart < 5) {
            phone.Do("wait 602");
            EXPECT_EQ(Count(phone), c.atStart + 1) << "the interval that the disk could not store";
        }
        phone.Do("fault disk-write off");
    }
}
