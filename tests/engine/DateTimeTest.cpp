/*
 * Pins down DateTime, TimeSpan and TimeZone with literal dates whose results can be worked out by
 * hand. Equality compares ticks and ignores the kind, so tests that care about the kind check it
 * in an expectation of its own. Conversions mostly get their zone as an argument; the clock test
 * installs a FixedClock instead and reads the zone through it. Refused input is expected to throw,
 * while TryParse answers with an empty optional.
 */
#include "engine/base/DateTime.h"
#include "TestSupport.h"
#include "engine/base/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace Engine;
using Engine::Testing::ErrorText;
using Engine::Testing::FixedClock;

namespace {

// 719,162 days lie between 1 January of year 1 and 1 January 1970; at 864,000,000,000 ticks of 100
// ns a day that makes this number.
constexpr std::int64_t TicksOf1970 = 621'355'968'000'000'000;
constexpr auto Utc = DateTimeKind::Utc;
constexpr auto Local = DateTimeKind::Local;
constexpr auto Unspecified = DateTimeKind::Unspecified;

const TimeZone PlusThree = TimeZone::Fixed(TimeSpan::FromHours(3));

} // namespace

TEST(DateTime, CountsTicksFromYearOneAndSplitsThemIntoTheCalendar) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), TicksOf1970);
    EXPECT_EQ(DateTime::MaxValue().ToIsoString(), "9999-12-31T23:59:59.9999999");

    DateTime leap(2024, 2, 29, 13, 45, 30, Utc);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 45);
    EXPECT_EQ(leap.Second(), 30);
    EXPECT_EQ(leap.WeekDay(), DayOfWeek::Thursday);
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(leap.Date().Kind(), Utc);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(DateTime(1, 1, 1).WeekDay(), DayOfWeek::Monday);
}

TEST(DateTime, RefusesDatesAndTimesThatDoNotExist) {
    EXPECT_THROW(DateTime(2023, 2, 29), PreconditionError);
    EXPECT_THROW(DateTime(2024, 13, 1), PreconditionError);
    EXPECT_THROW(DateTime(0, 1, 1), PreconditionError);
    EXPECT_THROW(DateTime(10000, 1, 1), PreconditionError);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), PreconditionError);
    EXPECT_THROW(DateTime::FromTicks(-1), PreconditionError);
    EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks + 1), PreconditionError);
}

TEST(TimeSpan, ConvertsUnitsAndChecksItsRange) {
    // 86,400 + 3,600 + 60 + 1 + 0.5 seconds: one of each unit and 500 ms left, so a part read from
    // the wrong remainder shows up.
    auto span = TimeSpan::FromSeconds(90061.5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 1501.025);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.1).Ticks(), 1000);
    EXPECT_EQ(TimeSpan::FromDays(1) - TimeSpan::FromHours(24), TimeSpan());
    // Parts round toward zero: minus 90 minutes is -1 hour and -30 minutes, not -2 hours.
    EXPECT_EQ((-TimeSpan::FromMinutes(90)).Hours(), -1);

    EXPECT_THROW(TimeSpan::FromDays(1e20), PreconditionError);
    // NaN compares false with every number, so a plain test against the two limits could let it
    // through.
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), PreconditionError);
    auto longest = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(longest + TimeSpan::FromTicks(1), PreconditionError);
    // The smallest 64-bit number has no positive counterpart, so negating it must be refused
    // before it overflows.
    EXPECT_THROW(-TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min()), PreconditionError);
}

TEST(DateTime, AddsSpansWithinTheRangeAndComparesReadings) {
    DateTime start(2025, 12, 31, 23, 0, 0, Local);
    auto later = start + TimeSpan::FromHours(2);
    EXPECT_EQ(later, DateTime(2026, 1, 1, 1, 0, 0));
    EXPECT_EQ(later.Kind(), Local);
    EXPECT_DOUBLE_EQ((later - start).TotalMinutes(), 120);
    EXPECT_LT(start, later);
    // Readings compare whatever their kinds.
    EXPECT_EQ(start.WithKind(Utc), start);

    EXPECT_THROW(DateTime::MaxValue() + TimeSpan::FromTicks(1), PreconditionError);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan::FromTicks(1), PreconditionError);
    // From tick 0 this sum still fits in 64 bits, but it lies far past MaxTicks, so the check on
    // the range has to catch it rather than one on overflow.
    EXPECT_THROW(DateTime::MinValue() + TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max()),
                 PreconditionError);
}

