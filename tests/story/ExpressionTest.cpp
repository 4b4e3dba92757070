/*
 * Runs the script expression language over a small map of variables and compares what comes back,
 * either as text or as a fragment of a fault message. Evaluate and Interpolate read names through
 * the variable source, Assign also writes back through it, and the two Check functions take no
 * source at all. A test that needs variables builds its own set, so assignments in one test don't
 * reach another.
 */
#include "story/script/Expression.h"

#include <gtest/gtest.h>
#include <map>

using namespace Story;

namespace {

struct Variables : VariableSource {
    // Values are stored as text, and the expressions treat them by content: "3" adds as a number,
    // "true" works as a condition. "big" is the largest signed 64-bit integer, so adding 1 already
    // overflows.
    std::map<std::string, std::string> values{{"Tactics", "3"}, {"Intuition", "1"},
                                              {"paid", "true"}, {"name", "Maren"},
                                              {"half", "0.5"},  {"big", "9223372036854775807"}};
    std::optional<std::string> ReadVariable(const std::string& name) override {
        auto found = values.find(name);
        // An empty optional marks an unknown name, as distinct from a variable whose text is
        // empty.
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void WriteVariable(const std::string& name, const std::string& value) override { values[name] = value; }
};

} // namespace

TEST(Expression, EvaluatesTheLanguage) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Results are compared as text, so number formatting counts too: 7 / 2 gives "3.5", while 8 /
    // 2 gives "4" with no fraction.
    Case cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3.5"},
        {"8 / 2", "4"},
        {"7 % 3", "1"},
        {"-Tactics + 1", "-2"},
        {"Tactics+Intuition>=4", "true"},
        {"Tactics > 3 || paid && !false", "true"},
        {"Tactics != 3", "false"},
        {"half * 4", "2"},
        {"\"a\" + name", "aMaren"},
        {"name == 'Maren'", "true"},
        {"'b' > 'a'", "true"},
        {"1.5 < 2", "true"},
    };
    Variables variables;
    for (auto& each : cases)
        EXPECT_EQ(Evaluate(each.expression, variables).ToText(), each.expected) << each.expression;
}

TEST(Expression, FaultsAreErrorsThatSayWhatIsWrong) {
    struct Case {
        const char* expression;
        const char* fault;
    };
    Case cases[] = {
        {"1 / 0", "division of 1 by zero"},
        {"Tactics % 0", "division of 3 by zero"},
        {"1.5 / 0", "by zero"},
        {"big + 1", "overflows"},
        {"big * 2", "overflows"},
        {"99999999999999999999", "too large"},
        {"unknown > 1", "no variable \"unknown\""},
        {"(1 + 2", "bracket is not closed"},
        {"1 +", "missing"},
        {"'open", "not closed"},
        {"Tactics && paid", "is not true or false"},
        {"name * 2", "needs numbers"},
        {"1 2", "unexpected"},
    };
    Variables variables;
    for (auto& each : cases) {
        try {
            Evaluate(each.expression, variables);
            // Reached only if Evaluate returns; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << each.expression << " did not fail";
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(each.fault), std::string::npos)
                << each.expression << ": " << error.what();
        }
    }
    // Deep nesting is refused rather than exhausting the stack.
    EXPECT_THROW(Evaluate(std::string(10000, '(') + "1" + std::string(10000, ')'), variables), ScriptError);
    // Prefix operators nest without any bracket, so the depth limit has to cover them as well.
    EXPECT_THROW(Evaluate(std::string(10000, '!') + "true", variables), ScriptError);
}

TEST(Expression, ChecksFormWithoutReadingVariables) {
    // Passes although the name is unknown and the divisor is zero, since only the form is checked;
    // nullopt means no fault.
    EXPECT_EQ(CheckExpression("unknown / 0 > 1"), std::nullopt);
    EXPECT_NE(CheckExpression("a >"), std::nullopt);
    EXPECT_NE(CheckExpression(""), std::nullopt);
    EXPECT_EQ(CheckAssignments("a=1; b += 2"), std::nullopt);
    EXPECT_NE(CheckAssignments("a 1"), std::nullopt);
    EXPECT_NE(CheckAssignments("=1"), std::nullopt);
}

TEST(Expression, AssignsInTurnAndInterpolates) {
    Variables variables;
    // Order matters: a becomes 1, then 1 * 5 = 5. The last part reads the old name before
    // overwriting it.
    Assign("a=1;Tactics+=2; a*=5 ;name = name + '!'", variables);
    EXPECT_EQ(variables.values["a"], "5");
    EXPECT_EQ(variables.values["Tactics"], "5");
    EXPECT_EQ(variables.values["name"], "Maren!");
    // A compound assignment needs a current value, and this name has none.
    EXPECT_THROW(Assign("missing+=1", variables), ScriptError);
    EXPECT_THROW(Assign("a/=0", variables), ScriptError);
    // Tactics is 5 here because of the assignments above. The script text holds a single
    // backslash, which keeps the brace literal and is dropped from the result.
    EXPECT_EQ(Interpolate("You have {Tactics} ideas, \\{not} {name}", variables),
              "You have 5 ideas, {not} Maren!");
}
