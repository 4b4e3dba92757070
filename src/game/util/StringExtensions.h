#pragma once

#include <string>
#include <string_view>

// Letter-case conversions of names and texts, over UTF-8.
namespace Verelta::StringExtensions {

/// "_" before each capital A to Z that follows a small letter or a digit, then everything in
/// small letters by the same rules everywhere: HairStyle gives hair_style.
std::string ToSnakeCase(std::string_view str);
/// The first character in capitals by the device language's rules: monday gives Monday. Raises
/// PreconditionError for an empty input.
std::string ToTitleCase(std::string_view input);
/// Each "_" dropped and the character after it made a capital, then the first one too:
/// story_page gives StoryPage. Raises PreconditionError for a text that is empty or ends with "_".
std::string SnakeCaseToPascalCase(std::string_view s);
/// A blank between a run of capitals and the word after it, and between a small letter and what
/// is not one: HTMLParser gives HTML Parser, camelCase gives camel Case.
std::string SplitCamelCase(std::string_view str);
/// "_" dropped, a blank before each capital that starts a word or follows a small letter, and the
/// blanks at both ends trimmed: my_FieldName gives my Field Name.
std::string PrettyCamelCase(std::string_view input);
std::string RemoveWhitespace(std::string_view input);

} // namespace Verelta::StringExtensions

namespace Verelta::StringBuilderExtensions {

/// Appends `text` in place of a trailing `removedSeparator`, or after the text when there is none:
/// the end of a list written with separators. Raises PreconditionError for an empty builder.
void AppendLast(std::string& sb, char text, char removedSeparator = ',');

} // namespace Verelta::StringBuilderExtensions
