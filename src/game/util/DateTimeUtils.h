#pragma once

#include "game/util/ParseUtils.h"

#include "engine/base/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Day arithmetic, time-span texts and scheduled moments. Now is the device clock.
namespace Verelta::DateTimeUtils {

/// The unit words of the time-span texts.
inline constexpr std::string_view day = "d";
inline constexpr std::string_view hour = "h";
inline constexpr std::string_view minute = "m";
inline constexpr std::string_view second = "s";

struct TimeUnits {
    std::string_view day;
    std::string_view hour;
    std::string_view minute;
    std::string_view second;
};

/// The span of `seconds` in numbers of at least two digits: with `isHHMMSSformat`, the whole
/// hours (when there are any), minutes and seconds, as 01 h 01 m 01 s; otherwise the two largest
/// units from the first that is not zero, as 01 d 01 h, or the seconds alone, as 05 s.
std::string GetTimeString(float seconds, bool isHHMMSSformat = false);
std::string GetTimeString(float seconds, bool isHHMMSSformat, const TimeUnits& units);
/// The two largest units of a span, as 5m, 3s; 2h, 0m; 1d, 4h.
std::string GetFormattedTimeSpan(Engine::TimeSpan span);

/// Seconds to the next midnight of the device, 1 to 86400.
int GetSecondToNextDay();
/// Seconds since the last midnight of the device.
int GetSecondFromStartDay();
/// Every date of the month that falls on `dow`, at midnight, without zone, in order.
std::vector<Engine::DateTime> GetDates(int year, int month, Engine::DayOfWeek dow);
/// The nearest `weekday` from `date`, at the same time of day: forward, backward, or either way
/// when `searchForward` is absent (within 3 days; `includeStartDate` must then hold).
Engine::DateTime FindClosestWeekDay(Engine::DateTime date, Engine::DayOfWeek weekday,
                                    bool includeStartDate = true, std::optional<bool> searchForward = true);

// A scheduled moment as a local date-time: a UTC hour daily, on a weekday, or on the nth such
// weekday of the month.
namespace Target {

/// Reads "12 +3" (daily), "Monday 12 +3" or "Everyday 12 +3", and "2 Monday 12 +3" (the second
/// Monday of this month). Raises Error for any other text.
Engine::DateTime GetTargetDateTimeDependingOnPattern(std::string_view input);
/// Today's moment, or the next such weekday's after today, even when today's has passed.
Engine::DateTime GetTargetTime(std::string_view dowStr, std::string_view timeStr);
/// Today's moment, or tomorrow's once it has passed every day, or the next such weekday's after
/// today. A moment that has passed otherwise is logged as an error and becomes now plus one day.
Engine::DateTime GetTargetTime(int hoursUTC, UpdateDayMode updateMode, Engine::DayOfWeek dow);
/// The moment on the `week`th `dow` of this month, one day later once it has passed; after that,
/// now plus one day, logged as an error.
Engine::DateTime GetTargetTime(int hoursUTC, Engine::DayOfWeek dow, int week);

} // namespace Target
} // namespace Verelta::DateTimeUtils

namespace Verelta::DateTimeExtensions {

/// The same date and kind at `hours`:00:00.
Engine::DateTime SetTime(Engine::DateTime dateTime, int hours);
/// Weeks start on Sunday, and week 1 holds 1 January.
int GetWeekOfYear(Engine::DateTime time);
/// Week 1 holds the first day of the month.
int GetWeekOfMonth(Engine::DateTime time);

} // namespace Verelta::DateTimeExtensions
