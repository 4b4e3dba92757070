#pragma once

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

// Members of JSON objects written by hand: "key":value, each followed by a comma.
namespace Verelta::JsonUtils {

/// `"key":"value",`, or with `isStringValue` false `"key":value,` where `value` is JSON text as it
/// stands. The key and a string value are escaped.
std::string CreateValue(std::string_view key, std::string_view value, bool isStringValue);
std::string CreateValue(std::string_view key, std::string_view value);
std::string CreateValue(std::string_view key, int value);
/// The shortest text that reads back as the same float, with a point. Raises PreconditionError for
/// a value that JSON cannot hold: not a number, or infinite.
std::string CreateValue(std::string_view key, float value);
/// The builder's text, as it stands.
std::string CreateValue(std::string_view key, const std::ostringstream& value);
/// Appends a double quote when `isStringValue`.
void AppendQuotes(std::string& sb, bool isStringValue);

/// A whole number read from stored JSON, as `get<int>()` reads it (a decimal loses its fraction),
/// except that a number outside int's range raises nlohmann's out_of_range instead of wrapping or
/// of undefined behaviour; what `get<int>()` refuses (a text, null, a list) raises its type_error.
int ReadInt(const nlohmann::json& json);

} // namespace Verelta::JsonUtils
