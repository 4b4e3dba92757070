/*
 * Times the reading of chapters and sends analytics events to the cloud's event log. One optional
 * stopwatch is the shared state: the first Play makes it, story events start and stop it, the
 * frame update advances it and a save writes its seconds to the device's preferences. The free
 * functions at the end forward to the singleton and do nothing while it does not exist. An event
 * goes out when the settings allow it, with the cheat menu as the exception, and is dropped
 * without a cloud.
 */
#include "game/online/Analytics.h"

#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/core/SaveKeys.h"
#include "game/online/OnlineServices.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/tasks/Scheduler.h"

#include <cmath>
#include <functional>

namespace Verelta::Analytics {

namespace {
Engine::Preferences& Store() { return Engine::Application::Current().GetPreferences(); }

/// The reading time kept on the device is the analytics' own record: a disk that refuses it loses
/// that record, never what asked for it (opening the wardrobe from a story, leaving a chapter).
void KeepReadingTime(const char* what, const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& error) {
        Engine::Log::Warning("The reading time could not be {}: {}", what, error.what());
    }
}
} // namespace

// The stopwatch measures from the moment it is made, since doMeasure starts out true; no Start is
// needed after this.
Stopwatch::Stopwatch(std::string key) : saveKey(std::move(key)) {
    elapsed = Store().HasKey(saveKey) ? Store().GetFloat(saveKey) : 0.0f;
}

// The counted seconds survive in memory, so a later Start goes on from them and GetFormatMS can
// still be read. On the device they are gone until the next Save, so a run that ends before one
// begins again from zero.
void Stopwatch::Stop() {
    doMeasure = false;
    if (!saveKey.empty()) KeepReadingTime("forgotten", [&] { Store().DeleteKey(saveKey); });
}

void Stopwatch::Restart() {
    // Stop comes first for its deletion of the kept seconds; otherwise a new run could pick up the
    // time from before the restart.
    Stop();
    doMeasure = true;
    elapsed = 0;
}

void Stopwatch::Save() const {
    if (!saveKey.empty()) KeepReadingTime("stored", [&] { Store().SetFloat(saveKey, elapsed); });
}

void Stopwatch::Update() {
    // Real time while the app runs: the first frame after a return from the background would
    // otherwise count all the time away as reading.
    if (doMeasure)
        elapsed += static_cast<float>(Engine::Scheduler::Current().DeltaTime(Engine::TimeKind::Active));
}

double Stopwatch::GetFormatMS() const {
    // Both parts are floored, so a started second does not count and the fraction ends at .59:
    // 119.9 s gives minute 1 and second 59, hence 1.59. The result is for reading, not for sums:
    // 1.30 means 90 seconds.
    float minutes = std::floor(elapsed / 60.0f);
    float seconds = std::floor(std::fmod(elapsed, 60.0f));
    // The hundredths in single precision, as they are shown, then rounded to two decimals with
    // ties to the even digit (the default rounding mode).
    double fraction = std::nearbyint(static_cast<double>(seconds * 0.01f) * 100) / 100;
    return fraction + minutes;
}

// Missing configs count as analytics switched off, so callers need no check of their own.
bool AnalyticsFramework::Enabled() {
    auto* configs = Configs::Instance();
    return configs && configs->globalSettings.EnableAnalytics();
}

void AnalyticsFramework::Send(std::string event, std::vector<Services::AnalyticsParameter> parameters) {
    if (auto& cloud = OnlineServices::Current().cloud)
        cloud->Analytics().LogEvent(std::move(event), std::move(parameters));
}

void AnalyticsFramework::TrackCount(const char* event, std::int64_t count) {
    if (Enabled()) Send(event, {{"count", count}});
}

void AnalyticsFramework::TrackClickedPlay() {
    if (!Enabled()) return;
    // A later Play resumes the same stopwatch. The first one builds it from the seconds kept by an
    // earlier run, and it is already measuring.
    if (chapterReadingStopwatch)
        chapterReadingStopwatch->Start();
    else
        chapterReadingStopwatch.emplace(std::string(SaveKeys::Analytics::ChapterReadingStopwatch));
    Send("story_started");
}

void AnalyticsFramework::TrackChapterFinished() {
    if (!Enabled()) return;
    // Checked after the setting, because with analytics off no Play makes a stopwatch and its
    // absence is then normal.
    Engine::Require(chapterReadingStopwatch.has_value(),
                    "A chapter finished before any Play of the run: there is no reading time to send");
    chapterReadingStopwatch->Stop();
    Send("story_finished", {{"duration", chapterReadingStopwatch->GetFormatMS()}});
}

void AnalyticsFramework::TrackCheatMenuOpened() {
    Send("cheatMenu_shown", {{"version", fmt::format("{} {}-100", Localization::Get("version"),
                                                     Engine::Application::AppVersion())}});
}

void AnalyticsFramework::WardrobeOpened(WardOpenSource openSource) {
    if (!Enabled()) return;
    // Time in the wardrobe is not reading time. Only a visit from the novel pauses the count, and
    // WardrobeClosed resumes it for that same source.
    if (openSource == WardOpenSource::Novel && chapterReadingStopwatch) chapterReadingStopwatch->Stop();
    Send("wardrobe_opened", {{"source", std::string(Utilities::EnumName(openSource))}});
}

void AnalyticsFramework::WardrobeClosed(WardOpenSource closeSource) {
    if (closeSource == WardOpenSource::Novel && Enabled() && chapterReadingStopwatch)
        chapterReadingStopwatch->Start();
}

void AnalyticsFramework::ExitedToMenu() {
    if (!Enabled()) return;
    // Leaving without a stopwatch is logged and goes no further, unlike a finished chapter, which
    // has a duration to send and so requires one.
    if (chapterReadingStopwatch)
        chapterReadingStopwatch->Stop();
    else
        Engine::Log::Error("chapterReadingStopwatch == null!");
}

void AnalyticsFramework::Save() {
    if (chapterReadingStopwatch) chapterReadingStopwatch->Save();
}

void AnalyticsFramework::Update() {
    if (chapterReadingStopwatch) chapterReadingStopwatch->Update();
}

namespace {
AnalyticsFramework* Framework() { return AnalyticsFramework::Instance(); }
} // namespace

void ClickedPlay() {
    if (auto* framework = Framework()) framework->TrackClickedPlay();
}
void TrackChapterFinished() {
    if (auto* framework = Framework()) framework->TrackChapterFinished();
}
void TrackStarsIncome(std::int64_t count) {
    if (auto* framework = Framework()) framework->TrackStarsIncome(count);
}
void TrackStarsOutcome(std::int64_t count) {
    if (auto* framework = Framework()) framework->TrackStarsOutcome(count);
}
void TrackTicketsIncome(std::int64_t count) {
    if (auto* framework = Framework()) framework->TrackTicketsIncome(count);
}
void TrackTicketsOutcome(std::int64_t count) {
    if (auto* framework = Framework()) framework->TrackTicketsOutcome(count);
}

} // namespace Verelta::Analytics
