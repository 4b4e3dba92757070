/*
 * Checks how the text of the stories file becomes a StoriesConfig, and that a wrong value ends the
 * read with a ConfigError that says where it is. Apart from the test of the shipped stories, the
 * file tests start from one story that reads, merge a small JSON patch over it and parse the
 * resulting text, so a test states just what differs. The last test needs no file: it pins down
 * the text form, equality and saved fields of StoryData.
 */
#include "game/novel/StoryConfig.h"
#include "game/core/ConfigFile.h"
#include "game/novel/StoryData.h"
#include "support/Stage.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

/// One story of the stories file, with `patch` merged over a story that reads.
std::string StoriesText(const nlohmann::json& patch, int stories = 1) {
    // The numbers here agree with each other: one book with one chapter, availableChapters 1,
    // totalChapters 3, passedBooksCount 1. The fault table relies on them, so changing one of them
    // changes which fault a patch causes.
    nlohmann::json story = {
        {"storage",
         {{"images", {{"images", {{"iPhone", "Pictures/Invitation"}}}}},
          {"itemsConfig", {{"items", nlohmann::json::array()}}}}},
        {"books",
         {{{"chapters",
            {{{"choices", {{"choices", {{{"id", "ask"}}, {{"id", "bribe"}, {"price", 12}}}}}},
              {"wardrobeViews", nlohmann::json::array()},
              {"relationshipsToShow", nlohmann::json::array()},
              {"unavilbleTranslations", {"Russian"}},
              {"starsReward", 0}}}}}}},
        {"id", 0},
        {"posters",
         {{"baseImage", nullptr},
          {"localizedImages", {{"English", "Stories/1/title_en"}, {"Russian", nullptr}}},
          {"poster", "Stories/1/card"}}},
        {"endScreen", {{"baseImage", nullptr}, {"localizedImages", {{"English", "Stories/1/end_en"}}}}},
        {"totalChapters", 3},
        {"availableChapters", 1},
        {"isInDevelopment", false},
        {"passedBooksCount", 1}};
    // A merge patch joins objects field by field but replaces arrays whole. An empty {} argument
    // arrives as JSON null, and merging a null would replace the entire story with null, hence the
    // test for an object.
    if (patch.is_object()) story.merge_patch(patch);
    nlohmann::json file = {{"stories", nlohmann::json::array()}};
    for (int i = 0; i < stories; ++i) {
        story["id"] = i;
        file["stories"].push_back(story);
    }
    // The loop has just numbered the stories by position, overwriting an id from the patch, so the
    // patched id is put back afterwards, on the last story alone. With id 5 and two stories the
    // ids are 0 and 5.
    if (patch.contains("id")) file["stories"].back()["id"] = patch["id"];
    return file.dump();
}

// The path goes in together with the text because the fault test expects to find it in the error
// message.
StoriesConfig Read(const std::string& text) {
    return ConfigFile::FromText("config/StoriesConfig.json", text).As<StoriesConfig>();
}

// GoogleTest builds a new fixture for each test, so the stage with the game's content is set up
// before the test body reads anything.
struct StoriesFile : ::testing::Test {
    Engine::Testing::Stage stage{Engine::Testing::Stage::Content::Game};
};

} // namespace

TEST_F(StoriesFile, TheShippedStoriesRead) {
    auto stories = StoriesConfig::Load();
    ASSERT_EQ(stories.stories.size(), 2u);
    auto& bell = stories.stories[0];
    EXPECT_EQ(bell.books[0].chapters.size(), 3u);
    auto candle = bell.books[0].GetChoice(0, "c1_candle");
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(candle->Price(), 10);
    EXPECT_EQ(bell.books[0].GetChoice(0, "c1_pocket")->Price(), 0);
    EXPECT_EQ(bell.books[0].GetChoice(0, "c2_both"), nullptr) << "a choice of another chapter";
    EXPECT_EQ(bell.posters.Get(Engine::SystemLanguage::Russian), "Stories/1/title_ru.png");
}

