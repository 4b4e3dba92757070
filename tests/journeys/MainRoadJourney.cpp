// The main road through the driver, as a new player walks it: a story opened from the lobby, a
// Ticket paid, a free and a paid choice taken and one refused for want of Stars, the story left
// and resumed for free in a new run, finished, the advert watched and the next chapter found on
// the story's page.

#include "Journey.h"

#include <gtest/gtest.h>

using nlohmann::json;
using Verelta::Testing::ReadTo;
using Verelta::Testing::Shows;

namespace {

struct Road : Verelta::Testing::OnTestChapters {
    void OpenAndPlay() {
        phone.Do("tap StoryPreviewUI/card/playButton");
        phone.Do("tap StoryMenu/play");
    }
};

} // namespace

TEST(MainRoad, ANewPlayerReadsAChapterToItsFinishAndFindsTheNext) {
    Road road;
    auto& phone = road.phone;
    auto state = phone.Launch();
    EXPECT_EQ(state["tickets"], 3);
    EXPECT_EQ(state["stars"], 20);

    road.OpenAndPlay();
    phone.Do("until \"Evening.\"");
    EXPECT_EQ(phone.State()["tickets"], 2) << "a new chapter costs one Ticket";

    ReadTo(phone, "Toast the Unseelie prince");
    phone.Do("tap \"Toast the Unseelie prince\"");
    ReadTo(phone, "Sit at the prince's table");
    EXPECT_EQ(phone.State()["stars"], 10) << "the paid choice cost its Stars";

    phone.Do("tap \"Sit at the prince's table\"");
    state = phone.State();
    EXPECT_TRUE(Shows(state, "Not enough Stars"));
    EXPECT_EQ(state["stars"], 10);
    phone.Do("tap SubmissionMenu/panel/cancel");

    phone.Do("tap StoryOverlay/eyeButton");
    phone.Do("tap StoryOverlay/panel/homeButton");
    phone.Do("wait 0.5");
    EXPECT_EQ(phone.State()["state"], "Lobby");
    phone.Do("quit");

    phone.Launch();
    road.OpenAndPlay();
    phone.Do("until \"Walk out\"");
    state = phone.State();
    EXPECT_EQ(state["tickets"], 2) << "resuming is free";
    EXPECT_EQ(state["stars"], 10);

    phone.Do("tap \"Walk out\"");
    ReadTo(phone, "Chapter complete");
    phone.Do("tap FinishMenu/adButton");
    phone.Do("wait 7");
    EXPECT_EQ(phone.State()["stars"], 15) << "the finish screen's advert pays once";
    phone.Do("tap FinishMenu/continueButton");
    phone.Do("wait 0.5");

    state = phone.State();
    EXPECT_EQ(state["state"], "Lobby");
    EXPECT_TRUE(Shows(state, "Chapter 2 / 3 (Book 1)"));
    phone.Do("expect StoryMenu/play");
    phone.Do("tap StoryMenu/play");
    phone.Do("until \"The tide is out.\"");
    EXPECT_EQ(phone.State()["tickets"], 1);
    EXPECT_TRUE(phone.State()["errors"].empty());
}
