#pragma once

#include "app/Launch.h"
#include "engine/base/DateTime.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Story {
class TextPrinter;
}

namespace Verelta::Drive {

struct Options {
    Folders folders;
    std::string now;      ///< the simulated clock's start, ISO 8601 (empty: the real time)
    std::string language; ///< the device's language (empty: the system's)
    glm::ivec2 size{540, 960};
    /// Frames on the host's own clock, paced at the game's frame rate and all drawn, as a player's
    /// window runs them: for wall-time figures. Otherwise time is simulated and frames go undrawn.
    bool realTime = false;
};

/// Plays the real game without a window, on a simulated clock, one command at a time.
class Driver {
public:
    explicit Driver(Options options);
    ~Driver();

    /// Runs one command line and answers it as a JSON object with "ok".
    nlohmann::json Execute(const std::string& line);
    /// Frames of the simulated clock, as `wait` runs them.
    void RunFrames(int count);

    /// The text of the story's visible printer; null when none shows.
    nlohmann::json Line() const;
    /// Seconds the run's clock has moved, simulated or not.
    double Seconds() const { return host.Seconds(); }
    /// Frames the run has drawn.
    std::int64_t DrawnFrames() const { return run ? run->DrawnFrames() : 0; }

    static constexpr double FrameSeconds = 1.0 / 60;

private:
    nlohmann::json Launch();
    nlohmann::json Wait(double seconds);
    nlohmann::json Until(const std::string& target);
    nlohmann::json Tap(const std::string& target);
    /// Two presses and releases at its centre within one frame, as a finger that bounces.
    nlohmann::json DoubleTap(const std::string& target);
    /// The object a tap on `target` would reach, or why none; `count` presses and releases.
    nlohmann::json Press(const std::string& target, int count);
    /// Taps the visible text printer, as a finger on the story's text.
    nlohmann::json Advance();
    nlohmann::json Swipe(const std::string& target, const std::string& direction);
    /// What the game shows and holds now; among it `choices`, each choice on screen with its script
    /// `id`, its `label` and the `price` in Stars that a tap on it costs now (0 once it was paid for).
    nlohmann::json State();
    /// The story variables by name, as a script reads them.
    nlohmann::json Variables() const;
    /// The selected story, its current chapter, whether a chapter is live, whether the story has a
    /// slot to resume and whether its script waits on a line of text; null before the lobby.
    nlohmann::json Story() const;
    /// The story's printer that shows on top, or null.
    Story::TextPrinter* ShowingPrinter() const;

    void EndRun(bool kill);
    Engine::Application& Run();

    /// The object a target names, or null; the first a finger can reach among several.
    Engine::Object* Resolve(const std::string& target) const;
    bool Visible(const Engine::Object& object) const;
    /// Whether a tap at the object's centre would press it: a control enabled and interactable, or
    /// an object with a live click handler, visible, and not covered.
    bool Tappable(const Engine::Object& object) const;

    /// The device's clock: the start time moved on by the simulated seconds.
    class SimulatedClock final : public Engine::Clock {
    public:
        SimulatedClock(Engine::DateTime start, const Engine::Host& host) : start(start), host(host) {}
        Engine::DateTime UtcNow() const override;
        /// Sets the device's clock forward or back, as its owner may, without time passing.
        void Jump(double seconds) { jumped += seconds; }

    private:
        Engine::DateTime start;
        double jumped = 0;
        const Engine::Host& host;
    };

    Options options;
    Engine::Host host;
    SimulatedClock clock;
    Engine::ClockScope clockScope{clock};
    std::shared_ptr<Engine::Faults> faults = std::make_shared<Engine::Faults>();
    std::vector<std::string> links;
    std::unique_ptr<Engine::DataFolderLock> lock;
    std::unique_ptr<Engine::Application> run;
    std::vector<std::string> errors;
    /// The analytics events of the run since the last state.
    nlohmann::json events;
    Engine::ScopedConnection eventsLogged;
    int logListener = 0;
};

/// Splits a command line into words; a word in double quotes keeps its blanks and its quotes.
std::vector<std::string> SplitCommand(const std::string& line);

} // namespace Verelta::Drive
