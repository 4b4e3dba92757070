/*
 * Runs the name conversions through one table of function, input and output, then checks the texts
 * they refuse and how AppendLast closes a separated list. The inputs include accented letters and
 * Unicode spaces, because the conversions work on characters and not on single bytes.
 */
#include "game/util/StringExtensions.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>

using namespace Verelta;

TEST(StringExtensions, ConvertNamesBetweenCases) {
    struct Case {
        std::string (*convert)(std::string_view);
        const char* input;
        const char* output;
    };
    // ToSnakeCase puts an underscore before an ASCII capital only after a small letter or digit,
    // so "ABCDef" stays one word; "Ä" is lowered but starts no new word. SplitCamelCase also parts
    // a run of capitals before its last one when a small letter follows: "HTML Parser".
    // PrettyCamelCase turns underscores into spaces and trims both ends, including the no-break
    // and ideographic spaces.
    const Case cases[] = {
        {StringExtensions::ToSnakeCase, "HairStyle", "hair_style"},
        {StringExtensions::ToSnakeCase, "Race", "race"},
        {StringExtensions::ToSnakeCase, "ABCDef", "abcdef"},
        {StringExtensions::ToSnakeCase, "Item2Name", "item2_name"},
        {StringExtensions::ToSnakeCase, "outfitÄrmel", "outfitärmel"},
        {StringExtensions::ToTitleCase, "monday", "Monday"},
        {StringExtensions::ToTitleCase, "éclair au Café", "Éclair au Café"},
        {StringExtensions::ToTitleCase, "9 lives", "9 lives"},
        {StringExtensions::SnakeCaseToPascalCase, "story_page", "StoryPage"},
        {StringExtensions::SnakeCaseToPascalCase, "a__b", "AB"},
        {StringExtensions::SnakeCaseToPascalCase, "_menu", "Menu"},
        {StringExtensions::SplitCamelCase, "HTMLParser", "HTML Parser"},
        {StringExtensions::SplitCamelCase, "camelCase", "camel Case"},
        {StringExtensions::SplitCamelCase, "ÉtéPlage", "Été Plage"},
        {StringExtensions::PrettyCamelCase, "my_FieldName", "my Field Name"},
        {StringExtensions::PrettyCamelCase, "_HairStyle_", "Hair Style"},
        {StringExtensions::PrettyCamelCase, "HTMLParser", "HTML Parser"},
        {StringExtensions::PrettyCamelCase, "\u00a0_HairStyle\u3000\n", "Hair Style"},
        {StringExtensions::PrettyCamelCase, "\u2003", ""},
        {StringExtensions::RemoveWhitespace, " a\tb\nc\u00a0d\u2003e ", "abcde"},
    };
    for (const auto& [convert, input, output] : cases)
        EXPECT_EQ(convert(input), output) << input;
}

TEST(StringExtensions, RefuseTextsTheyCannotConvert) {
    EXPECT_THROW(StringExtensions::ToTitleCase(""), Engine::PreconditionError);
    EXPECT_THROW(StringExtensions::SnakeCaseToPascalCase(""), Engine::PreconditionError);
    // A leading or doubled underscore is skipped, as the table above shows, but a trailing one has
    // no letter after it to capitalise and is refused.
    EXPECT_THROW(StringExtensions::SnakeCaseToPascalCase("story_"), Engine::PreconditionError);
}

TEST(StringBuilderExtensions, AppendLastReplacesATrailingSeparator) {
    struct Case {
        const char* builder;
        char separator;
        const char* result;
    };
    // One trailing separator is replaced if it is the given one; otherwise the ending is added
    // after the text. With ';' the comma of "a;b," therefore stays.
    for (auto [builder, separator, result] : {Case{"a,b,", ',', "a,b]"}, Case{"a,b", ',', "a,b]"},
                                              Case{"a;b;", ';', "a;b]"}, Case{"a;b,", ';', "a;b,]"}}) {
        std::string sb = builder;
        StringBuilderExtensions::AppendLast(sb, ']', separator);
        EXPECT_EQ(sb, result);
    }
    std::string empty;
    // An empty text has no last character to compare with the separator.
    EXPECT_THROW(StringBuilderExtensions::AppendLast(empty, ']'), Engine::PreconditionError);
}
