/*
 * Tests the schedule texts, weekday searches, week numbers and duration texts of the date helpers.
 * The schedule tests run on a fixed clock that the fixture puts in place of the real one, because
 * their results depend on the present moment and the device's zone. The other tests pass their
 * dates in and need no clock. DateTime comparison here does not look at the Kind, so the tests
 * that care about it check it separately.
 */
#include "game/util/DateTimeUtils.h"

#include "game/GameRun.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>

using namespace Verelta;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::DayOfWeek;
using Engine::TimeSpan;
using Verelta::Testing::DeviceClock;
using Verelta::Testing::LogLines;

namespace {

// A moment on the device's own clock, in the year of the fixture's clock.
DateTime Local(int month, int day, int hour, int minute = 0) {
    return DateTime(2026, month, day, hour, minute, 0, DateTimeKind::Local);
}

/// Monday 9 March 2026, 10:00 UTC, on a device at UTC+3.
class Schedule : public testing::Test {
protected:
    Schedule() {
        clock.now = DateTime(2026, 3, 9, 10, 0, 0, DateTimeKind::Utc);
        clock.zone = Engine::TimeZone::Fixed(TimeSpan::FromHours(3));
    }
    // Declared before the scope that refers to it, so it outlives the scope. A test may change
    // clock.now later and the helpers see the new time.
    DeviceClock clock;
    Engine::ClockScope scope{clock};
};

} // namespace

TEST_F(Schedule, GivesTheNextLocalMomentOfADailyWeeklyOrMonthlyText) {
    // The message for a target still in the past after the helper has moved it on; the two moments
    // compared follow it.
    const std::string past = "Ошибка выбора времени: целевое время в прошлом. ";
    struct Case {
        const char* text;
        DateTime expected;
        std::vector<std::string> errors;
    };
    // Now is 13:00 on the device. The hour is read in the text's own zone and then turned into
    // device time: "10 -2" is 12:00 UTC, so 15:00 here. An unknown weekday is logged and today is
    // taken instead. The second Monday is today, and 12:00 has passed, so one day is added and
    // gives the 10th. The first Monday was the 2nd; a day more is 3 March, still past, so the
    // error is logged and the answer is now plus one day, 10 March 13:00.
    const Case cases[] = {
        // A daily moment that has passed today is kept as it is.
        {"12 +3", Local(3, 9, 12), {}},
        {"Everyday 12 +3", Local(3, 10, 12), {}},
        {"everyday 10 -2", Local(3, 9, 15), {}},
        {"Monday 12 +3", Local(3, 16, 12), {}},
        // Words part at any white space, as the patterns' \s matches it.
        {"12\u00a0+3", Local(3, 9, 12), {}},
        {"Monday\u2003 12\u3000+3", Local(3, 16, 12), {}},
        {"2\u00a0Monday\u00a012\u00a0+3", Local(3, 10, 12), {}},
        {"friday 20 +0", Local(3, 13, 23), {}},
        {"Funday 14 +3", Local(3, 9, 14), {"DayOfWeek cannot be parsed: Funday"}},
        {"Funday 12 +3",
         Local(3, 10, 13),
         {"DayOfWeek cannot be parsed: Funday", past + "03/09/2026 13:00:00>03/09/2026 12:00:00"}},
        // A monthly moment that has passed moves on by a day, not a month.
        {"2 Monday 12 +3", Local(3, 10, 12), {}},
        {"3 Monday 12 +3", Local(3, 16, 12), {}},
        {"1 Monday 12 +3", Local(3, 10, 13), {past + "03/09/2026 13:00:00 > 03/03/2026 12:00:00"}},
    };
    for (const auto& [text, expected, errors] : cases) {
        SCOPED_TRACE(text);
        // Made anew for each case, so that only this text's errors are compared.
        LogLines logged(Engine::LogLevel::Error);
        auto target = DateTimeUtils::Target::GetTargetDateTimeDependingOnPattern(text);
        EXPECT_EQ(target.ToIsoString(), expected.ToIsoString());
        EXPECT_EQ(target.Kind(), DateTimeKind::Local);
        EXPECT_EQ(logged.Lines(), errors);
    }
}

