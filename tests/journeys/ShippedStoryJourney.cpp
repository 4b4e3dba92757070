// The shipped story played through the driver by a new player, from the first launch to the finish
// screen of its last chapter, in each language: the day's reward taken, every chapter opened from
// the story's page with the Tickets a new player has, choices picked that the Stars allow (a paid
// one whenever they do), each wardrobe taken as it opens and the timed choice let run out. Nothing
// is bought and no advert is watched. At every step nothing may show "Translation error", and at
// the end the game must have logged no error and the counts never gone below zero.

#include "Journey.h"

#include <gtest/gtest.h>

#include <set>

using nlohmann::json;
using Verelta::Testing::Phone;

namespace {

constexpr int ShippedChapters = 3;

struct Played {
    std::vector<std::string> errors;
    std::set<std::string> untranslated;
    int finishes = 0;
    /// The chapter of each finish screen, and the choices taken, by their script ids.
    std::vector<int> finished;
    std::vector<std::string> picks;
    int paidChoices = 0;
    int wardrobes = 0;
    bool timerRanOut = false;
    std::int64_t lowestStars = 0, lowestTickets = 0;
    json last;
};

/// A language, and whether its player takes the last free choice of a set rather than the first, so
/// that the two languages read different branches.
struct Reader {
    const char* language;
    bool lastFree;
};

void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.language << (reader.lastFree ? ", last free choices" : ", first free choices");
}

class ShippedStory : public ::testing::TestWithParam<Reader> {
protected:
    Engine::Testing::TempFolder root;
    Phone phone{root.Path() / "data", root.Path() / "cloud.sqlite", VERELTA_CONTENT_DIR,
                "2026-03-01T10:00:00Z", GetParam().language};
    Played played;

    /// Whether a command works now; a failure is no fault, only not the way on.
    bool Try(const std::string& command) { return phone.driver.Execute(command).value("ok", false); }

    void SetUp() override {
        phone.onState = [this](const json& state) { Note(state); };
    }

    json Look() { return phone.State(); }

    /// Notes what every screen must keep, the launch's and loading's among them.
    void Note(const json& state) {
        for (auto& line : state["errors"])
            played.errors.push_back(line);
        for (auto& text : state["texts"])
            if (text.get<std::string>().find("Translation error") != std::string::npos)
                played.untranslated.insert(text);
        if (state["stars"].is_number())
            played.lowestStars = std::min(played.lowestStars, state["stars"].get<std::int64_t>());
        if (state["tickets"].is_number())
            played.lowestTickets = std::min(played.lowestTickets, state["tickets"].get<std::int64_t>());
        played.last = state;
    }

    /// Picks one of the choices on screen: a paid one the Stars cover, else the first or the last
    /// free one.
    void Choose(const json& state) {
        std::int64_t stars = state["stars"].is_number() ? state["stars"].get<std::int64_t>() : 0;
        const json* pick = nullptr;
        for (auto& choice : state["choices"])
            if (choice["price"] > 0 && choice["price"] <= stars && !pick) pick = &choice;
        for (auto& choice : state["choices"])
            if (choice["price"] == 0 && (!pick || (GetParam().lastFree && (*pick)["price"] == 0)))
                pick = &choice;
        ASSERT_NE(pick, nullptr) << "no choice can be afforded: " << state["choices"];
        if ((*pick)["price"] > 0) ++played.paidChoices;
        played.picks.push_back((*pick)["id"]);
        phone.Do("tap \"" + (*pick)["label"].get<std::string>() + "\"");
    }

    /// One step of play from the lobby, the story's page, the wardrobe or the story itself.
    void Step() {
        auto state = Look();
        if (state["state"] == "Lobby") {
            if (Try("tap DailyRewardUI/receiveButton")) return;
            if (Try("tap StoryMenu/play")) return;
            if (Try("tap StoryPreviewUI/card/playButton")) return;
            phone.Do("wait 0.5");
            return;
        }
        if (state["state"] == "WardrobeFromStory") {
            ++played.wardrobes;
            TakeWardrobe();
            return;
        }
        if (Try("expect FinishMenu/continueButton")) {
            ++played.finishes;
            played.finished.push_back(state["story"]["chapter"]);
            if (played.finishes == ShippedChapters) return;
            phone.Do("tap FinishMenu/continueButton");
            phone.Do("wait 1");
            return;
        }
        if (!state["choices"].empty()) {
            if (!played.timerRanOut && Try("expect clockUI")) {
                // The chase's clock runs out with nobody choosing, and its choices go.
                phone.Do("wait 10");
                played.timerRanOut = Look()["choices"].empty();
                return;
            }
            Choose(state);
            return;
        }
        for (const char* control : {"ItemView/card/accept", "Image/closeButton"})
            if (Try(std::string("tap ") + control)) return;
        if (Try("advance")) return;
        phone.Do("wait 0.3");
    }

    /// Puts on the next free look of the wardrobe's group and goes back to the story.
    void TakeWardrobe() {
        phone.Do("wait 1");
        Try("tap BottomPanel/next");
        if (!Try("tap BottomPanel/applyButton")) {
            Try("tap BottomPanel/previous");
            phone.Do("tap BottomPanel/applyButton");
        }
        phone.Do("wait 1");
        if (Look()["state"] == "WardrobeFromStory") phone.Do("tap Wardrobe/ui/closeButton");
        phone.Do("wait 1");
    }
};

} // namespace

TEST_P(ShippedStory, ANewPlayerReadsEveryChapterToTheLastFinishScreen) {
    phone.keepDailyReward = true;
    auto state = phone.Launch();
    EXPECT_EQ(state["tickets"], ShippedChapters) << "a new player has a Ticket for every chapter";

    for (int step = 0; step < 3000 && played.finishes < ShippedChapters && !HasFatalFailure(); ++step)
        Step();
    Look();

    EXPECT_EQ(played.finishes, ShippedChapters)
        << "stuck in " << played.last["state"] << " showing " << played.last["texts"] << " with "
        << played.last["controls"] << " after the choices " << json(played.picks);
    // A finish screen shows once its chapter is passed: the story stands at the next chapter.
    EXPECT_EQ(played.finished, (std::vector<int>{1, 2, 3})) << "each chapter's finish screen in turn";
    EXPECT_TRUE(played.errors.empty()) << json(played.errors).dump(2);
    EXPECT_TRUE(played.untranslated.empty()) << json(played.untranslated).dump(2);
    EXPECT_GE(played.lowestStars, 0);
    EXPECT_GE(played.lowestTickets, 0);
    EXPECT_GE(played.paidChoices, 1) << "a new player's Stars cover a paid choice";
    EXPECT_GE(played.wardrobes, 1);
    EXPECT_TRUE(played.timerRanOut);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedStory, ::testing::Values(Reader{"en", false}, Reader{"ru", true}),
                         [](const auto& info) { return std::string(info.param.language); });
