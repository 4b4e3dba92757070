/*
 * Feeds the day, hour and offer parsers with good and bad texts and checks the values, the exact
 * error messages and the logged lines. Attempt turns a thrown error into an Outcome, so that a
 * table can hold successes and failures side by side. The tables also keep two kinds of failure
 * apart: a broken precondition and an ordinary error about the text.
 */
#include "game/util/ParseUtils.h"

#include "game/GameRun.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>
#include <variant>

using namespace Verelta;
using namespace Verelta::ParseUtils;
using Engine::DayOfWeek;
using Verelta::Testing::LogLines;

namespace {

/// What a parse gave: its result, or the text of what it raised and whether that was a
/// broken precondition.
template <typename T>
struct Outcome {
    // Holds the error's message instead of a T when the parse threw.
    std::variant<T, std::string> value;
    bool precondition = false;
};

// PreconditionError is caught first, so that the flag is set even if the handler for Error would
// accept it too. An exception of another type is not caught and fails the test.
template <typename T, typename Parse>
Outcome<T> Attempt(Parse parse, std::string_view text) {
    try {
        return {parse(text)};
    } catch (const Engine::PreconditionError& error) {
        return {std::string(error.what()), true};
    } catch (const Engine::Error& error) {
        return {std::string(error.what()), false};
    }
}

// An expected error in a table row. Rows that leave out the flag expect an ordinary error.
struct Fault {
    std::string text;
    bool precondition = false;
};

} // namespace

TEST(ParseUtils, ReadsADayWordInAnyLetterCase) {
    struct Case {
        const char* word;
        UpdateDayMode mode;
        DayOfWeek dow;
        const char* logged;
    };
    // The word is put into title case before it is looked up, which is why "fUNDAY" is logged as
    // "Funday". An unknown word does not throw: it logs an error and gives None with Sunday.
    // Sunday also fills the day for "everyday", so read the mode before the day.
    const Case cases[] = {
        {"monday", UpdateDayMode::DayOfWeek, DayOfWeek::Monday, nullptr},
        {"SATURDAY", UpdateDayMode::DayOfWeek, DayOfWeek::Saturday, nullptr},
        {"everyday", UpdateDayMode::Everyday, DayOfWeek::Sunday, nullptr},
        {"fUNDAY", UpdateDayMode::None, DayOfWeek::Sunday, "DayOfWeek cannot be parsed: Funday"},
        {"Mon", UpdateDayMode::None, DayOfWeek::Sunday, "DayOfWeek cannot be parsed: Mon"},
    };
    for (const auto& [word, mode, dow, logged] : cases) {
        SCOPED_TRACE(word);
        LogLines errors(Engine::LogLevel::Error);
        auto read = ParseUpdateModeAndDOW(word);
        EXPECT_EQ(read.mode, mode);
        EXPECT_EQ(read.dow, dow);
        EXPECT_EQ(errors.Lines(), logged ? std::vector<std::string>{logged} : std::vector<std::string>{});
    }
    EXPECT_THROW(ParseUpdateModeAndDOW(""), Engine::PreconditionError);
}

