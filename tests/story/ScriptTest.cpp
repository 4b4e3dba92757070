/*
 * Reads scripts from strings and from the game's own files, and checks the lines, the commands
 * made of them and the faults reported. ParseScript keeps parameters as written, and CreateCommand
 * turns a line into a typed command. The game's commands are registered before parsing, because an
 * unknown command is a fault. Faults arrive together in one ScriptError, whose messages count
 * lines from one, while the script's own indices start at zero.
 */
#include "story/script/Script.h"
#include "GameCommands.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace Story;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode passes line endings on unchanged. A file that cannot be opened gives an empty
    // string and no error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The nameless value is found under the empty name. The result points into the line, so the script
// has to outlive it; null means that the parameter was not written.
const WrittenParameter* Written(const ScriptLine& line, const std::string& name) {
    for (auto& each : line.parameters)
        if (each.name == name) return &each;
    return nullptr;
}

} // namespace

TEST(Script, ReadsEveryKindOfLine) {
    StoryTesting::RegisterGameCommands();
    auto script =
        ParseScript("Cellar", "// a comment\n"
                              "== cellar\n"
                              "@background Cellar\n"
                              "@character Tom appearance:smile pos:0.3,0.1\n"
                              "The stairs end in water.\n"
                              "Tom: You have {Tactics} good ideas. Pick one.\n"
                              "@choice \"Pay the \\\"ferryman\\\"\" id:ferry goto:.cellar set:\"paid=true\" "
                              "if:\"Intuition>=2\"\n"
                              "@if Tactics+Intuition>=4\n"
                              "@else if:\"paid\"\n"
                              "@endIf\n"
                              "\r\n"
                              "@STOP\n");
    // The blank "\r\n" line counts, but the newline at the very end does not open a thirteenth
    // line.
    ASSERT_EQ(script->LineCount(), 12);
    EXPECT_EQ(script->Line(0).kind, ScriptLine::Kind::Comment);
    EXPECT_EQ(script->Line(1).kind, ScriptLine::Kind::Label);
    EXPECT_EQ(script->FindLabel("cellar"), 1);
    auto& character = script->Line(3);
    EXPECT_EQ(character.command->name, "character");
    EXPECT_EQ(Written(character, "")->text, "Tom");
    EXPECT_EQ(Written(character, "pos")->text, "0.3,0.1");
    EXPECT_EQ(script->Line(4).speaker, "");
    EXPECT_EQ(script->Line(5).speaker, "Tom");
    EXPECT_EQ(script->Line(5).text, "You have {Tactics} good ideas. Pick one.");
    auto& choice = script->Line(6);
    EXPECT_EQ(Written(choice, "")->text, "Pay the \"ferryman\"");
    EXPECT_EQ(Written(choice, "set")->text, "paid=true");
    EXPECT_EQ(Written(choice, "if")->text, "Intuition>=2");
    EXPECT_EQ(Written(script->Line(7), "")->text, "Tactics+Intuition>=4");
    // nextBranch leads from a condition to the place to try when it fails, here 7 to 8 to 9.
    // blockEnd leads straight to the @endIf.
    EXPECT_EQ(script->Line(7).nextBranch, 8);
    EXPECT_EQ(script->Line(8).nextBranch, 9);
    EXPECT_EQ(script->Line(7).blockEnd, 9);
    EXPECT_EQ(script->Line(11).command->name, "stop");

    auto aliased =
        ParseScript("Aliased", "@character Tom pose:sad position:0.2\n@SET a=1\n")->CreateCommand(0);
    // pose and position are accepted as other names for appearance and pos.
    EXPECT_EQ(dynamic_cast<Commands::ModifyCharacter&>(*aliased).Appearance.Value(), "sad");
    // A single number gives a list of one, not a pair filled up with a zero.
    EXPECT_EQ(dynamic_cast<Commands::ModifyCharacter&>(*aliased).Position.Value(), std::vector<float>{0.2f});

    auto made = script->CreateCommand(3);
    auto& modify = dynamic_cast<Commands::ModifyCharacter&>(*made);
    EXPECT_EQ(modify.Appearance.Value(), "smile");
    EXPECT_EQ(modify.Position.Value(), (std::vector<float>{0.3f, 0.1f}));
    // The line gives no duration, so this is the command's default.
    EXPECT_FLOAT_EQ(modify.Duration.Value(), 0.35f);
    EXPECT_EQ(made->Spot().Location(), "Cellar.story:4");
    // The offset counts from the label's own line: index 5 less the label's index 1 is 4, and
    // IndexOf goes back the same way. Lines ahead of the first label count from the top, under an
    // empty name.
    EXPECT_EQ(script->SpotOf(5), (LabelSpot{"cellar", 4}));
    EXPECT_EQ(script->IndexOf({"cellar", 4}), 5);
    EXPECT_EQ(script->SpotOf(0), (LabelSpot{"", 0}));
}

