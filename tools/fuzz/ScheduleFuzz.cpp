// Schedule texts ("12 +3", "Monday 12 +3", "2 Monday 12 +3"), offer multipliers and stored time
// stamps: each read, or refused with an Error.

#include "Fuzz.h"

#include "game/util/DateTimeUtils.h"
#include "game/util/ParseUtils.h"

#include "engine/base/DateTime.h"
#include "engine/base/Error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Verelta;
    using Engine::Error;
    using Fuzz::Accepting;
    auto text = Fuzz::Text(data, size);
    Accepting<Error>([&] { DateTimeUtils::Target::GetTargetDateTimeDependingOnPattern(text); });
    Accepting<Error>([&] { ParseUtils::ParseHoursUTCAndDOW(text); });
    Accepting<Error>([&] { ParseUtils::ParseWeekAndDOWAndHours(text); });
    Accepting<Error>([&] { ParseUtils::ParseOfferMultiplier(text); });
    // A day word and a time, as the two fields of a configuration give them.
    auto tab = text.find('\t');
    if (tab != std::string_view::npos) {
        Accepting<Error>(
            [&] { DateTimeUtils::Target::GetTargetTime(text.substr(0, tab), text.substr(tab + 1)); });
    }
    if (auto stamp = Engine::DateTime::TryParse(text)) stamp->ToIsoString();
    return 0;
}
