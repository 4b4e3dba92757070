#pragma once

#include "engine/base/DateTime.h"

#include <string_view>

namespace Verelta {

/// How often a scheduled moment comes back.
enum class UpdateDayMode {
    None,      ///< the day word was not readable
    DayOfWeek, ///< on one weekday a week
    Everyday,
};

} // namespace Verelta

// The readers of schedule texts ("12 +3", "Monday 12 +3", "2 Monday 12 +3": an hour at a UTC
// offset, on a weekday, on the nth such weekday of the month) and of offer multipliers. A text
// that cannot be read raises Error; an hour outside the day, PreconditionError.
namespace Verelta::ParseUtils {

enum class RewardAmountType {
    Numeric,    ///< a plain amount
    Multiplied, ///< a multiple of the offer
};

struct DayAndMode {
    UpdateDayMode mode;
    Engine::DayOfWeek dow;
};

struct ModeAndHour {
    UpdateDayMode mode;
    int hoursUTC;
    Engine::DayOfWeek dow;
};

struct WeekdayHourAndWeek {
    Engine::DayOfWeek dow;
    int hoursUTC;
    int week;
};

struct OfferMultiplier {
    RewardAmountType type;
    float amount;
};

/// A weekday name or "Everyday", in any letter case. An unreadable word is logged as an error and
/// gives mode None; every mode but DayOfWeek comes with Sunday.
DayAndMode ParseUpdateModeAndDOW(std::string_view dowStr);
/// "12 +3": the hour at that offset as a UTC hour, which must lie in 0 to 23.
int ParseHoursUTC(std::string_view timeStr);
/// "Monday 12 +3".
ModeAndHour ParseHoursUTCAndDOW(std::string_view dateStr);
/// "2 Monday 12 +3": the second Monday of the month.
WeekdayHourAndWeek ParseWeekAndDOWAndHours(std::string_view dateStr);
/// "150" is an amount; "1.5xOffer" a multiple of the offer.
OfferMultiplier ParseOfferMultiplier(std::string_view input);

} // namespace Verelta::ParseUtils
