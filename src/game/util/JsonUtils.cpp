#include "game/util/JsonUtils.h"

#include "engine/base/Error.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Verelta::JsonUtils {
namespace {

/// The text in double quotes, escaped; broken UTF-8 becomes replacement characters.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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

} // namespace Verelta::JsonUtils