TEST_F(Schedule, RefusesATextItCannotRead) {
    using DateTimeUtils::Target::GetTargetDateTimeDependingOnPattern;
    // March 2026 has four Fridays, the 6th to the 27th, so there is no fifth one to give.
    EXPECT_THROW(GetTargetDateTimeDependingOnPattern("5 Friday 12 +3"), Engine::PreconditionError);
    EXPECT_THROW(GetTargetDateTimeDependingOnPattern("1 +3"), Engine::PreconditionError);
    // Caught by hand rather than with EXPECT_THROW, since the message, which quotes the text, is
    // checked as well.
    try {
        GetTargetDateTimeDependingOnPattern("noon");
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "Неправильный формат даты: noon");
    }
    try {
        GetTargetDateTimeDependingOnPattern("12 |3");
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "Некорректно указан часовой пояс: 12 |3");
    }
}

TEST_F(Schedule, CountsTheSecondsOfTheDeviceDay) {
    struct Case {
        int hour, minute, second;
        int fromStart, toNext;
    };
    // 12:30:15 is 43200 + 1800 + 15 = 45015 seconds into the day, and 86400 - 45015 = 41385
    // remain. At midnight a whole day remains, not 0.
    for (auto [hour, minute, second, fromStart, toNext] :
         {Case{23, 59, 59, 86399, 1}, Case{0, 0, 0, 0, 86400}, Case{12, 30, 15, 45015, 41385}}) {
        // The clock runs in UTC, so the local time is converted first. Local midnight is 21:00 UTC
        // of the day before, which shows that the device's day is counted and not the UTC one.
        clock.now =
            DateTime(2026, 3, 9, hour, minute, second, DateTimeKind::Local).ToUniversalTime(clock.zone);
        EXPECT_EQ(DateTimeUtils::GetSecondFromStartDay(), fromStart) << hour;
        EXPECT_EQ(DateTimeUtils::GetSecondToNextDay(), toNext) << hour;
    }
}

TEST(DateTimeUtils, FindsTheClosestWeekday) {
    const DateTime wednesday(2026, 3, 11, 15, 30, 0, DateTimeKind::Local);
    const DateTime monday(2026, 3, 9, 8, 0, 0);
    struct Case {
        DateTime from;
        DayOfWeek weekday;
        bool includeStartDate;
        std::optional<bool> searchForward;
        DateTime expected;
    };
    // With no direction the nearer side wins: from Wednesday the 11th, Sunday is 3 days back and 4
    // ahead, so the 8th is found. A direction overrides this, and Tuesday ahead is the 17th
    // although the 10th is closer. The time of day is kept. Leaving out the start date moves a
    // match on that very day by a whole week.
    const Case cases[] = {
        {wednesday, DayOfWeek::Monday, true, std::nullopt, DateTime(2026, 3, 9, 15, 30, 0)},
        {wednesday, DayOfWeek::Saturday, true, std::nullopt, DateTime(2026, 3, 14, 15, 30, 0)},
        {wednesday, DayOfWeek::Sunday, true, std::nullopt, DateTime(2026, 3, 8, 15, 30, 0)},
        {wednesday, DayOfWeek::Wednesday, true, std::nullopt, wednesday},
        {wednesday, DayOfWeek::Tuesday, true, true, DateTime(2026, 3, 17, 15, 30, 0)},
        {wednesday, DayOfWeek::Friday, true, false, DateTime(2026, 3, 6, 15, 30, 0)},
        {monday, DayOfWeek::Monday, false, true, DateTime(2026, 3, 16, 8, 0, 0)},
        {monday, DayOfWeek::Monday, true, true, monday},
        {monday, DayOfWeek::Monday, false, false, DateTime(2026, 3, 2, 8, 0, 0)},
    };
    for (const auto& [from, weekday, includeStartDate, searchForward, expected] : cases) {
        auto found = DateTimeUtils::FindClosestWeekDay(from, weekday, includeStartDate, searchForward);
        EXPECT_EQ(found, expected) << from.ToIsoString() << " " << static_cast<int>(weekday);
        EXPECT_EQ(found.Kind(), from.Kind());
    }
    // Without the start date a direction is required, even where the weekday differs and one side
    // is clearly nearer.
    EXPECT_THROW(DateTimeUtils::FindClosestWeekDay(wednesday, DayOfWeek::Monday, false, std::nullopt),
                 Engine::PreconditionError);
}