TEST(DateTime, ConvertsThroughAZoneWithItsChangesOfOffset) {
    auto berlin = TimeZone::Named("Europe/Berlin");
    EXPECT_EQ(berlin.UtcOffset(DateTime(2026, 7, 1, 12, 0, 0, Utc)), TimeSpan::FromHours(2));
    EXPECT_EQ(berlin.UtcOffset(DateTime(2026, 1, 1, 12, 0, 0, Utc)), TimeSpan::FromHours(1));
    // 02:30 is skipped on 29 March and repeated on 25 October: the offset before the change holds.
    EXPECT_EQ(berlin.UtcOffset(DateTime(2026, 3, 29, 2, 30, 0, Local)), TimeSpan::FromHours(1));
    EXPECT_EQ(berlin.UtcOffset(DateTime(2026, 10, 25, 2, 30, 0, Local)), TimeSpan::FromHours(2));

    DateTime summer(2026, 7, 1, 12, 0, 0, Utc);
    auto local = summer.ToLocalTime(berlin);
    EXPECT_EQ(local, DateTime(2026, 7, 1, 14, 0, 0));
    EXPECT_EQ(local.Kind(), Local);
    EXPECT_EQ(local.ToUniversalTime(berlin), summer);
    EXPECT_EQ(local.ToUniversalTime(berlin).Kind(), Utc);
    // A time without zone is local to ToUniversalTime and UTC to ToLocalTime.
    EXPECT_EQ(DateTime(2026, 7, 1, 14, 0, 0).ToUniversalTime(berlin), summer);
    EXPECT_EQ(DateTime(2026, 7, 1, 12, 0, 0).ToLocalTime(berlin), local);

    EXPECT_THROW(DateTime::MaxValue().WithKind(Utc).ToLocalTime(PlusThree), PreconditionError);
    EXPECT_THROW(TimeZone::Fixed(TimeSpan::FromHours(15)), PreconditionError);
    EXPECT_THAT(ErrorText([] { (void)TimeZone::Named("Mars/Olympus"); }),
                testing::HasSubstr("\"Mars/Olympus\""));
}

TEST(DateTime, BinaryFormPacksTheKindAndKeepsTheInstantOfALocalTime) {
    DateTime instant(2026, 3, 1, 7, 0, 0);
    EXPECT_EQ(DateTime().ToBinary(), 0);
    EXPECT_EQ(DateTime::FromBinary(0), DateTime());
    EXPECT_EQ(DateTime::FromBinary(0).Kind(), Unspecified);
    // The kind sits in the two bits above the ticks: none set for unspecified, bit 62 for UTC, bit
    // 63 for local. MaxTicks is below 2^62, so ticks and kind cannot overlap.
    EXPECT_EQ(instant.WithKind(Utc).ToBinary(), instant.Ticks() | (std::int64_t{1} << 62));
    EXPECT_EQ(DateTime::FromBinary(instant.WithKind(Utc).ToBinary()).Kind(), Utc);

    // A local time is stored as its UTC ticks with the top bit set: a negative number.
    DateTime moscow(2026, 3, 1, 10, 0, 0, Local);
    auto stored = moscow.ToBinary(PlusThree);
    EXPECT_EQ(static_cast<std::uint64_t>(stored), static_cast<std::uint64_t>(instant.Ticks()) | (1ull << 63));
    EXPECT_EQ(DateTime::FromBinary(stored, PlusThree), moscow);
    // 07:00 UTC is 02:00 in New York in winter time: the reader's zone decides the reading, the
    // instant stays the same.
    auto elsewhere = DateTime::FromBinary(stored, TimeZone::Named("America/New_York"));
    EXPECT_EQ(elsewhere, DateTime(2026, 3, 1, 2, 0, 0));
    EXPECT_EQ(elsewhere.Kind(), Local);

    // An instant before year 1 wraps inside the field and comes back.
    DateTime earliest(1, 1, 1, 1, 0, 0, Local);
    // 01:00 at +03:00 is 22:00 UTC of the day before, 72,000,000,000 ticks below zero.
    EXPECT_EQ(DateTime::FromBinary(earliest.ToBinary(PlusThree), PlusThree), earliest);

    // In turn: both kind bits set, ticks one past the maximum, and a local time that fits in UTC
    // but passes the end of year 9999 once three hours are added.
    for (auto bad : {static_cast<std::int64_t>(3ull << 62), DateTime::MaxTicks + 1,
                     DateTime::MaxValue().WithKind(Local).ToBinary(TimeZone::Utc())}) {
        EXPECT_THROW(DateTime::FromBinary(bad, PlusThree), Error) << bad;
    }
}

