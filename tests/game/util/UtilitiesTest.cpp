/*
 * Checks the conversion between enumeration values and their names, with its errors and defaults,
 * and the writing of time spans. The names come from a specialisation of EnumNames, which has to
 * be declared before the templates are used with Coin.
 */
#include "game/util/Utilities.h"

#include <gtest/gtest.h>

namespace Verelta::Testing {
enum class Coin { Star, Ticket, GoldenTicket };
}

template <>
struct Verelta::EnumNames<Verelta::Testing::Coin> {
    using Coin = Verelta::Testing::Coin;
    // Pairs each value with its name; parsing ignores letter case, but EnumName gives the spelling
    // written here.
    static constexpr std::pair<Coin, std::string_view> values[] = {
        {Coin::Star, "Star"}, {Coin::Ticket, "Ticket"}, {Coin::GoldenTicket, "GoldenTicket"}};
};

using namespace Verelta;
using Verelta::Testing::Coin;

TEST(Utilities, ParsesAnEnumerationByNameInAnyLetterCase) {
    struct Case {
        const char* text;
        Coin value;
    };
    for (auto [text, value] : {Case{"Star", Coin::Star}, Case{"star", Coin::Star},
                               Case{"TICKET", Coin::Ticket}, Case{"goldenticket", Coin::GoldenTicket}}) {
        EXPECT_EQ(Utilities::ParseEnum<Coin>(text), value) << text;
        EXPECT_EQ(Utilities::TryParseEnum<Coin>(text, Coin::Ticket), value) << text;
    }
    EXPECT_EQ(Utilities::EnumName(Coin::GoldenTicket), "GoldenTicket");
}

TEST(Utilities, ATextThatNamesNoValueRaisesUnlessThereIsADefault) {
    // The name must match in full: spaces are not trimmed, and "0" is not read as the number
    // behind Star.
    for (const char* text : {"", "Stars", " Star", "0"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Utilities::ParseEnum<Coin>(text), Engine::PreconditionError);
        EXPECT_EQ(Utilities::TryParseEnum<Coin>(text, Coin::Ticket), Coin::Ticket);
        try {
            Utilities::TryParseEnum<Coin>(text);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << "no error";
        } catch (const Engine::PreconditionError& error) {
            EXPECT_EQ(error.what(),
                      fmt::format("`{}` не является элементом `Verelta::Testing::Coin`. Проверьте "
                                  "правильность вводимых данных или укажите defaultValue.",
                                  text));
        }
    }
    // The cast makes a value that has no entry in the name table.
    EXPECT_THROW(Utilities::EnumName(static_cast<Coin>(7)), Engine::PreconditionError);
}

TEST(Utilities, WritesTimeSpansWithTheLocalisationKeysAsUnits) {
    // 3661 seconds are 1 hour, 1 minute and 1 second; the hour form leaves the second out. With
    // true, 59 seconds are written as minutes and seconds, each padded to two digits.
    EXPECT_EQ(Utilities::GetTimeString(3661), "01 utils_timer_hour 01 utils_timer_minute");
    EXPECT_EQ(Utilities::GetTimeString(59, true), "00 utils_timer_minute 59 utils_timer_second");
}
