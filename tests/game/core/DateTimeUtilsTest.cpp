/*
 * Runs the time helpers against a loopback web service, with a device clock that the tests set by
 * hand. The service answers with the device's time plus a lead, so a result shows which of the two
 * clocks it came from. Device time and real time move separately, and the server's count of hits
 * tells a reused reply from a new request. The later tests cover saved stamps: their kind, their
 * zone, broken texts and the seconds counted from them.
 */
#include "game/core/DateTimeUtils.h"
#include "game/core/NetworkSettings.h"
#include "game/core/SaveKeys.h"

#include "game/GameRun.h"
#include "support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>

using namespace Verelta;
using namespace Verelta::Testing;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Engine::TimeZone;
using testing::HasSubstr;

namespace {

class NetworkClock : public testing::Test {
protected:
    NetworkClock() {
        // A fixed zone other than UTC makes a forgotten conversion show as a three-hour
        // difference, whatever zone the machine is in.
        clock.zone = TimeZone::Fixed(TimeSpan::FromHours(3));
        UseService("/time");
    }

    /// The world-time service's clock runs `seconds` ahead of the device's from now on.
    void ServiceAhead(double seconds) {
        // The /time handler reads the lead on the server's side while a test may be changing it,
        // hence the lock.
        std::scoped_lock lock(mutex);
        serviceLead = TimeSpan::FromSeconds(seconds);
    }
    /// What the service answers now, in the device's zone.
    DateTime ServiceTime() {
        std::scoped_lock lock(mutex);
        return (clock.now + serviceLead).ToLocalTime(clock.zone);
    }
    void UseService(std::string_view path) {
        NetworkSettings::Current().timeServiceAddress = server.Url(path);
    }
    DateTime NetworkTime() { return run.Await(DateTimeUtils::GetNetworkTime()); }
    Engine::Preferences& Preferences() { return run.App().GetPreferences(); }

    DeviceClock clock;
    GameRun run{clock};
    std::mutex mutex;
    TimeSpan serviceLead;
    // Declared last, so it is built after the members its handlers use and destroyed before them.
    Engine::Testing::LoopbackServer server{[this](httplib::Server& routes) {
        auto reply = [](std::string body) {
            // The body is captured by copy, because the handler runs long after reply has
            // returned.
            return [body](const httplib::Request&, httplib::Response& response) {
                response.set_content(body, "application/json");
            };
        };
        routes.Get("/time", [this](const httplib::Request&, httplib::Response& response) {
            std::scoped_lock lock(mutex);
            auto now = (clock.now + serviceLead).ToIsoString();
            response.set_content(R"({"abbreviation": "UTC", "datetime": ")" + now + "\"}",
                                 "application/json");
        });
        // This route and the ones below are reached but give no usable time. /list is valid JSON
        // but no object, and /nozone has a date without an offset, which fixes no instant.
        routes.Get("/fail",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
        routes.Get("/text", reply("<html>the time is now</html>"));
        routes.Get("/nodate", reply(R"({"unixtime": 1772348400})"));
        routes.Get("/list", reply(R"(["2026-03-01T07:00:00Z"])"));
        routes.Get("/badtime", reply(R"({"datetime": "yesterday"})"));
        routes.Get("/nozone", reply(R"({"datetime": "2026-03-01T07:00:00"})"));
    }};
};

} // namespace

