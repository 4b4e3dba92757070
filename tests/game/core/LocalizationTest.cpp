/*
 * Checks how the tab-separated table is read for one language, and what a lookup gives when it
 * cannot succeed. The parsing tests call the reader directly on short texts; the last test goes
 * through a run without a table and then a launched game.
 */
#include "game/core/Localization.h"
#include "game/GameDrive.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {
std::map<std::string, std::string> Parse(const std::string& text, const std::string& language) {
    std::map<std::string, std::string> table;
    TSVReader::Parse(text, language, table);
    return table;
}
} // namespace

TEST(Localization, TheTableIsReadByTheColumnThatNamesTheLanguage) {
    // Line ends are mixed on purpose, with a blank line between rows: no stray carriage return may
    // end up in a key or in the last cell.
    std::string text = "Key\tEnglish\tRussian\r\n"
                       "play\tPlay\tИграть\n\r"
                       "\n"
                       "short\tOnly English\n"
                       "play\tSecond\tВторой\n"
                       "quoted\t\"a\tb\"\t\"в\tг\"\n"
                       "lines\tOne\\nTwo\tОдин\\nДва\n";
    auto russian = Parse(text, "Russian");
    EXPECT_EQ(russian.at("play"), "Играть");      // the first of two rows with one key wins
    EXPECT_FALSE(russian.contains("short"));      // no cell in the language's column
    EXPECT_EQ(russian.at("quoted"), "\"в\tг\"");  // a tab inside quotes does not split
    EXPECT_EQ(russian.at("lines"), "Один\\nДва"); // stored unchanged
    auto english = Parse(text, "English");
    EXPECT_EQ(english.at("short"), "Only English");
    auto unknown = Parse(text, "German"); // no column names it: the keys themselves
    EXPECT_EQ(unknown.at("play"), "play");
}

TEST(Localization, TheHeaderAlsoSplitsAtEqualsSigns) {
    // The header gives three columns, Russian being the third. Split at tabs alone, Russian would
    // be the second and "play" would read "Play".
    auto table = Parse("Key=English\tRussian\nplay\tPlay\tИграть\n", "Russian");
    EXPECT_EQ(table.at("play"), "Играть");
}

TEST(Localization, AnUnreadTableOrAMissingKeyIsLoggedAndNeverRaises) {
    // Outlives both runs below, so it holds the lines of each.
    Testing::LogLines errors{Engine::LogLevel::Error};
    {
        Testing::DeviceClock clock;
        Testing::GameRun run{clock};
        EXPECT_EQ(Localization::Get("menu_play"), "menu_play");
    }
    Testing::GameDrive game;
    game.Launch();
    // With a table loaded, a missing key gives this fixed text; without a table, the key itself
    // comes back.
    EXPECT_EQ(Localization::Get("no_such_key"), "Translation error");
    auto logged = [&](const std::string& line) {
        return std::ranges::find(errors.Lines(), line) != errors.Lines().end();
    };
    EXPECT_TRUE(logged("LanguageController hasn't been initialized while reading menu_play"));
    EXPECT_TRUE(logged("File doesn't contains key no_such_key"));
}
