#pragma once

#include "engine/base/DateTime.h"
#include "engine/tasks/Task.h"
#include "engine/web/Web.h"

#include <optional>
#include <string>
#include <string_view>

// The network clock, and the time stamps kept in the run's preferences.
namespace Verelta::DateTimeUtils {

/// How long a reply of the world-time service is reused.
inline constexpr Engine::TimeSpan maxDelta =
    Engine::TimeSpan::FromTicks(10 * Engine::TimeSpan::TicksPerSecond);

/// What the clock reads of the world-time service's JSON reply.
struct TimeData {
    /// The current date and time in ISO 8601, with its UTC offset.
    std::string datetime;
};

/// The current local time from the world-time service. A reply is reused for up to 10 s, as long
/// as the device clock has not passed it by more; the device clock answers when the service cannot
/// be reached. Raises Error when the service answers with an error status or with no time in it.
Engine::Task<Engine::DateTime> GetNetworkTime();
/// The network time; the device clock, with a warning, when the time service answers with an error,
/// so that a broken time service stops neither the start, nor the Tickets, nor the day's reward.
Engine::Task<Engine::DateTime> GetNetworkTimeOrDeviceClock();
/// The local time in a reply of the world-time service at `url`; raises Error for an error status
/// or a body with no ISO 8601 time and UTC offset under "datetime".
Engine::DateTime ReadTimeService(const Engine::WebResponse& response, const std::string& url);

/// Stores `time`, or the device's local time, as tick stamp text: the decimal binary form, which
/// keeps the kind and, for a local time, the instant.
void SaveTime(std::string_view id, std::optional<Engine::DateTime> time = std::nullopt);
/// The stamp under `id`; an absent key is the zero date, or the device's local time when
/// `defaultReturnDTNow`. Raises Error for a stamp that is no number or falls outside the dates.
Engine::DateTime GetLoadTime(std::string_view id, bool defaultReturnDTNow = false);
/// Moves the stamp under `id` back by `timeSpan`.
void SkipTime(std::string_view id, Engine::TimeSpan timeSpan);
/// Stores the network time under `id` once it has come, without waiting for it.
void SaveNetworkTime(std::string id);

/// The date-time stored as text (MM/dd/yyyy HH:mm:ss, or ISO 8601) under `key`, with the kind the
/// text states; none when the key is absent, or, logged as an error, when the text is no date.
std::optional<Engine::DateTime> TryGetSavedDate(std::string_view key);

/// Stamps the device's local time as the moment the player left.
void SaveOfflineTime();
/// Whole seconds from the offline stamp to the device clock; the device clock is the stamp when
/// there is none yet.
int GetOfflineSec();
/// Whole seconds from the offline stamp to the network time; negative when the stamp lies after it.
Engine::Task<int> GetOfflineInternetSec();

} // namespace Verelta::DateTimeUtils
