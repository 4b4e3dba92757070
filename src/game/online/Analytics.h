#pragma once

#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"

#include "services/cloud/Cloud.h"

#include <optional>
#include <string>
#include <vector>

namespace Verelta::Analytics {

/// Seconds counted while measuring, in real time while the app runs: pauses of the game's time
/// scale do not stop it, and the time the app spends in the background is not counted. Made with
/// a preferences key, it starts from the seconds kept there and can keep them again.
class Stopwatch {
public:
    explicit Stopwatch(std::string saveKey);
    explicit Stopwatch(float startValue) : elapsed(startValue) {}

    void Start() { doMeasure = true; }
    /// Stops measuring and forgets the kept seconds (the counted ones stay).
    void Stop();
    void Reset() { elapsed = 0; }
    void Restart();
    void Save() const;
    /// Counts one frame's real time while measuring, less any time the app was suspended in it.
    void Update();

    bool IsMeasuring() const { return doMeasure; }
    float Elapsed() const { return elapsed; }
    /// Whole minutes plus the seconds left over as hundredths: 125 s gives 2.05.
    double GetFormatMS() const;

private:
    bool doMeasure = true;
    float elapsed = 0;
    std::string saveKey;
};

/// Sends the game's analytics events, and measures the time spent reading stories.
class AnalyticsFramework final : public AutoCleanupSingleton<AnalyticsFramework> {
public:
    void TrackClickedPlay();
    void TrackChapterFinished();
    void TrackStarsIncome(std::int64_t count) { TrackCount("stars_income", count); }
    void TrackStarsOutcome(std::int64_t count) { TrackCount("stars_outcome", count); }
    void TrackTicketsIncome(std::int64_t count) { TrackCount("tickets_income", count); }
    void TrackTicketsOutcome(std::int64_t count) { TrackCount("tickets_outcome", count); }
    /// Sent whatever the analytics setting says.
    void TrackCheatMenuOpened();
    void WardrobeOpened(WardOpenSource openSource);
    void WardrobeClosed(WardOpenSource closeSource);
    void ExitedToMenu();
    /// Keeps the reading seconds, whatever the analytics setting says.
    void Save();

    /// Absent until the first Play of the run.
    const std::optional<Stopwatch>& ChapterReadingStopwatch() const { return chapterReadingStopwatch; }

private:
    void Update() override;

    static bool Enabled();
    void TrackCount(const char* event, std::int64_t count);
    void Send(std::string event, std::vector<Services::AnalyticsParameter> parameters = {});

    std::optional<Stopwatch> chapterReadingStopwatch;
};

// The short way in, for the story page and the currencies.
void ClickedPlay();
void TrackChapterFinished();
void TrackStarsIncome(std::int64_t count);
void TrackStarsOutcome(std::int64_t count);
void TrackTicketsIncome(std::int64_t count);
void TrackTicketsOutcome(std::int64_t count);

} // namespace Verelta::Analytics
