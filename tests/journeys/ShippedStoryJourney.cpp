// The shipped story played through the driver by a new player, from the first launch to the finish
// screen of its last chapter, in each language: the day's reward taken, every chapter opened from
// the story's page with the Tickets a new player has, choices picked that the Stars allow (a paid
// one whenever they do), each wardrobe taken as it opens and the timed choice let run out. Nothing
// is bought and no advert is watched. At every step nothing may show "Translation error", and at
// the end the game must have logged no error and the counts never gone below zero.
//
// The same reader is also killed at each kind of moment of the first two chapters, and launched
// again (every other time without the cloud): Play then resumes on the line that was on screen, or
// the one before it, and takes no Ticket again.

#include "Journey.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using Verelta::Testing::Phone;

namespace {

constexpr int ShippedChapters = 3;

/// What a step did, for a test that acts between steps.
enum class Move {
    Play,
    Line,
    Pick,
    PaidPick,
    Picture,
    Item,
    Token,
    WardrobeOpen,
    WardrobeTaken,
    Clock,
    ClockRanOut,
    Finish
};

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

    /// Called after each move; true when it launched the game again, so that the step ends there.
    std::function<bool(Move)> onMove;
    bool Moved(Move move) { return onMove && onMove(move); }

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
        bool paid = (*pick)["price"] > 0;
        if (paid) ++played.paidChoices;
        played.picks.push_back((*pick)["id"]);
        phone.Do("tap \"" + (*pick)["label"].get<std::string>() + "\"");
        Moved(paid ? Move::PaidPick : Move::Pick);
    }

    /// One step of play from the lobby, the story's page, the wardrobe or the story itself.
    void Step() {
        auto state = Look();
        if (state["state"] == "Lobby") {
            if (Try("tap DailyRewardUI/receiveButton")) return;
            if (Try("tap StoryMenu/play")) {
                Moved(Move::Play);
                return;
            }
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
            if (played.finishes == ShippedChapters || Moved(Move::Finish)) return;
            phone.Do("tap FinishMenu/continueButton");
            phone.Do("wait 1");
            return;
        }
        if (!state["choices"].empty()) {
            if (!played.timerRanOut && Try("expect clockUI")) {
                // The chase's clock runs out with nobody choosing, and its choices go.
                if (Moved(Move::Clock)) return;
                phone.Do("wait 10");
                played.timerRanOut = Look()["choices"].empty();
                Moved(Move::ClockRanOut);
                return;
            }
            Choose(state);
            return;
        }
        bool carousel = Try("expect ItemView/card/rightButton");
        if (Try("tap ItemView/card/accept")) {
            Moved(carousel ? Move::Token : Move::Item);
            return;
        }
        if (Try("tap Image/closeButton")) {
            Moved(Move::Picture);
            return;
        }
        if (Try("advance")) {
            Moved(Move::Line);
            return;
        }
        phone.Do("wait 0.3");
    }

    /// Puts on the next free look of the wardrobe's group and goes back to the story.
    void TakeWardrobe() {
        if (Moved(Move::WardrobeOpen)) return;
        phone.Do("wait 1");
        Try("tap BottomPanel/next");
        if (!Try("tap BottomPanel/applyButton")) {
            Try("tap BottomPanel/previous");
            phone.Do("tap BottomPanel/applyButton");
        }
        if (Moved(Move::WardrobeTaken)) return;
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

namespace {

/// The moments of the first two chapters at which the reader is killed, each once.
const std::set<Move> KillMoments{Move::Play,          Move::Line,   Move::Pick,  Move::PaidPick,
                                 Move::Picture,       Move::Item,   Move::Token, Move::WardrobeOpen,
                                 Move::WardrobeTaken, Move::Finish, Move::Clock, Move::ClockRanOut};

std::string NameOf(Move move) {
    static const char* const names[] = {"Play",
                                        "a line",
                                        "a pick",
                                        "a paid pick",
                                        "a picture closed",
                                        "an item put away",
                                        "a token taken",
                                        "the wardrobe open",
                                        "the wardrobe taken",
                                        "the chase's clock",
                                        "the clock run out",
                                        "the finish screen"};
    return names[static_cast<int>(move)];
}

} // namespace

TEST_P(ShippedStory, AKillAtAnyMomentResumesOnTheLineOnScreenAndTakesNoSecondTicket) {
    // The lines that were on screen, in turn: the story's printer, which a view or the wardrobe may hide.
    std::vector<json> shown;
    phone.onState = [this, &shown](const json& state) {
        Note(state);
        if (state["line"].is_string() && (shown.empty() || shown.back() != state["line"]))
            shown.push_back(state["line"]);
    };
    std::set<Move> killed;
    int lines = 0;
    onMove = [&](Move move) {
        // Fifteen lines into the first chapter, a kill once cost a second Ticket.
        if (move == Move::Line && ++lines != 15) return false;
        // The first wardrobe is taken before a kill, the next one is killed open: a wardrobe that a
        // resume opened again gets the story's taps back by another way.
        if (move == Move::WardrobeOpen && played.wardrobes < 2) return false;
        if (!KillMoments.contains(move) || !killed.insert(move).second) return false;
        if (move == Move::Play)
            for (int i = 0; i < 100 && !Look()["line"].is_string(); ++i)
                phone.Do("wait 0.1");
        // While the wardrobe hands the story back, before the story takes taps again.
        if (move == Move::WardrobeTaken) phone.Do("wait 0.1");
        Look();
        auto onScreen = shown.back(), before = shown.size() > 1 ? shown[shown.size() - 2] : onScreen;
        bool withoutCloud = killed.size() % 2 == 0;
        auto at = NameOf(move) + (withoutCloud ? ", launched without the cloud" : "");

        phone.Do("kill");
        if (withoutCloud) phone.Do("fault cloud-dependencies on");
        phone.keepDailyReward = false;
        phone.Launch();
        if (withoutCloud) {
            Try("tap NotificationMenu/panel/accept");
            phone.Do("fault cloud-dependencies off");
        }
        auto lobby = Look();
        phone.Do("tap StoryPreviewUI/card/playButton");
        phone.Do("tap StoryMenu/play");
        auto resumed = Look();
        for (int i = 0; i < 100 && !resumed["line"].is_string() && resumed["state"] != "WardrobeFromStory";
             ++i) {
            phone.Do("wait 0.1");
            resumed = Look();
        }
        if (move == Move::Finish) {
            // The finished chapter is not played again: the next one starts, for its Ticket.
            EXPECT_EQ(resumed["tickets"], lobby["tickets"].get<int>() - 1) << at;
            EXPECT_TRUE(resumed["line"] != onScreen && resumed["line"] != before)
                << at << ": " << resumed["line"];
        } else {
            EXPECT_EQ(resumed["tickets"], lobby["tickets"]) << at << ": a resume is free";
            if (resumed["state"] == "WardrobeFromStory")
                EXPECT_TRUE(move == Move::WardrobeOpen || move == Move::WardrobeTaken) << at;
            else
                EXPECT_TRUE(resumed["line"] == onScreen || resumed["line"] == before)
                    << at << ": resumed at " << resumed["line"] << ", killed at " << json(onScreen)
                    << " after " << json(before);
        }
        return true;
    };

    phone.keepDailyReward = true;
    phone.Launch();
    for (int step = 0; step < 3000 && killed.size() < KillMoments.size() && !HasFatalFailure(); ++step)
        Step();
    EXPECT_EQ(killed.size(), KillMoments.size())
        << "stuck in " << played.last["state"] << " showing " << played.last["texts"] << " with "
        << played.last["controls"];
    EXPECT_TRUE(played.untranslated.empty()) << json(played.untranslated).dump(2);
    EXPECT_GE(played.lowestTickets, 0);
    // A start without the cloud says so, and a chapter resumed before anyone came on has nobody to
    // dress; nothing else is an error.
    for (auto& error : played.errors)
        EXPECT_TRUE(error.find("backend dependencies") != std::string::npos ||
                    error.find("Персонажи не загрузились") != std::string::npos)
            << error;
}
