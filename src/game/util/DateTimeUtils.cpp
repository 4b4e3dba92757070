/*
 * Turns spans of time into short texts, finds calendar days, and works out the local moment that a
 * schedule written as text points to. The text is matched against three patterns, split by
 * ParseUtils and handed to one of the GetTargetTime overloads. These pick a day from the UTC
 * clock, set a whole hour on it with SetTime and convert the result to local time.
 */
#include "game/util/DateTimeUtils.h"

#include "game/util/Unicode.h"
#include "game/util/Utilities.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace Verelta::DateTimeUtils {

using Engine::DateTime;
using Engine::DayOfWeek;
using Engine::TimeSpan;

namespace {

/// At least two digits, after the sign.
std::string TwoDigits(long long value) {
    // The sign is written apart because the width would count it: -5 gives "-05", where {:02}
    // alone gives "-5".
    return fmt::format("{}{:02}", value < 0 ? "-" : "", std::llabs(value));
}

std::string Part(long long value, std::string_view unit) {
    return fmt::format("{} {}", TwoDigits(value), unit);
}

TimeSpan OneDay() { return TimeSpan::FromTicks(TimeSpan::TicksPerDay); }

} // namespace

std::string GetTimeString(float seconds, bool isHHMMSSformat) {
    return GetTimeString(seconds, isHHMMSSformat, {day, hour, minute, second});
}

std::string GetTimeString(float seconds, bool isHHMMSSformat, const TimeUnits& units) {
    auto span = TimeSpan::FromSeconds(seconds);
    if (isHHMMSSformat) {
        // Total hours, so days are folded in: 90000 seconds give 25 hours, 00 minutes and 00
        // seconds.
        auto hours = static_cast<long long>(std::floor(span.TotalHours()));
        auto rest = Part(span.Minutes(), units.minute) + " " + Part(span.Seconds(), units.second);
        return hours > 0 ? Part(hours, units.hour) + " " + rest : rest;
    }
    // The largest unit above zero and the one below it are shown, the rest dropped: 90061 seconds
    // give 01 day and 01 hour, without the minute and the second.
    if (span.Days() > 0) return Part(span.Days(), units.day) + " " + Part(span.Hours(), units.hour);
    if (span.Hours() > 0) return Part(span.Hours(), units.hour) + " " + Part(span.Minutes(), units.minute);
    if (span.Minutes() > 0)
        return Part(span.Minutes(), units.minute) + " " + Part(span.Seconds(), units.second);
    return Part(span.Seconds(), units.second);
}

std::string GetFormattedTimeSpan(TimeSpan span) {
    // The limits are exact: 3599 seconds give "59m, 59s" and 3600 give "1h, 0m".
    if (span < TimeSpan::FromTicks(TimeSpan::TicksPerHour))
        return fmt::format("{}m, {}s", span.Minutes(), span.Seconds());
    if (span < OneDay()) return fmt::format("{}h, {}m", span.Hours(), span.Minutes());
    return fmt::format("{}d, {}h", span.Days(), span.Hours());
}

int GetSecondFromStartDay() {
    auto now = DateTime::Now();
    return now.Hour() * 3600 + now.Minute() * 60 + now.Second();
}

// Counted on the local clock; at midnight it gives the whole day, not 0.
int GetSecondToNextDay() { return Utilities::secondsInDay - GetSecondFromStartDay(); }

std::vector<DateTime> GetDates(int year, int month, DayOfWeek dow) {
    DateTime first(year, month, 1);
    // December is set apart because month + 1 would be 13.
    int length = month == 12 ? 31 : (DateTime(year, month + 1, 1) - first).Days();
    // Adding 7 keeps the remainder from going negative: a month opening on weekday 5 with 1 wanted
    // gives (1 - 5 + 7) % 7 = 3, the 4th of the month, as offsets count from 0.
    int firstMatch = (static_cast<int>(dow) - static_cast<int>(first.WeekDay()) + 7) % 7;
    std::vector<DateTime> dates;
    for (int day = firstMatch; day < length; day += 7)
        dates.push_back(first + TimeSpan::FromTicks(day * TimeSpan::TicksPerDay));
    return dates;
}

DateTime FindClosestWeekDay(DateTime date, DayOfWeek weekday, bool includeStartDate,
                            std::optional<bool> searchForward) {
    int d = static_cast<int>(weekday) - static_cast<int>(date.WeekDay());
    if (!searchForward) {
        // A difference of 0 stays 0 in this branch, so the start date itself can come out.
        Engine::Require(includeStartDate,
                        "if searching in both directions, start date must be a valid result");
        // Takes the nearer side: 5 days ahead becomes 2 back, 4 back becomes 3 ahead.
        if (d < -3) d += 7;
        if (d > 3) d -= 7;
    } else if (*searchForward) {
        if (d < 0) d += 7;
        // The same weekday then means a full week on, so the result lies 1 to 7 days ahead.
        if (d == 0 && !includeStartDate) d = 7;
    } else {
        if (d > 0) d -= 7;
        if (d == 0 && !includeStartDate) d = -7;
    }
    // Whole days are added, so the time of day is kept.
    return date + TimeSpan::FromTicks(d * TimeSpan::TicksPerDay);
}

