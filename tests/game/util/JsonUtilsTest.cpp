/*
 * Compares the exact text that CreateValue and AppendQuotes write with what is expected, and
 * checks which JSON numbers ReadInt turns into an int. Each written member is also parsed by
 * nlohmann::json, so an expected text that is not valid JSON fails too.
 */
#include "game/util/JsonUtils.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using namespace Verelta::JsonUtils;

TEST(JsonUtils, WritesAMemberThatReadsBackAsValidJson) {
    std::ostringstream nested;
    // A stream is taken as finished JSON: its text goes in without quotes or escapes, like a
    // string passed with false.
    nested << R"({"id": 3})";
    struct Case {
        std::string member;
        const char* text;
    };
    const Case cases[] = {
        {CreateValue("a", "b"), R"("a":"b",)"},
        {CreateValue("a", 5), R"("a":5,)"},
        {CreateValue("a", -0.25f), R"("a":-0.25,)"},
        {CreateValue("a", 1e20f), R"("a":1e+20,)"},
        {CreateValue("a", "true", false), R"("a":true,)"},
        {CreateValue("a", nested), R"("a":{"id": 3},)"},
        {CreateValue("say \"hi\"", "a\\b\n\x01"), R"("say \"hi\"":"a\\b\n\u0001",)"},
        {CreateValue("имя", "Тома"), "\"имя\":\"Тома\","},
        {CreateValue("broken", "\xff"), "\"broken\":\"\xef\xbf\xbd\","},
    };
    for (const auto& [member, text] : cases) {
        EXPECT_EQ(member, text);
        // A member ends in a comma, which JSON forbids before a closing brace, so it is cut off:
        // "a":5, becomes {"a":5}.
        auto object = "{" + member.substr(0, member.size() - 1) + "}";
        EXPECT_NO_THROW((void)nlohmann::json::parse(object)) << object;
    }
    // JSON has no notation for NaN or infinity.
    EXPECT_THROW(CreateValue("a", std::numeric_limits<float>::quiet_NaN()), Engine::PreconditionError);
    EXPECT_THROW(CreateValue("a", std::numeric_limits<float>::infinity()), Engine::PreconditionError);

    std::string sb = "x";
    AppendQuotes(sb, true);
    AppendQuotes(sb, false);
    EXPECT_EQ(sb, "x\"");
}

TEST(JsonUtils, ReadsAWholeNumberOnlyWhenItFitsInAnInt) {
    using nlohmann::json;
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3.
    const std::pair<const char*, int> fitting[] = {
        {"7", 7},
        {"-3", -3},
        {"2.7", 2},
        {"-2.7", -2},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (auto [text, value] : fitting)
        EXPECT_EQ(ReadInt(json::parse(text)), value) << text;
    // The long integer exceeds 64 bits, so the parser holds it as a double; it must still end in
    // out_of_range.
    for (const char* text :
         {"2147483648", "-2147483649", "2147483648.0", "1e34", "-1e34", "9999909999999999999999999"})
        EXPECT_THROW(ReadInt(json::parse(text)), json::out_of_range) << text;
    for (const char* text : {"\"7\"", "null", "[7]"})
        EXPECT_THROW(ReadInt(json::parse(text)), json::type_error) << text;
}