TEST(ParseUtils, AnHourAtAnOffsetIsAUtcHourOfTheSameDay) {
    const std::string outside = "Некорректное время. Время должно быть в пределах от 0 до 24 часов: ";
    struct Case {
        const char* text;
        std::variant<int, Fault> expected;
    };
    // The offset is subtracted from the hour: 12 +3 gives 9 and 20 -3 gives 23. A result outside
    // the day is refused, not wrapped: 21 -3 would be 24 and 1 +3 would be -2. For 2147483647 -1
    // the difference no longer fits in an int and must still be refused. Extra spaces and words
    // after the second are ignored.
    const Case cases[] = {
        {"12 +3", 9},
        {"20 -3", 23},
        {"  0   0 ", 0},
        {"12 +3 and more", 9},
        {"21 -3", Fault{outside + "21 -3", true}},
        {"1 +3", Fault{outside + "1 +3", true}},
        {"2147483647 -1", Fault{outside + "2147483647 -1", true}},
        {"12 |3", Fault{"Некорректно указан часовой пояс: 12 |3"}},
        {"12 +-3", Fault{"Некорректно указан часовой пояс: 12 +-3"}},
        {"x +3", Fault{"Некорректно указаны часы: x +3"}},
        {"99999999999 +3", Fault{"Некорректно указаны часы: 99999999999 +3"}},
        {"", Fault{"Cannot parse date. The string is null or empty.", true}},
        {"12", Fault{"Cannot parse date \"12\": it needs 2 words", true}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        auto outcome = Attempt<int>(ParseHoursUTC, text);
        // The alternative held by the row decides what is expected. If the parse went the other
        // way, std::get throws and the test fails.
        if (auto* hour = std::get_if<int>(&expected)) {
            EXPECT_EQ(std::get<int>(outcome.value), *hour);
        } else {
            const auto& fault = std::get<Fault>(expected);
            EXPECT_EQ(std::get<std::string>(outcome.value), fault.text);
            EXPECT_EQ(outcome.precondition, fault.precondition);
        }
    }
}

TEST(ParseUtils, ReadsWeeklyAndMonthlyTexts) {
    // Day, hour, offset; the monthly form puts the week in front. The hour is converted as in
    // ParseHoursUTC, so 10 -2 gives 12.
    auto weekly = ParseHoursUTCAndDOW("Monday 12 +3");
    EXPECT_EQ(weekly.mode, UpdateDayMode::DayOfWeek);
    EXPECT_EQ(weekly.hoursUTC, 9);
    EXPECT_EQ(weekly.dow, DayOfWeek::Monday);
    auto daily = ParseHoursUTCAndDOW("everyday 10 -2");
    EXPECT_EQ(daily.mode, UpdateDayMode::Everyday);
    EXPECT_EQ(daily.hoursUTC, 12);
    auto monthly = ParseWeekAndDOWAndHours("2 friday 23 +0");
    EXPECT_EQ(monthly.dow, DayOfWeek::Friday);
    EXPECT_EQ(monthly.hoursUTC, 23);
    EXPECT_EQ(monthly.week, 2);
    // The monthly form accepts "Everyday" as well and reports Sunday for it.
    EXPECT_EQ(ParseWeekAndDOWAndHours("1 Everyday 12 +3").dow, DayOfWeek::Sunday);

    struct Case {
        const char* text;
        std::string fault;
        bool monthly;
    };
    // A bad offset is reported here as bad hours, with the whole text quoted, whereas
    // ParseHoursUTC names the time zone for the same "12 |3".
    const Case faults[] = {
        {"Monday 12 |3", "Некорректно указаны часы: Monday 12 |3", false},
        {"Monday x +3", "Некорректно указаны часы: Monday x +3", false},
        {"x Monday 12 +3", "Некорректно указана неделя: x Monday 12 +3", true},
        {"2 Monday 12 x", "Некорректно указаны часы: 2 Monday 12 x", true},
    };
    for (const auto& [text, fault, isMonthly] : faults) {
        // The two parsers return different types; taking one int from each lets both go through
        // Attempt<int>.
        auto outcome = isMonthly ? Attempt<int>([](auto t) { return ParseWeekAndDOWAndHours(t).week; }, text)
                                 : Attempt<int>([](auto t) { return ParseHoursUTCAndDOW(t).hoursUTC; }, text);
        EXPECT_EQ(std::get<std::string>(outcome.value), fault) << text;
        EXPECT_FALSE(outcome.precondition) << text;
    }
    EXPECT_THROW(ParseHoursUTCAndDOW(""), Engine::PreconditionError);
    EXPECT_THROW(ParseWeekAndDOWAndHours(""), Engine::PreconditionError);
}

TEST(ParseUtils, ReadsAnOfferMultiplier) {
    struct Case {
        const char* text;
        std::variant<OfferMultiplier, std::string> expected;
    };
    // A bare whole number is a Numeric amount; a number, an "x" and the word "Offer" make a
    // Multiplied one, with an optional sign and fraction. The word is matched by exact letter case
    // and read up to a further "x", so "2xOffxer" complains about "Off". Text that does not have
    // this shape, or a whole number too large, gets the format error instead.
    const Case cases[] = {
        {"150", OfferMultiplier{RewardAmountType::Numeric, 150}},
        {"2xOffer", OfferMultiplier{RewardAmountType::Multiplied, 2}},
        {"1.5xOffer", OfferMultiplier{RewardAmountType::Multiplied, 1.5f}},
        {"-.5xOffer", OfferMultiplier{RewardAmountType::Multiplied, -0.5f}},
        {"+2xOffer", OfferMultiplier{RewardAmountType::Multiplied, 2}},
        {"2xBonus", "Неизвестный множитель: Bonus"},
        {"2xOffxer", "Неизвестный множитель: Off"},
        {"2xoffer", "Неизвестный множитель: offer"},
        {"x2", "Строка x2 введена в неверном формате"},
        {"2xOffer3", "Строка 2xOffer3 введена в неверном формате"},
        {"99999999999", "Строка 99999999999 введена в неверном формате"},
        {"", "Строка  введена в неверном формате"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        auto outcome = Attempt<OfferMultiplier>(ParseOfferMultiplier, text);
        if (auto* multiplier = std::get_if<OfferMultiplier>(&expected)) {
            // Ends the test here with the parser's message, before the std::get calls below could
            // throw.
            ASSERT_TRUE(std::holds_alternative<OfferMultiplier>(outcome.value))
                << std::get<std::string>(outcome.value);
            EXPECT_EQ(std::get<OfferMultiplier>(outcome.value).type, multiplier->type);
            EXPECT_EQ(std::get<OfferMultiplier>(outcome.value).amount, multiplier->amount);
        } else {
            EXPECT_EQ(std::get<std::string>(outcome.value), std::get<std::string>(expected));
        }
    }
}
