/*
 * Checks the probe that tells whether the device is online, against a local HTTP server, a port
 * that refuses connections and services registered inside the game. Each test sets the shared
 * probe address, starts the check as a task and drives the game's frames until it ends. Failures
 * of every kind tried here give false and not an exception; the log lines tell a cancelled caller
 * from a probe that ran out of time.
 */
#include "game/core/Utilities.h"
#include "game/core/NetworkSettings.h"

#include "game/GameRun.h"
#include "support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Testing;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

class ConnectivityProbe : public testing::Test {
protected:
    Engine::Task<bool> Probe(const std::string& address, Engine::CancellationToken cancellation = {}) {
        // The check takes no address of its own but reads this shared setting, so it must be set
        // before the call.
        NetworkSettings::Current().probeAddress = address;
        return Utilities::CheckInternetConnection(std::move(cancellation));
    }
    /// Frames of a quarter of a second until the task ends; how many it took.
    int QuarterSecondsUntilDone(const Engine::Task<bool>& task) {
        // The bound of 100 frames, 25 s of game time, keeps a task that never ends from hanging
        // the test.
        int frames = 0;
        for (; frames < 100 && !task.IsCompleted(); ++frames)
            run.Frame(0.25);
        return frames;
    }

    // Declared before the run that is built from it, and so also destroyed after it.
    DeviceClock clock;
    GameRun run{clock};
    Engine::Testing::LoopbackServer server{[](httplib::Server& routes) {
        routes.Get("/answer", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        routes.Get("/fail",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        // Announces 100 bytes, sends two and breaks off, so the request fails in its body although
        // the reply had begun.
        routes.Get("/rubbish", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100, "text/plain",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              sink.write("xx", 2);
                                              return false;
                                          });
        });
    }};
};

} // namespace

TEST_F(ConnectivityProbe, IsTrueOnlyForASuccessAndQuietAboutAFailedRequest) {
    Engine::Testing::RefusingPort refusing;
    RegisterLocalServices(run.App().GetWeb());
    struct Case {
        std::string address;
        bool online;
    };
    const Case cases[] = {
        {server.Url("/answer"), true}, {server.Url("/fail"), false}, {server.Url("/rubbish"), false},
        {refusing.Url(), false},       {"local:probe", true},        {"local:nobody", false},
    };
    LogLines info(Engine::LogLevel::Info);
    for (const auto& [address, online] : cases)
        EXPECT_EQ(run.Await(Probe(address)), online) << address;
    // With the network fault set, the two addresses that gave true above must give false, the
    // in-game service included.
    run.App().GetFaults().Set("network", true);
    EXPECT_FALSE(run.Await(Probe("local:probe")));
    EXPECT_FALSE(run.Await(Probe(server.Url("/answer"))));
    EXPECT_TRUE(info.Lines().empty());
}

TEST_F(ConnectivityProbe, ACancelledCallerGetsFalseAtOnce) {
    Engine::CancellationSource caller;
    // Cancelled before the probe starts, so no frame is run: the task must be complete on return
    // and no request may reach the server.
    caller.Cancel();
    LogLines info(Engine::LogLevel::Info);
    auto online = Probe(server.Url("/answer"), caller.Token());
    ASSERT_TRUE(online.IsCompleted());
    EXPECT_FALSE(online.Result());
    EXPECT_THAT(info.Lines(),
                ElementsAre(StartsWith("catched network error: "), "Cancel internet connection."));
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(ConnectivityProbe, GivesUpOnASiteThatDoesNotAnswerAfterFiveSecondsAndLeavesTheCallerAlone) {
    Engine::CancellationSource caller;
    LogLines info(Engine::LogLevel::Info);
    auto online = Probe(server.Url("/hang"), caller.Token());
    // Twenty frames of 0.25 s are the five seconds of the limit.
    EXPECT_EQ(QuarterSecondsUntilDone(online), 20);
    EXPECT_FALSE(online.Result());
    EXPECT_THAT(info.Lines(),
                ElementsAre(StartsWith("catched network error: "), "Timeout internet connection."));
    // The time limit must end only the probe. If it cancelled through the caller's source, other
    // work holding the same token would stop too.
    EXPECT_FALSE(caller.IsCancelled());
}

TEST_F(ConnectivityProbe, ACallerThatCancelsMidwayEndsTheRequest) {
    Engine::CancellationSource caller;
    LogLines info(Engine::LogLevel::Info);
    auto online = Probe(server.Url("/hang"), caller.Token());
    // One second is well short of the five-second limit, so the ending below can come only from
    // the caller.
    run.Frame(1);
    caller.Cancel();
    // No frame runs after Cancel: the task ends within that call.
    ASSERT_TRUE(online.IsCompleted());
    EXPECT_FALSE(online.Result());
    EXPECT_THAT(info.Lines(),
                ElementsAre(StartsWith("catched network error: "), "Cancel internet connection."));
}