namespace Target {

DateTime GetTargetDateTimeDependingOnPattern(std::string_view input) {
    static const Unicode::Regex daily("\\G\\d+\\s[+|-]\\d+");
    static const Unicode::Regex weekly("\\G\\D+\\s\\d+\\s[+|-]\\d+");
    static const Unicode::Regex monthly("\\G\\d\\D+\\s\\d+\\s[+|-]\\d+");
    // The start of the text tells the forms apart: "10 +3" is daily, "Monday 10 +3" weekly and
    // "2Monday 10 +3" monthly.
    if (daily.MatchesAtStart(input)) return GetTargetTime("Everyday", input);
    if (weekly.MatchesAtStart(input)) {
        auto [mode, hoursUTC, dow] = ParseUtils::ParseHoursUTCAndDOW(input);
        return GetTargetTime(hoursUTC, mode, dow);
    }
    if (monthly.MatchesAtStart(input)) {
        auto [dow, hoursUTC, week] = ParseUtils::ParseWeekAndDOWAndHours(input);
        return GetTargetTime(hoursUTC, dow, week);
    }
    throw Engine::Error("Неправильный формат даты: " + std::string(input));
}

DateTime GetTargetTime(std::string_view dowStr, std::string_view timeStr) {
    auto [mode, dow] = ParseUtils::ParseUpdateModeAndDOW(dowStr);
    int hoursUTC = ParseUtils::ParseHoursUTC(timeStr);
    auto date = DateTime::UtcNow();
    // Today is excluded, so a weekly target falls one to seven days ahead by the UTC date.
    if (mode == UpdateDayMode::DayOfWeek) date = FindClosestWeekDay(date, dow, false, true);
    return DateTimeExtensions::SetTime(date, hoursUTC).ToLocalTime();
}

DateTime GetTargetTime(int hoursUTC, UpdateDayMode updateMode, DayOfWeek dow) {
    // Two clocks are read: the hour is set on a UTC date, while the converted target is compared
    // with local time.
    auto now = DateTime::Now();
    auto date = DateTime::UtcNow();
    if (updateMode == UpdateDayMode::DayOfWeek) date = FindClosestWeekDay(date, dow, false, true);
    auto target = DateTimeExtensions::SetTime(date, hoursUTC).ToLocalTime();
    // An hour that is reached or gone by moves to tomorrow; a target equal to now counts as gone
    // by.
    if (updateMode == UpdateDayMode::Everyday && now >= target) target += OneDay();
    if (now > target) {
        Engine::Log::Error("Ошибка выбора времени: целевое время в прошлом. {}>{}", now.ToInvariantString(),
                           target.ToInvariantString());
        // After the log the caller still gets a time ahead: one day from now.
        target = now + OneDay();
    }
    return target;
}

DateTime GetTargetTime(int hoursUTC, DayOfWeek dow, int week) {
    auto now = DateTime::Now();
    auto utcNow = DateTime::UtcNow();
    auto dates = GetDates(utcNow.Year(), utcNow.Month(), dow);
    // The week counts this weekday's occurrences in the month from 1, not calendar weeks. A fifth
    // exists only in some months; asking for it in another fails here.
    Engine::Require(week >= 1 && week <= static_cast<int>(dates.size()),
                    "There is no week {} of {}s in {:02}/{}: it has {}", week, Utilities::EnumName(dow),
                    utcNow.Month(), utcNow.Year(), dates.size());
    // GetDates names no kind, and SetTime passes the kind on, so the date must be marked as UTC
    // before ToLocalTime converts it.
    auto date = dates[week - 1].WithKind(Engine::DateTimeKind::Utc);
    auto target = DateTimeExtensions::SetTime(date, hoursUTC).ToLocalTime();
    if (now >= target) target += OneDay();
    if (now > target) {
        Engine::Log::Error("Ошибка выбора времени: целевое время в прошлом. {} > {}", now.ToInvariantString(),
                           target.ToInvariantString());
        return now + OneDay();
    }
    return target;
}

} // namespace Target
} // namespace Verelta::DateTimeUtils

namespace Verelta::DateTimeExtensions {

using Engine::DateTime;

DateTime SetTime(DateTime dateTime, int hours) {
    // Minutes and seconds become 0.
    return DateTime(dateTime.Year(), dateTime.Month(), dateTime.Day(), hours, 0, 0, dateTime.Kind());
}

int GetWeekOfYear(DateTime time) {
    DateTime firstOfYear(time.Year(), 1, 1);
    // Weeks turn over on the weekday numbered 0, and the first may be short: in a year opening on
    // weekday 3, January 4 gives 6 / 7 + 1 = 1 and January 5 gives 7 / 7 + 1 = 2.
    return (time.DayOfYear() - 1 + static_cast<int>(firstOfYear.WeekDay())) / 7 + 1;
}

int GetWeekOfMonth(DateTime time) {
    // The week holding the 1st counts as 1: a date in week 7 of a month that opens in week 5 gives
    // 3.
    return GetWeekOfYear(time) - GetWeekOfYear(DateTime(time.Year(), time.Month(), 1)) + 1;
}

} // namespace Verelta::DateTimeExtensions