TEST(Script, ReportsEveryFaultOfAFileAtOnce) {
    StoryTesting::RegisterGameCommands();
    std::string text = "@background\n"                    // 1: missing nameless value
                       "@dance now\n"                     // 2: unknown command
                       "@character Tom mood:glum\n"       // 3: unknown parameter
                       "@wait soon\n"                     // 4: bad decimal
                       "@Goto .nowhere\n"                 // 5: unknown label
                       "Broken \xC3\x28 text\n"           // 6: broken UTF-8
                       "@set a==1\n"                      // 7: bad assignment
                       "@character Tom pos:0.5 pos:0.6\n" // 8: given twice
                       "@if\n"                            // 9: missing condition, no endIf
                       "== twice\n"                       // 10
                       "== twice\n"                       // 11: duplicate label
                       "@choice \"open quote id:x\n"      // 12: open quote
                       "Tom: {1 +}\n"                     // 13: bad expression
                       "@endIf\n"                         // 14: closes the @if of line 9
                       "@else\n"                          // 15: else without if
                       "@SetStat Tactics\n";              // 16: missing value:
    try {
        ParseScript("Broken", text);
        FAIL() << "a faulty script was read";
    } catch (const ScriptError& error) {
        std::string message = error.what();
        for (int line : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16})
            EXPECT_NE(message.find(fmt::format("Broken.story:{}: ", line)), std::string::npos)
                << "line " << line << "\n"
                << message;
        EXPECT_NE(message.find("Broken.story:5: no label \"nowhere\" in Broken"), std::string::npos)
            << message;
        EXPECT_NE(message.find("unknown command \"@dance\""), std::string::npos);
        // The byte C3 opens a two-byte character, and 28 cannot continue one.
        EXPECT_NE(message.find("Broken.story:6: broken UTF-8"), std::string::npos);
        EXPECT_EQ(message.find("Broken.story:10:"), std::string::npos);
        EXPECT_EQ(message.find("Broken.story:14:"), std::string::npos);
    }
}

TEST(Script, TheGamesScriptsReadWithTheirTranslations) {
    StoryTesting::RegisterGameCommands();
    auto folder = std::filesystem::path(STORY_SOURCE_DIR) / "content/scripts";
    for (int chapter = 0; chapter < 3; ++chapter) {
        auto name = fmt::format("Story{}", chapter);
        std::shared_ptr<Script> script;
        // An ASSERT ends the test here, since the loop below would otherwise use a null script.
        ASSERT_NO_THROW(script = ParseScript(name, ReadFile(folder / (name + ".story")))) << name;
        auto translations =
            ScriptTranslations::Parse(name + ".ru.tsv", ReadFile(folder / (name + ".ru.tsv")));
        // Translations are looked up by the text itself, so a line reworded in the script fails
        // here until its table has the new wording.
        for (auto& text : script->LocalizableTexts())
            EXPECT_NE(translations.Find(text.text), nullptr)
                << name << ":" << text.lineNumber << ": " << text.text;
    }
}

TEST(Script, TranslationFaultsNameTheirLines) {
    try {
        // A row needs exactly one tab: the first has it, the second has none and the third has
        // two. Both faults have to be named in one error, and the good row left out.
        ScriptTranslations::Parse("A.ru.tsv", "Yes\tДа\nNo tab here\nOne\ttwo\tthree\n");
        FAIL();
    } catch (const ScriptError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("A.ru.tsv:2:"), std::string::npos);
        EXPECT_NE(message.find("A.ru.tsv:3:"), std::string::npos);
        EXPECT_EQ(message.find("A.ru.tsv:1:"), std::string::npos);
    }
}
