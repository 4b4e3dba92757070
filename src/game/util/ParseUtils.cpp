/*
 * Turns schedule texts and offer multipliers into plain values. The schedule readers split the
 * text with Words, read each number with ReadInteger and end in UtcHour, which turns hour and
 * offset into one UTC hour. Failures raise, except for a day word that cannot be read, which is
 * logged and comes back as a mode.
 */
#include "game/util/ParseUtils.h"

#include "game/util/StringExtensions.h"
#include "game/util/Unicode.h"
#include "game/util/Utilities.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace Verelta::ParseUtils {
namespace {

/// The words of a schedule text, which must have at least `count`. They are split at any white
/// space, as the schedule patterns' `\s` matches it.
std::vector<std::string_view> Words(std::string_view text, std::size_t count) {
    // Extra words pass, as only a minimum is required. The result holds views, so the caller's
    // text has to outlive it.
    Engine::Require(!text.empty(), "Cannot parse date. The string is null or empty.");
    auto words = Unicode::SplitAtWhiteSpace(text);
    Engine::Require(words.size() >= count, "Cannot parse date \"{}\": it needs {} words", text, count);
    return words;
}

/// A decimal number with an optional sign, and nothing else.
template <typename T>
std::optional<T> Number(std::string_view word) {
    // from_chars takes a minus but no plus, so the plus of an offset such as "+3" is removed by
    // hand. The next test then refuses "+-3", which would otherwise read as -3.
    bool plus = word.starts_with('+');
    if (plus) word.remove_prefix(1);
    if (plus && word.starts_with('-')) return std::nullopt;
    T value{};
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // The end must be reached, so "12a" gives nothing, and neither does an empty word or a number
    // too large for T.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

int ReadInteger(std::string_view word, std::string_view fault, std::string_view text) {
    if (auto value = Number<int>(word)) return *value;
    throw Engine::Error(std::string(fault) + std::string(text));
}

/// The UTC hour of an hour at an offset, which never moves the moment to another day.
int UtcHour(int hour, int offset, std::string_view text) {
    // "12 +3" gives 9; "1 +3" gives -2, the day before, and raises. The subtraction is done in
    // long long because two extreme ints could overflow.
    auto utc = static_cast<long long>(hour) - offset;
    Engine::Require(utc >= 0 && utc <= 23,
                    "Некорректное время. Время должно быть в пределах от 0 до 24 часов: {}", text);
    return static_cast<int>(utc);
}

constexpr std::string_view HoursFault = "Некорректно указаны часы: ";

} // namespace

DayAndMode ParseUpdateModeAndDOW(std::string_view dowStr) {
    // Lower case first, then title case, so that "MONDAY" and "monday" both become "Monday", the
    // form compared below.
    auto word = StringExtensions::ToTitleCase(Unicode::ToLower(dowStr, Unicode::Culture::Current));
    for (const auto& [day, name] : EnumNames<Engine::DayOfWeek>::values)
        if (word == name) return {UpdateDayMode::DayOfWeek, day};
    if (word == "Everyday") return {UpdateDayMode::Everyday, Engine::DayOfWeek::Sunday};
    Engine::Log::Error("DayOfWeek cannot be parsed: {}", word);
    return {UpdateDayMode::None, Engine::DayOfWeek::Sunday};
}

int ParseHoursUTC(std::string_view timeStr) {
    auto words = Words(timeStr, 2);
    int hour = ReadInteger(words[0], HoursFault, timeStr);
    int offset = ReadInteger(words[1], "Некорректно указан часовой пояс: ", timeStr);
    return UtcHour(hour, offset, timeStr);
}

ModeAndHour ParseHoursUTCAndDOW(std::string_view dateStr) {
    auto words = Words(dateStr, 3);
    // An unreadable day word does not stop the reading: the hour is still parsed and returned with
    // mode None.
    auto [mode, dow] = ParseUpdateModeAndDOW(words[0]);
    int hour = ReadInteger(words[1], HoursFault, dateStr);
    int offset = ReadInteger(words[2], HoursFault, dateStr);
    return {mode, UtcHour(hour, offset, dateStr), dow};
}

WeekdayHourAndWeek ParseWeekAndDOWAndHours(std::string_view dateStr) {
    auto words = Words(dateStr, 4);
    // The week is returned as read, so its range is for the caller to check.
    int week = ReadInteger(words[0], "Некорректно указана неделя: ", dateStr);
    auto dow = ParseUpdateModeAndDOW(words[1]).dow;
    int hour = ReadInteger(words[2], HoursFault, dateStr);
    int offset = ReadInteger(words[3], HoursFault, dateStr);
    return {dow, UtcHour(hour, offset, dateStr), week};
}

OfferMultiplier ParseOfferMultiplier(std::string_view input) {
    static const Unicode::Regex amount("\\G\\d+$");
    static const Unicode::Regex multiple("\\G[+-]?([0-9]*[.])?[0-9]+[x]\\D+$");
    auto wrongFormat = [input] {
        return Engine::Error("Строка " + std::string(input) + " введена в неверном формате");
    };
    if (amount.MatchesAtStart(input)) {
        auto value = Number<int>(input);
        // Digits alone may still fail here, as when the amount exceeds an int. Amounts above
        // 16777216 may be rounded by the float.
        if (!value) throw wrongFormat();
        return {RewardAmountType::Numeric, static_cast<float>(*value)};
    }
    if (!multiple.MatchesAtStart(input)) throw wrongFormat();
    // The pattern guarantees an x, so find succeeds and the substr after it stays in range:
    // "1.5xOffer" splits into "1.5" and "Offer". A second x would end the name.
    auto factor = input.substr(0, input.find('x'));
    auto rest = input.substr(factor.size() + 1);
    auto name = rest.substr(0, rest.find('x'));
    // The pattern admits a sign, so "-2xOffer" yields -2.
    auto number = Number<float>(factor);
    if (!number) throw Engine::Error("Некорректно указан множитель: " + std::string(factor));
    if (name != "Offer") throw Engine::Error("Неизвестный множитель: " + std::string(name));
    return {RewardAmountType::Multiplied, *number};
}

} // namespace Verelta::ParseUtils
