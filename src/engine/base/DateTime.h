#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace date {
class time_zone;
}

namespace Engine {

/// A signed length of time in ticks of 100 ns. Arithmetic that leaves the 64-bit range raises.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// Rounded to the nearest tick; NaN, infinities and lengths beyond the range raise.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks; }
    double TotalHours() const { return Total(TicksPerHour); }
    double TotalMinutes() const { return Total(TicksPerMinute); }
    double TotalSeconds() const { return Total(TicksPerSecond); }

    /// The parts of the length, each with its sign: whole days, then hours 0 to 23, and so on.
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks(ticks) {}
    double Total(std::int64_t unit) const { return static_cast<double>(ticks) / static_cast<double>(unit); }

    std::int64_t ticks = 0;
};

/// Whether a date-time is a reading of UTC, of the device's local clock, or of no stated zone.
enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime;

/// A rule that gives the offset from UTC at any time: UTC itself, a fixed offset, or a zone of the
/// system's time zone database.
class TimeZone {
public:
    static TimeZone Utc();
    /// Raises PreconditionError beyond 14 hours either way.
    static TimeZone Fixed(TimeSpan offset);
    /// A zone of the database by its name ("Europe/Moscow"); raises Error for an unknown one.
    static TimeZone Named(std::string_view name);
    /// The zone the machine is set to; UTC when it has none.
    static TimeZone System();
    /// The zone of the current clock: the device's.
    static TimeZone Local();

    const std::string& Name() const { return name; }
    /// The offset at the instant of a UTC time, or at a reading of a local (or zoneless) time. A
    /// reading that a change of offset repeats or skips takes the offset in force before the change.
    TimeSpan UtcOffset(DateTime time) const;

private:
    TimeZone(std::string name, const date::time_zone* zone, TimeSpan fixed)
        : name(std::move(name)), zone(zone), fixed(fixed) {}

    std::string name;
    const date::time_zone* zone = nullptr;
    TimeSpan fixed;
};

/// A reading of a clock between 0001-01-01 and 9999-12-31, in ticks of 100 ns, with its kind.
/// Comparisons look at the reading alone, whatever the kinds: convert first to compare instants.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    /// 0001-01-01 00:00:00 without zone: the zero date.
    constexpr DateTime() = default;
    /// Raises PreconditionError for a date that does not exist or a time of day out of range.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    /// The current time from the current clock (see Clock), in UTC or in its zone.
    static DateTime UtcNow();
    static DateTime Now();

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }
    /// The same reading with another kind; nothing is converted.
    DateTime WithKind(DateTimeKind other) const { return FromTicks(ticks, other); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    DayOfWeek WeekDay() const;
    /// 1 for 1 January.
    int DayOfYear() const;
    /// Midnight of the same day, of the same kind.
    DateTime Date() const { return FromTicks(ticks - ticks % TimeSpan::TicksPerDay, kind); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::TicksPerDay); }

    /// Raise PreconditionError when the result leaves 0001-01-01 to 9999-12-31.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(ticks - other.ticks); }
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

    /// A time without zone counts as local here, and as UTC in ToLocalTime.
    DateTime ToUniversalTime(const TimeZone& zone = TimeZone::Local()) const;
    DateTime ToLocalTime(const TimeZone& zone = TimeZone::Local()) const;

    /// Ticks and kind in one 64-bit value, the kind in the top two bits (00 no zone, 01 UTC,
    /// 10 local). A local time is stored as its instant and read back in the zone of the reader, so
    /// it denotes the same instant after the device changes its zone.
    std::int64_t ToBinary(const TimeZone& zone = TimeZone::Local()) const;
    /// Raises Error for a value that no date-time writes or that decodes outside the range.
    static DateTime FromBinary(std::int64_t value, const TimeZone& zone = TimeZone::Local());

    /// Reads ISO 8601 (2026-03-01, 2026-03-01T10:00:00.123456+03:00) or the invariant form
    /// (03/07/2025 14:05:09). The kind is what the text states: "Z" makes a UTC time, an offset a
    /// local time (converted to `zone`), neither a time without zone. Raises Error naming the text.
    static DateTime Parse(std::string_view text, const TimeZone& zone = TimeZone::Local());
    static std::optional<DateTime> TryParse(std::string_view text, const TimeZone& zone = TimeZone::Local());

    /// 2026-03-01T10:00:00.5+03:00: the fraction only when there is one, "Z" for UTC, the offset in
    /// `zone` for a local time, nothing for a time without zone.
    std::string ToIsoString(const TimeZone& zone = TimeZone::Local()) const;
    /// MM/dd/yyyy HH:mm:ss, with no zone and without the fraction of a second.
    std::string ToInvariantString() const;

private:
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

/// Where the current time and the device's zone come from. The system's is used unless a host
/// installs another (a simulated device) with a ClockScope.
class Clock {
public:
    virtual ~Clock() = default;
    /// A time of kind Utc.
    virtual DateTime UtcNow() const = 0;
    virtual TimeZone Zone() const { return TimeZone::System(); }

    static const Clock& Current();
};

class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
};

/// Makes `clock` the current one for as long as it lives; the one before comes back after.
class ClockScope {
public:
    explicit ClockScope(const Clock& clock);
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    const Clock* previous;
};

} // namespace Engine