TEST_F(NetworkClock, ReusesAReplyOnlyWhileTheDeviceClockAndRealTimeHaveMovedOnAtMost10Seconds) {
    struct Case {
        const char* what;
        double serviceAhead;
        double deviceLater;
        double realLater;
        int requests;
    };
    // A lead of 300 s does not stop the reuse of a reply, but a lead of -60 s costs a second
    // request even with no time passed. The last case moves the device clock 11 s while only 1 s
    // really passes, so the device clock alone must be enough to make a reply stale.
    const Case cases[] = {
        {"clocks agree, 3 s later", 0, 3, 3, 1},
        {"device clock 5 minutes behind, 3 s later", 300, 3, 3, 1},
        {"device clock 5 minutes behind, 11 s later", 300, 11, 11, 2},
        {"device clock a minute ahead", -60, 0, 0, 2},
        {"device clock set 11 s on within 1 s", 0, 11, 1, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        run.Launch();
        UseService("/time");
        // The server counts over the whole loop, so each case measures from its own start.
        int before = server.Hits();
        ServiceAhead(each.serviceAhead);
        auto first = NetworkTime();
        EXPECT_EQ(first, ServiceTime());
        EXPECT_EQ(first.Kind(), DateTimeKind::Local);

        // Advance moves the device clock and Frame passes real time; neither does the other's
        // work.
        clock.Advance(each.deviceLater);
        run.Frame(each.realLater);
        auto second = NetworkTime();
        EXPECT_EQ(server.Hits() - before, each.requests);
        // A reused reply comes back as it was and is not moved on: 3 s later the result still
        // equals the first one.
        EXPECT_EQ(second, each.requests == 1 ? first : ServiceTime());
    }
}

TEST_F(NetworkClock, ANewRunAsksAgain) {
    NetworkTime();
    // No time passes here, so without the new launch the second call would reuse the reply and the
    // count would stay at 1.
    run.Launch();
    UseService("/time");
    NetworkTime();
    EXPECT_EQ(server.Hits(), 2);
}

TEST_F(NetworkClock, AnUnreachableServiceGivesTheDeviceTimeAndIsAskedAgainNextTime) {
    Engine::Testing::RefusingPort refusing;
    NetworkSettings::Current().timeServiceAddress = refusing.Url();
    // The lead makes the service's time differ from the device's, so the fallback cannot be
    // mistaken for a real answer.
    ServiceAhead(120);
    LogLines info(Engine::LogLevel::Info);
    auto time = NetworkTime();
    EXPECT_EQ(time, DateTime::Now());
    ASSERT_EQ(info.Lines().size(), 1u);
    EXPECT_THAT(info.Lines()[0], testing::StartsWith("Error loading time: " + refusing.Url()));

    UseService("/time");
    EXPECT_EQ(NetworkTime(), ServiceTime());
    // The refused attempt never reached this server. The single hit shows that the fallback was
    // not kept as a reply.
    EXPECT_EQ(server.Hits(), 1);
}

// Unlike an unreachable service, one that answers without a usable time fails the task instead of
// falling back to the device's clock.
TEST_F(NetworkClock, AReplyWithoutATimeFailsTheCallerAndIsNotKept) {
    for (const char* path : {"/fail", "/text", "/nodate", "/list", "/badtime", "/nozone"}) {
        SCOPED_TRACE(path);
        UseService(path);
        auto task = DateTimeUtils::GetNetworkTime();
        // Finish runs the task to its end without raising its fault here, so the state can be
        // checked first.
        run.Finish(task);
        ASSERT_TRUE(task.IsFaulted());
        try {
            (void)task.Result();
        } catch (const Engine::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(server.Url(path)));
        }
    }
    UseService("/time");
    EXPECT_EQ(NetworkTime(), ServiceTime());
    // Six bad replies and one good one: none was asked for twice, and none was reused for the next
    // path.
    EXPECT_EQ(server.Hits(), 7);
}

TEST_F(NetworkClock, TheGameOwnTimeServiceAnswersWithTheDeviceClockUnlessItsFaultIsOn) {
    RegisterLocalServices(run.App().GetWeb());
    // Default settings replace the loopback address that the fixture has set, so the request goes
    // to the service registered just above.
    NetworkSettings::Current() = NetworkSettings{};
    clock.now += TimeSpan::FromMilliseconds(123.4567);
    LogLines info(Engine::LogLevel::Info);
    // With the fault on, the service counts as unreachable: the caller gets the device's time and
    // one info line, not an exception.
    run.App().GetFaults().Set("time-service", true);
    EXPECT_EQ(NetworkTime(), DateTime::Now());
    ASSERT_EQ(info.Lines().size(), 1u);
    EXPECT_THAT(info.Lines()[0], HasSubstr("time-service fault"));

    run.App().GetFaults().Set("time-service", false);
    clock.Advance(30);
    auto time = NetworkTime();
    EXPECT_EQ(time, DateTime::Now());
    EXPECT_EQ(time.Kind(), DateTimeKind::Local);
    clock.Advance(5);
    EXPECT_EQ(NetworkTime(), time) << "a reply is reused";
}

TEST_F(NetworkClock, AStampDenotesTheSameInstantAfterTheDeviceChangesItsZone) {
    DateTimeUtils::SaveTime("stamp");
    // The stamp of a local time is saved as a negative number.
    EXPECT_EQ(Preferences().GetString("stamp").front(), '-');
    // The zone moves from +3 to -5 hours, so the same instant must read eight hours earlier: noon
    // becomes 04:00.
    clock.zone = TimeZone::Fixed(TimeSpan::FromHours(-5));
    auto read = DateTimeUtils::GetLoadTime("stamp");
    EXPECT_EQ(read.Kind(), DateTimeKind::Local);
    EXPECT_EQ(read, clock.now.ToLocalTime(clock.zone));

    // A UTC time, one of no stated kind and the zero date must each keep both value and kind.
    for (auto time :
         {DateTime(2025, 3, 7, 14, 5, 9, DateTimeKind::Utc), DateTime(2025, 3, 7, 14, 5, 9), DateTime()}) {
        DateTimeUtils::SaveTime("stamp", time);
        auto back = DateTimeUtils::GetLoadTime("stamp");
        EXPECT_EQ(back, time);
        EXPECT_EQ(back.Kind(), time.Kind());
    }
    // The span is subtracted, so -90 minutes moves the stamp forward. The loop's last value, the
    // zero date, is still stored and becomes 01:30 of the same day.
    DateTimeUtils::SkipTime("stamp", TimeSpan::FromMinutes(-90));
    EXPECT_EQ(DateTimeUtils::GetLoadTime("stamp"), DateTime(1, 1, 1, 1, 30, 0));
}

