/*
 * Builds the members of a JSON object as text and reads whole numbers back with a range check.
 * Every CreateValue ends in Member, which escapes the key through Quoted and closes with a comma.
 * No state is kept between calls.
 */
#include "game/util/JsonUtils.h"

#include "engine/base/Error.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace Verelta::JsonUtils {
namespace {

/// The text in double quotes, escaped; broken UTF-8 becomes replacement characters.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The comma also follows an object's last member, so a caller that needs strict JSON has to drop
// it before the closing brace.
std::string Member(std::string_view key, std::string_view jsonValue) {
    return Quoted(key) + ":" + std::string(jsonValue) + ",";
}

} // namespace

std::string CreateValue(std::string_view key, std::string_view value, bool isStringValue) {
    return Member(key, isStringValue ? Quoted(value) : std::string(value));
}

std::string CreateValue(std::string_view key, std::string_view value) {
    return CreateValue(key, value, true);
}

std::string CreateValue(std::string_view key, int value) { return Member(key, fmt::format("{}", value)); }

std::string CreateValue(std::string_view key, float value) {
    Engine::Require(std::isfinite(value), "JsonUtils::CreateValue(\"{}\", {}): JSON has no such number", key,
                    value);
    return Member(key, fmt::format("{}", value));
}

std::string CreateValue(std::string_view key, const std::ostringstream& value) {
    return Member(key, value.str());
}

void AppendQuotes(std::string& sb, bool isStringValue) {
    if (isStringValue) sb += '"';
}

int ReadInt(const nlohmann::json& json) {
    constexpr auto lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    bool fits = true;
    // Unsigned is tested first because nlohmann counts an unsigned number as an integer too, and
    // one above the int64 range would turn negative in the signed test.
    if (json.is_number_unsigned())
        fits = json.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest);
    else if (json.is_number_integer())
        fits = json.get<std::int64_t>() >= lowest && json.get<std::int64_t>() <= highest;
    else if (json.is_number_float())
        // Below the next whole number past the range: the fraction is dropped.
        fits = json.get<double>() > lowest - 1.0 && json.get<double>() < highest + 1.0;
    // For decimals the whole part decides: 2147483647.5 passes and becomes 2147483647, while
    // 2147483648.0 raises.
    if (!fits)
        throw nlohmann::json::out_of_range::create(
            406, fmt::format("the number {} does not fit in a whole number of 32 bits", json.dump()), &json);
    // A value that is no number skips the range tests and is accepted or refused here.
    return json.get<int>();
}

} // namespace Verelta::JsonUtils
