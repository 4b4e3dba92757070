/*
 * Records application callbacks in one shared list and compares the list with the exact order
 * expected for quitting, killing and pausing. The fixture builds an application on a host whose
 * clock moves only when a test advances it, with two components that log what they receive. The
 * remaining tests need no application: one takes the data folder's lock twice, the other raises
 * SIGTERM with and without a handler installed beforehand.
 */
#include "engine/host/Application.h"
#include "support/Stage.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Shared by the fixture's tests, so SetUp empties it before a scene is loaded.
std::vector<std::string> calls;

class Witness : public Component {
public:
    explicit Witness(std::string name, bool last = false) : name(std::move(name)), last(last) {}
    std::string name;
    bool last;

private:
    void Create() override {
        if (last) ReceiveApplicationEventsLast();
    }
    void OnApplicationFocus(bool focused) override { calls.push_back(name + (focused ? ".focus" : ".blur")); }
    void OnApplicationPause(bool paused) override { calls.push_back(name + (paused ? ".pause" : ".resume")); }
    void OnApplicationQuit() override { calls.push_back(name + ".quit"); }
    void OnDestroy() override { calls.push_back(name + ".destroy"); }
};

// The application is declared after the host and the folder it uses, so it is destroyed before
// them.
struct Run : ::testing::Test {
    Testing::TempFolder folder;
    Host host{HostOptions{"Verelta test", {270, 480}, true, true}};
    std::unique_ptr<Application> app;

    void SetUp() override {
        calls.clear();
        app = std::make_unique<Application>(host, Application::Options{folder.Path(), folder.Path()});
        // The late witness is added first on purpose: only its request to come last can put
        // "early" ahead of it in the callbacks.
        app->GetWorld().RegisterScene("Test", [](Scene& scene) {
            scene.Root().AddChild("late").Add<Witness>("late", true);
            scene.Root().AddChild("early").Add<Witness>("early");
        });
        app->GetWorld().LoadSceneNow("Test");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host.AdvanceClock(1.0 / 60);
            app->Frame();
        }
    }
};

} // namespace

TEST_F(Run, QuittingIsFocusLostThenPauseThenQuitBeforeAnythingIsDestroyed) {
    Frames(1);
    app->Quit();
    // Focus, pause and quit honour the request to come last, while destruction follows the order
    // in which the objects were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"early.blur", "late.blur", "early.pause", "late.pause",
                                               "early.quit", "late.quit", "late.destroy", "early.destroy"}));
    EXPECT_FALSE(app->Running());
}

TEST_F(Run, AKilledRunGetsNoCallbackAtAll) {
    app->Kill();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Run, LeavingLosesFocusFirstAndASuspensionCountsInUnscaledTimeOnly) {
    Frames(1);
    app->Pause();
    EXPECT_EQ(calls, (std::vector<std::string>{"early.blur", "late.blur", "early.pause", "late.pause"}));
    // Both times are read after the pause, so the differences below cover the suspension and one
    // frame.
    double unscaled = app->GetScheduler().Time(TimeKind::Unscaled);
    double active = app->GetScheduler().Time(TimeKind::Active);
    host.AdvanceClock(30);
    app->Frame(); // paused: only the clock moves
    EXPECT_EQ(app->GetScheduler().Time(TimeKind::Unscaled), unscaled);
    app->Resume();
    Frames(1);
    // Unscaled time takes in the 30 s away plus the frame, about 30.0167 s; active time gains only
    // the frame's 1/60 s.
    EXPECT_NEAR(app->GetScheduler().Time(TimeKind::Unscaled) - unscaled, 30 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(app->GetScheduler().Time(TimeKind::Active) - active, 1.0 / 60, 1e-6);
    EXPECT_LE(app->GetScheduler().DeltaTime(TimeKind::Scaled), Scheduler::MaxScaledDelta);
}

TEST(DataFolder, ASecondCopyIsRefused) {
    Testing::TempFolder folder;
    DataFolderLock first(folder.Path());
    EXPECT_THROW(DataFolderLock second(folder.Path()), Error);
}

namespace {
// Atomic because a signal handler changes it.
std::atomic<int> ownHandlerCalls{0};
}

TEST(HostSignals, AProgramsOwnHandlerIsKeptAndWithoutOneTheSignalClosesTheWindow) {
    // Installed before the host is built, since the host must find it already there.
    auto previous = std::signal(SIGTERM, [](int) { ++ownHandlerCalls; });
    {
        Host host{HostOptions{"Verelta test", {270, 480}, true, true}};
        std::raise(SIGTERM);
        EXPECT_EQ(ownHandlerCalls, 1);
        EXPECT_FALSE(Host::QuitSignalled());
    }
    std::signal(SIGTERM, SIG_DFL);
    {
        Host host{HostOptions{"Verelta test", {270, 480}, true, true}};
        // Under the default action this would end the process, so getting past it already shows
        // that the host took the signal over.
        std::raise(SIGTERM);
        EXPECT_TRUE(Host::QuitSignalled());
        auto events = host.PollEvents();
        EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                                [](const HostEvent& event) { return event.kind == HostEvent::Kind::Quit; }));
    }
    EXPECT_EQ(ownHandlerCalls, 1);
    std::signal(SIGTERM, previous);
}
