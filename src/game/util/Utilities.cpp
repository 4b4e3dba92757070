/*
 * Hands time-span formatting to DateTimeUtils, passing the localisation keys from day down to
 * second.
 */
#include "game/util/Utilities.h"

#include "game/util/DateTimeUtils.h"

namespace Verelta::Utilities {

std::string GetTimeString(float seconds, bool isHHMMSSformat) {
    return DateTimeUtils::GetTimeString(seconds, isHHMMSSformat, {day, hour, minute, second});
}

} // namespace Verelta::Utilities
