/*
 * Converts date-times between calendar fields, tick counts, text and a packed 64-bit form, and
 * shifts them between UTC and a zone's local time. A reading is a count of 100 ns ticks since
 * 0001-01-01 plus a kind, and FromTicks refuses counts outside the years 1 to 9999. Parsing,
 * formatting and the binary form meet at those ticks, and TimeZone::UtcOffset supplies the
 * difference between local time and UTC. The current time and the default local zone come from one
 * process-wide clock pointer, which a ClockScope replaces for its lifetime.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <date/date.h>
#include <date/tz.h>
#include <fmt/format.h>

namespace Engine {
namespace {

constexpr std::int64_t DaysBefore1970 = 719'162;
constexpr std::int64_t UnixEpochTicks = DaysBefore1970 * TimeSpan::TicksPerDay;
// The ticks field of the binary form; a local time whose instant falls before year 1 wraps in it.
constexpr std::int64_t BinaryTicksLimit = std::int64_t{1} << 62;
// Keeps the low 62 bits, the ticks; the two bits above hold the kind: 0 unspecified, 1 UTC, 2
// local.
constexpr std::int64_t BinaryTicksMask = BinaryTicksLimit - 1;
constexpr std::uint64_t BinaryUtc = std::uint64_t{1} << 62;
// This is the sign bit, so the binary form of a local time is a negative number.
constexpr std::uint64_t BinaryLocal = std::uint64_t{2} << 62;
constexpr std::int64_t MaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

bool InRange(std::int64_t ticks) { return ticks >= 0 && ticks <= DateTime::MaxTicks; }

// Expects ticks that are not negative: the division truncates toward zero, which equals rounding
// down only from there on.
date::year_month_day Civil(std::int64_t ticks) {
    return date::year_month_day{date::sys_days{date::days{ticks / TimeSpan::TicksPerDay - DaysBefore1970}}};
}

/// Days from 0001-01-01 to the date, or -1 when there is no such date.
std::int64_t DayNumber(int year, int month, int day) {
    // Checked before the date types are built, because they store their fields in narrower
    // integers and an oversized number could wrap into a plausible one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return -1;
    date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                             date::day{static_cast<unsigned>(day)}};
    // Catches days the month does not have, such as 30 February, or 29 February outside a leap
    // year.
    if (!ymd.ok()) return -1;
    return date::sys_days{ymd}.time_since_epoch().count() + DaysBefore1970;
}

// Adds two tick counts and refuses a sum that does not fit 64 bits, since signed overflow is
// undefined in C++.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    Require(!__builtin_add_overflow(a, b, &sum), "TimeSpan arithmetic overflows: {} + {} ticks", a, b);
    return sum;
}

// Scales a count to ticks, rounding halves away from zero: 1.5 seconds become 15,000,000 ticks.
TimeSpan FromUnits(double count, std::int64_t unit, const char* name) {
    double ticks = std::round(count * static_cast<double>(unit));
    // The upper bound is strict because 2^63 itself does not fit the integer, while -2^63 does.
    // NaN and infinities are stopped here too, as casting them would be undefined.
    Require(std::isfinite(ticks) && ticks >= -0x1p63 && ticks < 0x1p63,
            "TimeSpan::From{}({}) is out of range", name, count);
    return TimeSpan::FromTicks(static_cast<std::int64_t>(ticks));
}

/// A reading shifted by an offset, which must stay inside the range.
DateTime Shifted(DateTime time, std::int64_t offsetTicks, DateTimeKind kind, const char* what) {
    std::int64_t ticks = time.Ticks() + offsetTicks;
    Require(InRange(ticks), "{} of {} falls outside 0001-01-01 to 9999-12-31", what,
            time.ToInvariantString());
    return DateTime::FromTicks(ticks, kind);
}

// Works in whole minutes and splits their absolute value, so that the sign appears once: -210
// minutes give "-03:30".
std::string OffsetText(TimeSpan offset) {
    auto minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    return fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                       std::abs(minutes) % 60);
}

/// Reads the text forms of a date-time; a fault raises Error with what is wrong and what is right.
class TextReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit TextReader(std::string_view text) : text(text) {}

    // Reads left to right with a single cursor. A slash anywhere selects the month-first form;
    // otherwise the text must be ISO 8601. Each successful path leaves through End, which rejects
    // leftover characters.
    DateTime Read(const TimeZone& zone) {
        bool invariant = text.find('/') != std::string_view::npos;
        int year = 0, month = 0, day = 0;
        if (invariant) {
            month = Number(1, 2, "the month");
            Expect('/');
            day = Number(1, 2, "the day");
            Expect('/');
            year = Number(4, 4, "the year");
        } else {
            year = Number(4, 4, "the year");
            Expect('-');
            month = Number(2, 2, "the month");
            Expect('-');
            day = Number(2, 2, "the day");
        }
        std::int64_t days = DayNumber(year, month, day);
        if (days < 0) Fail(fmt::format("{:04}-{:02}-{:02} is no date", year, month, day));
        std::int64_t ticks = days * TimeSpan::TicksPerDay;
        if (!Done()) {
            // Take moves the cursor only on a match, so the alternatives can be tried in turn. The
            // slash form accepts just a space here.
            if (!(Take(' ') || (!invariant && (Take('T') || Take('t')))))
                Fail("expected the time after the date");
            ticks += TimeOfDay(invariant);
        }
        // The slash form carries no zone, so a "Z" or an offset after it is reported by End as
        // unexpected text.
        if (invariant || Done()) return End(DateTime::FromTicks(ticks));
        if (Take('Z') || Take('z')) return End(DateTime::FromTicks(ticks, DateTimeKind::Utc));
        // The written offset only serves to find the instant and is not kept: 10:00+03:00 becomes
        // 07:00 UTC, which is then expressed in the caller's zone.
        std::int64_t utc = ticks - Offset();
        // Tested before FromTicks, so that the message quotes the text being read.
        if (!InRange(utc)) Fail("the instant falls outside 0001-01-01 to 9999-12-31");
        return End(DateTime::FromTicks(utc, DateTimeKind::Utc).ToLocalTime(zone));
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw Error(fmt::format("Cannot read \"{}\" as a date and time: {}. Write ISO 8601 "
                                "(2026-03-01T10:00:00+03:00) or MM/dd/yyyy HH:mm:ss",
                                text, problem));
    }

private:
    std::int64_t TimeOfDay(bool invariant) {
        int hour = Number(invariant ? 1 : 2, 2, "the hour");
        Expect(':');
        int minute = Number(2, 2, "the minutes");
        // Seconds may be left out, but a second colon demands two digits.
        int second = Take(':') ? Number(2, 2, "the seconds") : 0;
        if (hour > 23 || minute > 59 || second > 59) {
            Fail(fmt::format("{:02}:{:02}:{:02} is no time of day", hour, minute, second));
        }
        std::int64_t ticks = hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                             second * TimeSpan::TicksPerSecond;
        // Only the ISO form takes a fraction, after a point or a comma.
        if (!invariant && (Take('.') || Take(','))) ticks += Fraction();
        return ticks;
    }

    /// Seven digits make a tick; further ones are dropped.
    std::int64_t Fraction() {
        std::int64_t ticks = 0;
        int digits = 0;
        for (; !Done() && IsDigit(text[at]); ++at, ++digits) {
            // Later digits still advance the cursor, or End would reject them: ".12345678" gives
            // 1,234,567 ticks.
            if (digits < 7) ticks = ticks * 10 + (text[at] - '0');
        }
        if (digits == 0) Fail("expected digits after the decimal point");
        // Pads a short fraction to tick precision: ".5" reads as 5 and is multiplied by ten six
        // times, to 5,000,000 ticks.
        for (; digits < 7; ++digits)
            ticks *= 10;
        return ticks;
    }

    // Returns the signed offset in ticks, positive when local time is ahead of UTC.
    std::int64_t Offset() {
        int sign = Take('+') ? 1 : Take('-') ? -1 : 0;
        if (sign == 0) Fail("expected Z or an offset such as +03:00 after the time");
        int hours = Number(2, 2, "the hours of the offset");
        int minutes = 0;
        // The minutes and their colon are optional, so "+03", "+0300" and "+03:00" read alike.
        if (Take(':') || (!Done() && IsDigit(text[at]))) minutes = Number(2, 2, "the minutes of the offset");
        if (hours > 14 || minutes > 59)
            Fail(fmt::format("the offset {:02}:{:02} does not exist", hours, minutes));
        // The sign covers hours and minutes together: "-03:30" is minus 210 minutes.
        return sign * (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute);
    }

    DateTime End(DateTime time) const {
        if (!Done()) Fail(fmt::format("unexpected \"{}\" at the end", text.substr(at)));
        return time;
    }

    // Reads up to `most` digits and leaves any further digit to the next step: in "12345-01" the
    // year is 1234 and the expected dash then fails at the 5. The callers ask for at most four
    // digits, so the value cannot overflow.
    int Number(std::size_t fewest, std::size_t most, std::string_view what) {
        std::size_t start = at;
        int value = 0;
        while (!Done() && at - start < most && IsDigit(text[at]))
            value = value * 10 + (text[at++] - '0');
        if (at - start < fewest) Fail(fmt::format("expected {} digits for {}", fewest, what));
        return value;
    }

    void Expect(char c) {
        // Positions in messages count from 1.
        if (!Take(c)) Fail(fmt::format("expected '{}' at position {}", c, at + 1));
    }
    // Consumes the character only when it matches; at the end of the text it returns false.
    bool Take(char c) {
        if (Done() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool Done() const { return at == text.size(); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text;
    // Never passes the end of the text, because each advance follows a Done() check.
    std::size_t at = 0;
};

const SystemClock systemClock;
// Does not own the clock it points to. It starts at the system clock, so there is a current clock
// without any ClockScope.
std::atomic<const Clock*> currentClock{&systemClock};

} // namespace

// --- TimeSpan

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay, "Days"); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour, "Hours"); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute, "Minutes"); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond, "Seconds"); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond, "Milliseconds");
}

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(CheckedAdd(ticks, other.ticks)); }

// Goes through negation, so subtracting the shortest TimeSpan is refused there.
TimeSpan TimeSpan::operator-(TimeSpan other) const { return *this + -other; }

TimeSpan TimeSpan::operator-() const {
    // The smallest 64-bit integer has no positive counterpart, so negating it would be undefined.
    Require(ticks != INT64_MIN, "The negative of the shortest TimeSpan overflows");
    return TimeSpan(-ticks);
}

// --- DateTime

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind(kind) {
    std::int64_t days = DayNumber(year, month, day);
    Require(days >= 0, "DateTime: {:04}-{:02}-{:02} is no date between 0001-01-01 and 9999-12-31", year,
            month, day);
    // Hour 24 and second 60 are refused, so neither end-of-day midnight nor a leap second can be
    // written this way.
    Require(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59,
            "DateTime: {:02}:{:02}:{:02} is no time of day", hour, minute, second);
    ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
            second * TimeSpan::TicksPerSecond;
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    Require(InRange(ticks), "DateTime: {} ticks fall outside 0001-01-01 to 9999-12-31", ticks);
    DateTime time;
    time.ticks = ticks;
    time.kind = kind;
    return time;
}

DateTime DateTime::UtcNow() {
    auto now = Clock::Current().UtcNow();
    // A clock that returns another kind would otherwise have its reading taken for UTC by the
    // callers.
    Require(now.Kind() == DateTimeKind::Utc, "The current clock gave {}, which is no UTC time",
            now.ToIsoString());
    return now;
}

DateTime DateTime::Now() {
    const auto& clock = Clock::Current();
    return UtcNow().ToLocalTime(clock.Zone());
}

int DateTime::Year() const { return static_cast<int>(Civil(ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks).day())); }

// Takes the day number plus one modulo 7, counting from Sunday as 0. For 1970-01-01 that is
// 719,163 % 7 = 4, a Thursday.
DayOfWeek DateTime::WeekDay() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

// Counts from 1: 1 January gives 1 and 1 February gives 32.
int DateTime::DayOfYear() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerDay - DayNumber(Year(), 1, 1) + 1);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // The span alone may be near the 64-bit limits, so overflow is checked before the calendar
    // range.
    std::int64_t sum = CheckedAdd(ticks, span.Ticks());
    Require(InRange(sum), "{} plus {} s falls outside 0001-01-01 to 9999-12-31", ToInvariantString(),
            span.TotalSeconds());
    // Moves the reading itself and keeps its kind; no zone is consulted, so a local time is not
    // adjusted for a change of offset in between.
    return FromTicks(sum, kind);
}

DateTime DateTime::operator-(TimeSpan span) const { return *this + -span; }

// An unspecified time is treated as local here, whereas ToLocalTime treats it as UTC.
DateTime DateTime::ToUniversalTime(const TimeZone& zone) const {
    if (kind == DateTimeKind::Utc) return *this;
    return Shifted(*this, -zone.UtcOffset(*this).Ticks(), DateTimeKind::Utc, "The UTC time");
}

DateTime DateTime::ToLocalTime(const TimeZone& zone) const {
    if (kind == DateTimeKind::Local) return *this;
    // Marks the reading as UTC so that UtcOffset looks it up as an instant and not as a wall-clock
    // time.
    auto instant = WithKind(DateTimeKind::Utc);
    return Shifted(instant, zone.UtcOffset(instant).Ticks(), DateTimeKind::Local, "The local time");
}

// Packs ticks and kind into 64 bits. Unspecified and UTC times store their own ticks; a local time
// stores its UTC instant, so reading it in another zone yields that zone's local time.
std::int64_t DateTime::ToBinary(const TimeZone& zone) const {
    switch (kind) {
    case DateTimeKind::Unspecified:
        return ticks;
    case DateTimeKind::Utc:
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | BinaryUtc);
    case DateTimeKind::Local:
        break;
    }
    std::int64_t instant = ticks - zone.UtcOffset(*this).Ticks();
    // At +03:00, local midnight on 0001-01-01 is an instant three hours below zero. Adding 2^62
    // keeps it within the ticks field, clear of the kind bits.
    if (instant < 0) instant += BinaryTicksLimit;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(instant) | BinaryLocal);
}

DateTime DateTime::FromBinary(std::int64_t value, const TimeZone& zone) {
    auto bits = static_cast<std::uint64_t>(value);
    std::int64_t stored = value & BinaryTicksMask;
    auto outside = [value](std::int64_t ticks) {
        return Error(fmt::format("The time stamp {} decodes to {} ticks, outside 0001-01-01 to 9999-12-31",
                                 value, ticks));
    };
    if ((bits & BinaryLocal) == 0) {
        if (stored > MaxTicks) throw outside(stored);
        return FromTicks(stored, (bits & BinaryUtc) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    }
    if ((bits & BinaryUtc) != 0) {
        throw Error(
            fmt::format("The time stamp {} has both kind bits set, which no date-time writes", value));
    }
    // An instant shortly before year 1 was stored wrapped into the field.
    if (stored > BinaryTicksLimit - TimeSpan::TicksPerDay) stored -= BinaryTicksLimit;
    // Clamped only to look up the offset, since FromTicks refuses a negative instant. The sum
    // below uses the unclamped value: minus three hours with an offset of +03:00 gives tick 0
    // again.
    auto instant = FromTicks(std::clamp<std::int64_t>(stored, 0, MaxTicks), DateTimeKind::Utc);
    std::int64_t local = stored + zone.UtcOffset(instant).Ticks();
    if (!InRange(local)) throw outside(local);
    return FromTicks(local, DateTimeKind::Local);
}

DateTime DateTime::Parse(std::string_view text, const TimeZone& zone) {
    return TextReader(Trimmed(text)).Read(zone);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const TimeZone& zone) {
    try {
        return Parse(text, zone);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string DateTime::ToIsoString(const TimeZone& zone) const {
    auto text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(),
                            Second());
    if (auto fraction = ticks % TimeSpan::TicksPerSecond; fraction != 0) {
        // Zero-padded to seven digits before trailing zeros are cut: 50,000 ticks give "0050000"
        // and then ".005". The fraction is not zero, so a digit to stop at is always found.
        auto digits = fmt::format("{:07}", fraction);
        text += "." + digits.substr(0, digits.find_last_not_of('0') + 1);
    }
    switch (kind) {
    case DateTimeKind::Unspecified:
        break;
    case DateTimeKind::Utc:
        text += 'Z';
        break;
    case DateTimeKind::Local:
        text += OffsetText(zone.UtcOffset(*this));
        break;
    }
    return text;
}

// Writes neither the fraction of a second nor the kind, so both are lost when the text is read
// back.
std::string DateTime::ToInvariantString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", Month(), Day(), Year(), Hour(), Minute(),
                       Second());
}

// --- TimeZone

TimeZone TimeZone::Utc() { return TimeZone("UTC", nullptr, {}); }

// Leaves the database zone null, which makes UtcOffset return this offset for every time.
TimeZone TimeZone::Fixed(TimeSpan offset) {
    Require(offset.Ticks() >= -MaxOffsetTicks && offset.Ticks() <= MaxOffsetTicks,
            "TimeZone::Fixed: an offset of {} hours does not exist (at most 14 either way)",
            offset.TotalHours());
    return TimeZone("UTC" + OffsetText(offset), nullptr, offset);
}

TimeZone TimeZone::Named(std::string_view name) {
    try {
        const auto* zone = date::locate_zone(name);
        return TimeZone(std::string(zone->name()), zone, {});
    } catch (const std::runtime_error&) {
        throw Error(fmt::format("Unknown time zone \"{}\": name one of the time zone database, such as "
                                "Europe/Moscow",
                                name));
    }
}

TimeZone TimeZone::System() {
    // Initialized once per process, so the zone is looked up and a failure logged a single time; a
    // later change of the machine's zone is not noticed.
    static const TimeZone system = [] {
        try {
            const auto* zone = date::current_zone();
            return TimeZone(std::string(zone->name()), zone, {});
        } catch (const std::exception& error) {
            Log::Warning("The machine's time zone cannot be read ({}); local times are UTC", error.what());
            return Utc();
        }
    }();
    return system;
}

TimeZone TimeZone::Local() { return Clock::Current().Zone(); }

TimeSpan TimeZone::UtcOffset(DateTime time) const {
    if (zone == nullptr) return fixed;
    // Whole seconds since 1970, rounded down: what the database is indexed by.
    std::chrono::seconds seconds{date::floor<std::chrono::seconds>(
        std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>{time.Ticks() - UnixEpochTicks})};
    std::chrono::seconds offset;
    // An instant has exactly one offset. A wall-clock time may occur twice or not at all around a
    // change, and `first` then holds the offset in force before it: when clocks go back from
    // +02:00 to +01:00, a repeated 02:30 counts as +02:00.
    if (time.Kind() == DateTimeKind::Utc) {
        offset = zone->get_info(date::sys_seconds{seconds}).offset;
    } else {
        offset = zone->get_info(date::local_seconds{seconds}).first.offset;
    }
    return TimeSpan::FromTicks(offset.count() * TimeSpan::TicksPerSecond);
}

// --- Clock

const Clock& Clock::Current() { return *currentClock.load(); }

DateTime SystemClock::UtcNow() const {
    // The system clock counts from 1970, so its reading is cut to whole ticks and moved to the
    // year 1 origin.
    auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            std::chrono::system_clock::now().time_since_epoch());
    return DateTime::FromTicks(sinceEpoch.count() + UnixEpochTicks, DateTimeKind::Utc);
}

// Swaps the clock in for the whole process, not just this thread, and remembers the one before.
// The given clock must outlive the scope, and nested scopes must end in reverse order, or the
// destructor would restore the wrong clock.
ClockScope::ClockScope(const Clock& clock) : previous(currentClock.exchange(&clock)) {}

ClockScope::~ClockScope() { currentClock.store(previous); }

} // namespace Engine