TEST(DateTimeUtils, ListsTheDatesOfAWeekdayInAMonth) {
    auto days = [](int year, int month, DayOfWeek dow) {
        std::vector<int> found;
        for (auto date : DateTimeUtils::GetDates(year, month, dow)) {
            EXPECT_EQ(date, date.Date());
            EXPECT_EQ(date.Kind(), DateTimeKind::Unspecified);
            EXPECT_EQ(date.Month(), month);
            found.push_back(date.Day());
        }
        return found;
    };
    EXPECT_EQ(days(2026, 3, DayOfWeek::Monday), (std::vector<int>{2, 9, 16, 23, 30}));
    EXPECT_EQ(days(2026, 2, DayOfWeek::Sunday), (std::vector<int>{1, 8, 15, 22}));
    // A leap year, whose 29 February is a fifth Thursday.
    EXPECT_EQ(days(2024, 2, DayOfWeek::Thursday), (std::vector<int>{1, 8, 15, 22, 29}));
    // The 31st is the last day of year 9999, so a step of one more week would land in year 10000.
    EXPECT_EQ(days(9999, 12, DayOfWeek::Friday), (std::vector<int>{3, 10, 17, 24, 31}));
}

TEST(DateTimeExtensions, SetsAnHourAndNumbersWeeksFromSunday) {
    // Minutes and seconds are cleared along with setting the hour, and the Kind is kept.
    auto set = DateTimeExtensions::SetTime(DateTime(2026, 3, 9, 15, 30, 12, DateTimeKind::Local), 7);
    EXPECT_EQ(set, DateTime(2026, 3, 9, 7, 0, 0));
    EXPECT_EQ(set.Kind(), DateTimeKind::Local);
    EXPECT_THROW(DateTimeExtensions::SetTime(DateTime(2026, 3, 9), 24), Engine::PreconditionError);
    struct Case {
        DateTime date;
        int weekOfYear;
        int weekOfMonth;
    };
    // 1 January 2026 is a Thursday, so week 1 has three days and Sunday the 4th opens week 2. The
    // week of the month counts from the week that holds its first day: 31 March is in week 14 and
    // 1 March in week 10, which gives 14 - 10 + 1 = 5.
    const Case cases[] = {
        {DateTime(2026, 1, 1), 1, 1},    {DateTime(2026, 1, 3), 1, 1},  {DateTime(2026, 1, 4), 2, 2},
        {DateTime(2026, 3, 1), 10, 1},   {DateTime(2026, 3, 7), 10, 1}, {DateTime(2026, 3, 8), 11, 2},
        {DateTime(2026, 3, 31), 14, 5},  {DateTime(2026, 4, 4), 14, 1}, {DateTime(2026, 4, 5), 15, 2},
        {DateTime(2026, 12, 31), 53, 5},
    };
    for (const auto& [date, weekOfYear, weekOfMonth] : cases) {
        EXPECT_EQ(DateTimeExtensions::GetWeekOfYear(date), weekOfYear) << date.ToIsoString();
        EXPECT_EQ(DateTimeExtensions::GetWeekOfMonth(date), weekOfMonth) << date.ToIsoString();
    }
}

TEST(DateTimeUtils, WritesTimeSpans) {
    struct Case {
        float seconds;
        bool isHHMMSSformat;
        const char* text;
    };
    // The long form never turns hours into days: 90061 seconds are 25 h 01 m 01 s. The short form
    // keeps the two largest units and drops the rest, here 01 d 01 h. A fraction that rounds to
    // zero must not leave a minus sign.
    const Case cases[] = {
        {3661, true, "01 h 01 m 01 s"},    {59, true, "00 m 59 s"},     {90061, true, "25 h 01 m 01 s"},
        {360000, true, "100 h 00 m 00 s"}, {90061, false, "01 d 01 h"}, {3661, false, "01 h 01 m"},
        {61, false, "01 m 01 s"},          {5, false, "05 s"},          {0, false, "00 s"},
        {-0.01f, false, "00 s"},           {-0.01f, true, "00 m 00 s"}, {-5, false, "-05 s"},
    };
    for (auto [seconds, isHHMMSSformat, text] : cases)
        EXPECT_EQ(DateTimeUtils::GetTimeString(seconds, isHHMMSSformat), text) << seconds;
    EXPECT_THROW(DateTimeUtils::GetTimeString(std::numeric_limits<float>::quiet_NaN()),
                 Engine::PreconditionError);

    struct Span {
        double seconds;
        const char* text;
    };
    // This form does not pad its numbers and keeps a zero second unit: 100800 is 86400 + 4 * 3600,
    // so "1d, 4h".
    for (auto [seconds, text] :
         {Span{303, "5m, 3s"}, Span{3599, "59m, 59s"}, Span{7200, "2h, 0m"}, Span{100800, "1d, 4h"}}) {
        EXPECT_EQ(DateTimeUtils::GetFormattedTimeSpan(TimeSpan::FromSeconds(seconds)), text) << seconds;
    }
}
