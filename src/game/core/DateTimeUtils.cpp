/*
 * Fetches the current time from a web time service and keeps time stamps as text in the
 * preferences. GetNetworkTime answers from the last good reply while it is fresh, otherwise it
 * sends a request; a failed connection gives the device clock, while a bad answer raises. SaveTime
 * and GetLoadTime share one stamp format, a decimal number, whereas TryGetSavedDate reads
 * written-out dates, so a key belongs to one format or the other. The offline functions measure
 * from the stamp that SaveOfflineTime leaves.
 */
#include "game/core/DateTimeUtils.h"

#include "game/core/NetworkSettings.h"
#include "game/core/RunLocal.h"
#include "game/core/SaveKeys.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/web/Web.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace Verelta::DateTimeUtils {

using Engine::DateTime;
using Engine::TimeSpan;

namespace {

/// The last reply of the world-time service in this run, and when it came in real time.
struct NetworkClock {
    // Empty until the first good reply; a device-clock answer is never put here.
    std::optional<DateTime> cachedDT;
    double receivedAt = 0; ///< the run's unscaled seconds
};

double RealSeconds() { return Engine::Scheduler::Current().Time(Engine::TimeKind::Unscaled); }

// Both tests must hold. With a device clock 30 s ahead of the service, the first gives 30 <= 10
// and fails, so each call sends a new request. With one 60 s behind, it gives -60 <= 10 and
// passes, and the real-time test ends the reuse after 10 s.
bool StillFresh(const NetworkClock& clock) {
    if (!clock.cachedDT) return false;
    // A device clock behind the service keeps the first test true for as long as it lags: only
    // the real time since the reply bounds the reuse then.
    return DateTime::Now() - *clock.cachedDT <= maxDelta &&
           RealSeconds() - clock.receivedAt <= maxDelta.TotalSeconds();
}

Engine::Preferences& Store() { return Engine::Application::Current().GetPreferences(); }

DateTime DecodeStamp(std::string_view id, const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The second test refuses text with a tail: "12x" parses as 12 but stops at the x. Empty text
    // and numbers beyond 64 bits fail the first.
    if (error != std::errc() || stop != end) {
        throw Engine::Error(fmt::format(
            "The time stamp under \"{}\" is \"{}\", which is no whole number of 64 bits", id, text));
    }
    return DateTime::FromBinary(value);
}

int WholeSeconds(TimeSpan span) {
    // Integer division cuts towards zero: 1.9 s gives 1 and -1.9 s gives -1.
    std::int64_t seconds = span.Ticks() / TimeSpan::TicksPerSecond;
    Engine::Require(seconds >= std::numeric_limits<int>::min() && seconds <= std::numeric_limits<int>::max(),
                    "{} s since the offline stamp do not fit in an int: the device clock was far off",
                    seconds);
    return static_cast<int>(seconds);
}

// Takes the id by value, since the coroutine can outlive the caller's string. If the time request
// raises, SaveTime is not reached and the old stamp stays.
Engine::Task<> StoreNetworkTime(std::string id) { SaveTime(id, co_await GetNetworkTime()); }

} // namespace

DateTime ReadTimeService(const Engine::WebResponse& response, const std::string& url) {
    if (response.result == Engine::WebResult::ErrorStatus) {
        throw Engine::Error(fmt::format("The time service {} answered with status {}", url, response.status));
    }
    TimeData data;
    try {
        // Bad JSON, a body that is no object, a missing key and a value that is no text all raise
        // types derived from json::exception, so the one catch covers them.
        data.datetime = nlohmann::json::parse(response.body).at("datetime").get<std::string>();
    } catch (const nlohmann::json::exception& error) {
        throw Engine::Error(fmt::format(
            "The time service {} sent no JSON object with a text \"datetime\": {}", url, error.what()));
    }
    auto time = DateTime::TryParse(data.datetime);
    // Without an offset the text names no definite instant, so it could not be turned into local
    // time.
    if (!time || time->Kind() == Engine::DateTimeKind::Unspecified) {
        throw Engine::Error(
            fmt::format("The time service {} sent \"{}\", which is no ISO 8601 time with a UTC offset", url,
                        data.datetime));
    }
    return time->ToLocalTime();
}

Engine::Task<DateTime> GetNetworkTime() {
    // The reference ends with this statement and is fetched again after the request. Calls that
    // overlap before a reply is stored each send their own request, and the last to finish sets
    // the cache.
    if (const auto& clock = RunLocal<NetworkClock>(); StillFresh(clock)) co_return *clock.cachedDT;
    auto url = NetworkSettings::Current().timeServiceAddress;
    auto response = co_await Engine::Application::Current().GetWeb().Send({.url = url});
    if (response.result == Engine::WebResult::ConnectionError) {
        Engine::Log::Info("Error loading time: {}", response.error);
        // Not cached, so the next call tries the service again.
        co_return DateTime::Now();
    }
    auto time = ReadTimeService(response, url);
    auto& clock = RunLocal<NetworkClock>();
    clock.cachedDT = time;
    clock.receivedAt = RealSeconds();
    co_return time;
}

Engine::Task<DateTime> GetNetworkTimeOrDeviceClock() {
    try {
        co_return co_await GetNetworkTime();
    } catch (const Engine::CancelledError&) {
        // Cancellation goes on to the caller instead of being answered with the device clock.
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Warning("The network time is not known, the device clock stands in: {}", error.what());
    }
    co_return DateTime::Now();
}

void SaveTime(std::string_view id, std::optional<DateTime> time) {
    Store().SetString(id, std::to_string(time.value_or(DateTime::Now()).ToBinary()));
}

DateTime GetLoadTime(std::string_view id, bool defaultReturnDTNow) {
    auto& store = Store();
    // The default covers only an absent key: a stored stamp that cannot be decoded raises even
    // when the flag is set.
    if (!store.HasKey(id) && defaultReturnDTNow) return DateTime::Now();
    return DecodeStamp(id, store.GetString(id, "0"));
}

// Makes more time seem to have passed: a stamp of 12:00 skipped by 30 minutes becomes 11:30. The
// key should already hold a stamp, as an absent one is read as the zero date.
void SkipTime(std::string_view id, TimeSpan timeSpan) { SaveTime(id, GetLoadTime(id) - timeSpan); }

void SaveNetworkTime(std::string id) { Engine::Forget(StoreNetworkTime(std::move(id))); }

std::optional<DateTime> TryGetSavedDate(std::string_view key) {
    auto& store = Store();
    if (!store.HasKey(key)) return std::nullopt;
    auto text = store.GetString(key);
    auto time = DateTime::TryParse(text);
    if (!time) Engine::Log::Error("Cannot parse saved time {}. Value: {}", key, text);
    return time;
}

void SaveOfflineTime() { SaveTime(SaveKeys::OfflineTime, DateTime::Now()); }

// With no stamp yet, two readings of the device clock are subtracted; their tiny difference is cut
// to 0 seconds.
int GetOfflineSec() { return WholeSeconds(DateTime::Now() - GetLoadTime(SaveKeys::OfflineTime, true)); }

Engine::Task<int> GetOfflineInternetSec() {
    // The stamp is read after this wait, so one saved meanwhile counts. Errors of the time service
    // reach the caller, as the variant with the device-clock fallback is not used here.
    auto networkTime = co_await GetNetworkTime();
    co_return WholeSeconds(networkTime - GetLoadTime(SaveKeys::OfflineTime, true));
}

} // namespace Verelta::DateTimeUtils
