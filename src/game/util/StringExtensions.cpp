/*
 * Rewrites names between letter-case styles, by regular expression or character by character, and
 * leaves case changes and white space to Unicode. The patterns are function-local statics,
 * compiled at first use and kept for later calls. Only ToTitleCase follows the device language.
 */
#include "game/util/StringExtensions.h"

#include "game/util/Unicode.h"

#include "engine/base/Error.h"

#include <algorithm>

namespace Verelta::StringExtensions {

using Unicode::Culture;
using Unicode::Regex;

std::string ToSnakeCase(std::string_view str) {
    static const Regex wordStart("(?<=[a-z0-9])[A-Z]");
    // Lowering comes last because the pattern looks for capitals. HTMLParser has none after a
    // small letter and gives htmlparser.
    return Unicode::ToLower(wordStart.ReplaceAll(str, "_$0"), Culture::Invariant);
}

std::string ToTitleCase(std::string_view input) {
    Engine::Require(!input.empty(), "ToTitleCase(input): input cannot be empty");
    return Unicode::UpperFirst(input, Culture::Current);
}

std::string SnakeCaseToPascalCase(std::string_view s) {
    Engine::Require(!s.empty(), "SnakeCaseToPascalCase(s): s cannot be empty");
    Engine::Require(!s.ends_with('_'), "SnakeCaseToPascalCase(\"{}\"): a name cannot end with \"_\"", s);
    std::string result(s);
    // Works from the last "_" back, so positions to the left stay valid while the tail changes.
    for (auto at = result.rfind('_'); at != std::string::npos;
         at = at == 0 ? std::string::npos : result.rfind('_', at - 1)) {
        result = result.substr(0, at) +
                 Unicode::UpperFirst(std::string_view(result).substr(at + 1), Culture::Invariant);
    }
    return Unicode::UpperFirst(result, Culture::Invariant);
}

std::string SplitCamelCase(std::string_view str) {
    static const Regex beforeWord("(\\P{Ll})(\\P{Ll}\\p{Ll})");
    static const Regex afterSmall("(\\p{Ll})(\\P{Ll})");
    // In the other order camelCase would get two blanks, since beforeWord also matches a blank
    // followed by "Ca".
    return afterSmall.ReplaceAll(beforeWord.ReplaceAll(str, "$1 $2"), "$1 $2");
}

std::string PrettyCamelCase(std::string_view input) {
    static const Regex wordStart("((?<!^)([A-Z][a-z]|(?<=[a-z])[A-Z]))");
    std::string text(input);
    std::erase(text, '_');
    text = wordStart.ReplaceAll(text, " $1");
    return std::string(Unicode::TrimWhiteSpace(text));
}

std::string RemoveWhitespace(std::string_view input) { return Unicode::RemoveWhiteSpace(input); }

} // namespace Verelta::StringExtensions

namespace Verelta::StringBuilderExtensions {

void AppendLast(std::string& sb, char text, char removedSeparator) {
    Engine::Require(!sb.empty(), "AppendLast: the builder is empty");
    // Removes one separator at most: "a,b," with ']' gives "a,b]".
    if (sb.back() == removedSeparator) sb.pop_back();
    sb.push_back(text);
}

} // namespace Verelta::StringBuilderExtensions