TEST_F(StoriesFile, AChoiceReadsAsFreeOrPaidAndAFreeOneIgnoresItsMark) {
    // "ask" is written without a price and reads as 0, while "bribe" carries 12.
    auto stories = Read(StoriesText({}));
    auto& chapter = stories.stories[0].books[0].chapters[0];
    auto ask = chapter.choices.FindById("ask");
    EXPECT_EQ(ask->Price(), 0);
    // Marking a free choice as locked has no effect: with price 0 it still reports itself
    // unlocked.
    ask->SetIsUnlocked(false);
    EXPECT_TRUE(ask->IsUnlocked());
    EXPECT_EQ(chapter.choices.FindById("bribe")->Price(), 12);
    EXPECT_EQ(chapter.choices.FindById("Ask"), nullptr) << "identifiers match exactly";
    EXPECT_EQ(chapter.unavilbleTranslations, std::vector{Engine::SystemLanguage::Russian});
}

TEST_F(StoriesFile, AFaultNamesTheFileTheFieldAndWhatWouldBeRight) {
    struct Case {
        nlohmann::json patch;
        int stories;
        std::string field;
        std::string says;
    };
    // Each patch breaks one rule. Two available chapters fit the total of 3 but not the single
    // chapter of books[0], while 4 is already more than the total, so the two rows reach different
    // messages. An id must equal the story's position: 5 stands at index 1. Two passed books need
    // a second book, and a field the config does not know is a fault as well.
    const Case cases[] = {
        {{{"availableChapters", 2}}, 1, "stories[0].availableChapters", "books[0] has only 1 chapters"},
        {{{"availableChapters", 4}}, 1, "stories[0].availableChapters", "more than the 3 chapters"},
        {{{"id", 5}}, 2, "stories[1].id", "number 1 in the list"},
        {{{"posters", {{"poster", "Stories/1/nothing"}}}},
         1,
         "stories[0].posters.poster",
         "Stories/1/nothing"},
        {{{"passedBooksCount", 2}}, 1, "stories[0].books", "played in book 2"},
        {{{"colour", "red"}}, 1, "stories[0].colour", "not a field"},
    };
    for (auto& each : cases) {
        // Adds the patch to a failure message, so it is clear which row failed.
        SCOPED_TRACE(each.patch.dump());
        try {
            Read(StoriesText(each.patch, each.stories));
            // Reached if the read did not throw. It is a non-fatal failure, so the remaining rows
            // still run.
            ADD_FAILURE() << "read without a fault";
        } catch (const ConfigError& error) {
            std::string what = error.what();
            EXPECT_NE(what.find("config/StoriesConfig.json"), std::string::npos) << what;
            EXPECT_NE(what.find(each.field), std::string::npos) << what;
            EXPECT_NE(what.find(each.says), std::string::npos) << what;
        }
    }
}

TEST_F(StoriesFile, ANegativePriceAndAnUnknownLanguageAreFaults) {
    // The patch replaces the books array whole, so the chapter has to be written out with its
    // other fields too, or a missing field could cause the fault in place of the value under test.
    auto chapterWith = [](nlohmann::json choices, nlohmann::json languages) {
        return nlohmann::json{{"books",
                               {{{"chapters",
                                  {{{"choices", {{"choices", choices}}},
                                    {"wardrobeViews", nlohmann::json::array()},
                                    {"relationshipsToShow", nlohmann::json::array()},
                                    {"unavilbleTranslations", languages},
                                    {"starsReward", 0}}}}}}}};
    };
    // The languages are left empty here, and in the next call the choice is a plain free one, so
    // each throw comes from the one bad value.
    EXPECT_THROW(Read(StoriesText(chapterWith({{{"id", "x"}, {"price", -1}}}, nlohmann::json::array()))),
                 ConfigError);
    EXPECT_THROW(Read(StoriesText(chapterWith({{{"id", "x"}}}, {"Klingon"}))), ConfigError);
}

// The arguments are story, book and chapter in that order, and the text prints them as given,
// counted from zero. Swapping story and chapter, as in (1, 2, 3) and (3, 2, 1), gives another
// address.
TEST(StoryData, ItsTextKeysAChapterAndItsNumbersDecideEquality) {
    EXPECT_EQ(StoryData(2, 0, 5).ToString(), "story_2_book_0_chapter_5");
    EXPECT_EQ(StoryData(1, 2, 3), StoryData(1, 2, 3));
    EXPECT_NE(StoryData(1, 2, 3), StoryData(3, 2, 1));
    EXPECT_EQ(nlohmann::json(StoryData(1, 0, 4)), (nlohmann::json{{"story", 1}, {"book", 0}, {"chapter", 4}}))
        << "the saves hold these three fields";
}
