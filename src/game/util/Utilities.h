#pragma once

#include "game/util/Unicode.h"

#include "engine/base/DateTime.h"
#include "engine/base/Error.h"
#include "engine/base/TypeName.h"

#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Verelta {

/// The names of an enumeration's values, which C++ cannot list by itself. Each enumeration that
/// is read from text specialises it:
///
///     template <> struct EnumNames<CurrencyType> {
///         static constexpr std::pair<CurrencyType, std::string_view> values[] = {
///             {CurrencyType::Star, "Star"}, {CurrencyType::Ticket, "Ticket"}};
///     };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::values[0].first } -> std::convertible_to<E>;
    { EnumNames<E>::values[0].second } -> std::convertible_to<std::string_view>;
};

template <>
struct EnumNames<Engine::DayOfWeek> {
    using Day = Engine::DayOfWeek;
    static constexpr std::pair<Day, std::string_view> values[] = {
        {Day::Sunday, "Sunday"},       {Day::Monday, "Monday"},     {Day::Tuesday, "Tuesday"},
        {Day::Wednesday, "Wednesday"}, {Day::Thursday, "Thursday"}, {Day::Friday, "Friday"},
        {Day::Saturday, "Saturday"}};
};

namespace Utilities {

inline constexpr int secondsInDay = 86400;

/// The unit words of the time-span texts: localisation keys, inserted as they stand.
inline constexpr std::string_view day = "utils_timer_day";
inline constexpr std::string_view hour = "utils_timer_hour";
inline constexpr std::string_view minute = "utils_timer_minute";
inline constexpr std::string_view second = "utils_timer_second";

/// The text of a time span with the localisation keys as unit words.
std::string GetTimeString(float seconds, bool isHHMMSSformat = false);

namespace Detail {
template <NamedEnum E>
std::optional<E> Find(std::string_view value) {
    for (const auto& [enumerator, name] : EnumNames<E>::values)
        if (Unicode::EqualsIgnoringCase(name, value)) return enumerator;
    return std::nullopt;
}
} // namespace Detail

/// The value of E named exactly `value`, letter case included, or none.
template <NamedEnum E>
std::optional<E> FindExact(std::string_view value) {
    for (const auto& [enumerator, name] : EnumNames<E>::values)
        if (name == value) return enumerator;
    return std::nullopt;
}

/// The value of E named `value`, letters compared without regard to case. Raises
/// PreconditionError for a text that names none.
template <NamedEnum E>
E ParseEnum(std::string_view value) {
    if (auto found = Detail::Find<E>(value)) return *found;
    std::string names;
    for (const auto& each : EnumNames<E>::values)
        names += (names.empty() ? "" : ", ") + std::string(each.second);
    throw Engine::PreconditionError(
        fmt::format("\"{}\" names no value of {}: write one of {}", value, Engine::FullTypeName<E>(), names));
}

/// As ParseEnum, with `defaultValue` for a text that names no value; without one, raises
/// PreconditionError.
template <NamedEnum E>
E TryParseEnum(std::string_view value, std::optional<E> defaultValue = std::nullopt) {
    if (auto found = Detail::Find<E>(value)) return *found;
    if (defaultValue) return *defaultValue;
    throw Engine::PreconditionError(fmt::format(
        "`{0}` не является элементом `{1}`. Проверьте правильность вводимых данных или укажите defaultValue.",
        value, Engine::FullTypeName<E>()));
}

/// The name of a value of E; raises PreconditionError for a value without one.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [enumerator, name] : EnumNames<E>::values)
        if (enumerator == value) return name;
    throw Engine::PreconditionError(fmt::format("{} has no value {}", Engine::FullTypeName<E>(),
                                                static_cast<std::underlying_type_t<E>>(value)));
}

} // namespace Utilities
} // namespace Verelta