TEST(DateTime, ParsesIsoAndInvariantTextsWithTheKindTheyState) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // 0.123456 s in ticks. Among the cases, 10:00 at +01:00 is 09:00 UTC and so 12:00 here; 10:00
    // at -05:30 is 15:30 UTC and so 18:30. Digits past the seventh are cut, not rounded:
    // .123456789 gives 1,234,567 ticks. Slashed dates put the month first.
    auto fraction = TimeSpan::FromTicks(1'234'560);
    const Case cases[] = {
        // The offset is converted to the reader's zone, here +03:00.
        {"2026-03-01T10:00:00.123456+01:00", DateTime(2026, 3, 1, 12, 0, 0) + fraction, Local},
        {"2026-03-01T10:00:00.123456789-0530",
         DateTime(2026, 3, 1, 18, 30, 0) + TimeSpan::FromTicks(1'234'567), Local},
        {"2026-03-01T10:00:00+03", DateTime(2026, 3, 1, 10, 0, 0), Local},
        {"2026-03-01T10:00:00Z", DateTime(2026, 3, 1, 10, 0, 0), Utc},
        {"2026-03-01 10:00", DateTime(2026, 3, 1, 10, 0, 0), Unspecified},
        {" 2026-03-01 ", DateTime(2026, 3, 1), Unspecified},
        {"03/07/2025 14:05:09", DateTime(2025, 3, 7, 14, 5, 9), Unspecified},
        {"3/7/2025 4:05", DateTime(2025, 3, 7, 4, 5, 0), Unspecified},
    };
    for (const auto& [text, expected, kind] : cases) {
        auto parsed = DateTime::Parse(text, PlusThree);
        EXPECT_EQ(parsed.Ticks(), expected.Ticks()) << text;
        EXPECT_EQ(parsed.Kind(), kind) << text;
    }

    // Among them: 2026 is no leap year, hour 24 and month 13 do not exist, an offset of 15 hours
    // is too large, a point needs digits after it, the slashed form takes no Z, and the last one
    // lies an hour before year 1.
    for (const char* bad : {"", "yesterday", "2026-02-29T00:00:00", "2026-03-01T24:00:00",
                            "13/01/2025 00:00:00", "2026-03-01T10:00:00+15:00", "2026-03-01T10:00:00.",
                            "2026-03-01T10:00:00 UTC", "03/07/2025 14:05:09Z", "0001-01-01T00:00:00+01:00"}) {
        EXPECT_FALSE(DateTime::TryParse(bad, PlusThree).has_value()) << bad;
        EXPECT_THAT(ErrorText([&] { (void)DateTime::Parse(bad, PlusThree); }),
                    testing::HasSubstr(std::string("\"") + bad + "\""));
    }
}

TEST(DateTime, WritesTextsThatReadBack) {
    auto berlin = TimeZone::Named("Europe/Berlin");
    DateTime summer = DateTime(2026, 7, 1, 14, 5, 9, Local) + TimeSpan::FromMilliseconds(500);
    EXPECT_EQ(summer.ToIsoString(berlin), "2026-07-01T14:05:09.5+02:00");
    EXPECT_EQ(DateTime::Parse(summer.ToIsoString(berlin), berlin), summer);
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, Local).ToIsoString(TimeZone::Named("America/St_Johns")),
              "2026-01-01T00:00:00-03:30");
    EXPECT_EQ(DateTime(5, 3, 7, 4, 5, 9, Utc).ToIsoString(), "0005-03-07T04:05:09Z");
    EXPECT_EQ(summer.ToInvariantString(), "07/01/2026 14:05:09");
    // The invariant form carries neither fraction nor kind: the half second is lost, and the kind
    // goes unnoticed here because equality ignores it.
    EXPECT_EQ(DateTime::Parse(summer.ToInvariantString()), summer - TimeSpan::FromMilliseconds(500));
}

TEST(DateTime, NowComesFromTheCurrentClockAndItsZone) {
    FixedClock clock;
    clock.now = DateTime(2026, 3, 1, 7, 0, 0, Utc);
    clock.zone = PlusThree;
    {
        // The clock is current while the scope lives; leaving the block brings back the system
        // clock, which the last lines rely on.
        ClockScope scope(clock);
        EXPECT_EQ(DateTime::UtcNow(), clock.now);
        EXPECT_EQ(DateTime::Now(), DateTime(2026, 3, 1, 10, 0, 0));
        EXPECT_EQ(DateTime::Now().Kind(), Local);
        EXPECT_EQ(TimeZone::Local().Name(), "UTC+03:00");
        EXPECT_EQ(DateTime(2026, 3, 1, 10, 0, 0, Local).ToUniversalTime(), clock.now);

        // The scope refers to the same clock object, so this change takes effect at once; a clock
        // that does not answer in UTC is refused.
        clock.now = clock.now.WithKind(Local);
        EXPECT_THROW(DateTime::UtcNow(), PreconditionError);
    }
    EXPECT_NE(DateTime::UtcNow(), DateTime(2026, 3, 1, 7, 0, 0)); // the system clock is back
    EXPECT_EQ(DateTime::UtcNow().Kind(), Utc);
}