TEST_F(NetworkClock, AnAbsentStampIsTheZeroDateOrNowAndABrokenOneRaises) {
    EXPECT_EQ(DateTimeUtils::GetLoadTime("absent"), DateTime());
    EXPECT_EQ(DateTimeUtils::GetLoadTime("absent", true), DateTime::Now());
    // The "or now" flag helps only when the key is absent. A stored text that is no stamp raises
    // even so, be it empty, with stray characters, a whole number that is no valid stamp, or too
    // large for 64 bits.
    for (const char* text : {"", "abc", "12x", " 5", "-1", "4611686018427387903", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        Preferences().SetString("stamp", text);
        EXPECT_THROW(DateTimeUtils::GetLoadTime("stamp", true), Engine::Error);
    }
}

TEST_F(NetworkClock, ASavedDateIsReadWithTheKindItsTextStates) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // The slashed form puts the month first and states no zone. 14:05:09+01:00 is 13:05:09 UTC,
    // which the device's +3 zone reads as 16:05:09 local time.
    const Case cases[] = {
        {"03/07/2025 14:05:09", DateTime(2025, 3, 7, 14, 5, 9)},
        {"2025-03-07T14:05:09Z", DateTime(2025, 3, 7, 14, 5, 9, DateTimeKind::Utc)},
        {"2025-03-07T14:05:09+01:00", DateTime(2025, 3, 7, 16, 5, 9, DateTimeKind::Local)},
        {"no date", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Preferences().SetString("TicketsUpdateTime", text);
        LogLines errors(Engine::LogLevel::Error);
        auto read = DateTimeUtils::TryGetSavedDate("TicketsUpdateTime");
        // Stops the test here on a mismatch, since the lines below dereference the result.
        ASSERT_EQ(read.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*read, *expected);
            EXPECT_EQ(read->Kind(), expected->Kind());
            EXPECT_TRUE(errors.Lines().empty());
        } else {
            EXPECT_EQ(errors.Lines(),
                      std::vector<std::string>{"Cannot parse saved time TicketsUpdateTime. Value: no date"});
        }
    }
    // An absent date is an ordinary state and logs nothing; only an unreadable one is an error.
    LogLines errors(Engine::LogLevel::Error);
    EXPECT_EQ(DateTimeUtils::TryGetSavedDate("absent"), std::nullopt);
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(NetworkClock, OfflineSecondsRunFromTheStampToTheDeviceOrTheNetworkClock) {
    ServiceAhead(90.7);
    // The fraction is dropped: 90.7 s between device and service count as 90.
    EXPECT_EQ(run.Await(DateTimeUtils::GetOfflineInternetSec()), 90) << "no stamp: the device time";
    EXPECT_EQ(DateTimeUtils::GetOfflineSec(), 0);

    DateTimeUtils::SaveOfflineTime();
    EXPECT_EQ(DateTimeUtils::GetLoadTime(SaveKeys::OfflineTime), DateTime::Now());
    clock.Advance(125.5);
    EXPECT_EQ(DateTimeUtils::GetOfflineSec(), 125);
    run.Frame(11); // the reply of before is stale
    // 125.5 s since the stamp plus the lead of 90.7 s make 216.2, given as 216.
    EXPECT_EQ(run.Await(DateTimeUtils::GetOfflineInternetSec()), 216);

    clock.Advance(20);
    ServiceAhead(-200.5);
    run.Frame(11);
    // The device is now 145.5 s past the stamp and the service 200.5 s behind the device, which
    // makes -55. A negative result is passed on, not raised to zero.
    EXPECT_EQ(run.Await(DateTimeUtils::GetOfflineInternetSec()), -55);

    // A gap this long must raise rather than give a count; a signed 32-bit number of seconds is
    // full after about 68 years.
    DateTimeUtils::SaveTime(SaveKeys::OfflineTime, DateTime(1900, 1, 1, DateTimeKind::Local));
    EXPECT_THROW(DateTimeUtils::GetOfflineSec(), Engine::PreconditionError);
}

TEST_F(NetworkClock, TheNetworkTimeIsStoredOnceItComes) {
    ServiceAhead(60);
    DateTimeUtils::SaveNetworkTime("network");
    // The call hands back nothing to wait for, so frames run until the key appears. The limit
    // turns a reply that never comes into a failed comparison instead of a hang.
    for (int frame = 0; frame < 500 && !Preferences().HasKey("network"); ++frame)
        run.Frame(0, 0.02);
    EXPECT_EQ(DateTimeUtils::GetLoadTime("network"), ServiceTime());
}
