#pragma once

// What the game's tests share: a device clock, the lines logged, and a run of the engine whose
// frames the test drives.

#include "support/Stage.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Verelta::Testing {

/// The device's clock and zone, standing wherever the test puts them.
struct DeviceClock final : Engine::Clock {
    Engine::DateTime now = Engine::DateTime(2026, 3, 1, 7, 0, 0, Engine::DateTimeKind::Utc);
    Engine::TimeZone zone = Engine::TimeZone::Utc();

    Engine::DateTime UtcNow() const override { return now; }
    Engine::TimeZone Zone() const override { return zone; }
    void Advance(double seconds) { now += Engine::TimeSpan::FromSeconds(seconds); }
};

/// The lines logged at one level while it lives.
class LogLines {
public:
    explicit LogLines(Engine::LogLevel level)
        : id(Engine::Log::AddListener([this, level](Engine::LogLevel at, std::string_view text) {
              if (at == level) lines.emplace_back(text);
          })) {}
    ~LogLines() { Engine::Log::RemoveListener(id); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
    int id;
};

/// A run on an offscreen host, its data in a temporary folder and its device clock in the test's
/// hands. The test moves the frames itself.
class GameRun {
public:
    /// `platform`: the operating system the host says it is, as SDL names it; empty: this one.
    explicit GameRun(const DeviceClock& clock, std::string platform = {})
        : scope(clock),
          host(Engine::HostOptions{"Verelta test", {270, 480}, true, true, {}, std::move(platform)}) {
        Launch();
    }

    Engine::Application& App() { return *app; }
    void Launch() {
        app.reset();
        app = std::make_unique<Engine::Application>(
            host, Engine::Application::Options{folder.Path(), folder.Path()});
    }

    /// One frame of `seconds` of real time, waiting up to `networkWait` seconds for the network.
    void Frame(double seconds, double networkWait = 0) {
        auto& scheduler = app->GetScheduler();
        scheduler.BeginFrame(seconds);
        app->GetWeb().Poll(networkWait);
        scheduler.RunDue();
    }

    /// Frames that move no clock until the task ends; a loopback server answers within them.
    template <typename T>
    void Finish(const Engine::Task<T>& task) {
        for (int frame = 0; frame < 500 && !task.IsCompleted(); ++frame)
            Frame(0, 0.02);
        EXPECT_TRUE(task.IsCompleted()) << "the task did not end";
    }
    /// The result of the task once it has finished; raises its error.
    template <typename T>
    T Await(const Engine::Task<T>& task) {
        Finish(task);
        return task.Result();
    }

private:
    Engine::ClockScope scope;
    Engine::Testing::TempFolder folder;
    Engine::Host host;
    std::unique_ptr<Engine::Application> app;
};

} // namespace Verelta::Testing
