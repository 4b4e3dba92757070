// A chapter played again from the restart list, as a player taps it: two chapters played, each
// changing a stat by a choice and the heroine's look in the wardrobe, then the second restarted,
// which takes its stat and its look back and charges a Ticket.

#include "Journey.h"

#include <gtest/gtest.h>

using nlohmann::json;
using Verelta::Testing::ReadTo;
using Verelta::Testing::Shows;

namespace {

// Drives one phone through two chapters and a restart, comparing the same five story variables at
// each stage. ReadToWardrobe and Finish move the story on, while Looks only reads it, so a test
// can compare before and after. root stands before phone because members are destroyed in reverse
// order, which keeps the folder there until the phone is gone.
struct Restarter {
    Engine::Testing::TempFolder root;
    Verelta::Testing::Phone phone{root.Path() / "data", root.Path() / "cloud.sqlite",
                                  Verelta::Testing::ContentWith(root.Path() / "content", json::object(),
                                                                Verelta::Testing::DressingRoadChapters())};

    // The state is checked before each advance, so a wardrobe already open gets none. A failed
    // ASSERT_EQ returns from this helper only; the calling test runs on.
    void ReadToWardrobe() {
        for (int i = 0; i < 10 && phone.State()["state"] != "WardrobeFromStory"; ++i) {
            phone.Do("advance");
            phone.Do("wait 0.5");
        }
        ASSERT_EQ(phone.State()["state"], "WardrobeFromStory");
    }
    void Finish() {
        ReadTo(phone, "Chapter complete");
        phone.Do("tap FinishMenu/continueButton");
        phone.Do("wait 0.5");
    }
    /// The stat and the look, as a script reads them.
    json Looks() {
        auto variables = phone.State()["variables"];
        // The expected arrays rely on this order: in "2", "0", "0", "1", "0" Tactics is 2 and
        // Outfit is 1, all compared as strings.
        return {variables["Tactics"], variables["Race"], variables["Hairstyle"], variables["Outfit"],
                variables["Accessories"]};
    }
};

} // namespace

TEST(RestartJourney, ARestartedChapterTakesBackItsStatAndLookAndCostsATicket) {
    Restarter player;
    auto& phone = player.phone;
    phone.Launch();
    phone.Do("tap StoryPreviewUI/card/playButton");
    phone.Do("tap StoryMenu/play");
    phone.Do("until \"Good evening.\"");
    ReadTo(phone, "Say nothing and watch");
    phone.Do("tap \"Say nothing and watch\"");
    player.ReadToWardrobe();
    phone.Do("tap BottomPanel/next");
    phone.Do("tap BottomPanel/purchaseButton");
    phone.Do("tap BottomPanel/applyButton");
    phone.Do("wait 1");
    ReadTo(phone, "Dressed for the night.");
    EXPECT_EQ(phone.State()["stars"], 0) << "the dress was bought";
    EXPECT_EQ(player.Looks(), json({"2", "0", "0", "1", "0"}));
    player.Finish();

    phone.Do("tap StoryMenu/play");
    phone.Do("until \"The tide is out.\"");
    player.ReadToWardrobe();
    // The tab comes first so that next changes Hairstyle, from 0 to 1, and leaves Outfit at 1.
    phone.Do("tap BottomPanel/tabs/row/Hairstyle");
    phone.Do("tap BottomPanel/next");
    phone.Do("tap BottomPanel/applyButton");
    phone.Do("wait 1");
    ReadTo(phone, "Ready for the sea.");
    EXPECT_EQ(player.Looks(), json({"5", "0", "1", "1", "0"}));
    player.Finish();
    // Counted after chapter 2 was opened, so the difference below is the restart's charge alone.
    int tickets = phone.State()["tickets"];

    phone.Do("tap Navigation/tabs/restart");
    phone.Do("wait 0.1");
    phone.Do("tap chapter2/restartButton");
    phone.Do("tap SubmissionMenu/panel/accept");
    phone.Do("until \"The tide is out.\"");
    auto state = phone.State();
    EXPECT_EQ(state["state"], "StoryPlaying");
    EXPECT_EQ(state["tickets"], tickets - 1);
    // Tactics falls from 5 to 2 and Hairstyle from 1 to 0; Outfit stays 1 because chapter 1 set
    // it.
    EXPECT_EQ(player.Looks(), json({"2", "0", "0", "1", "0"})) << "as chapter 1 left them";
    EXPECT_TRUE(state["errors"].empty()) << state["errors"].dump();

    // Play is not tapped after this launch, so the chapter's start cannot be what restores the
    // values.
    phone.Do("quit");
    phone.Launch();
    phone.Do("tap StoryPreviewUI/card/playButton");
    phone.Do("wait 0.5");
    EXPECT_EQ(player.Looks(), json({"2", "0", "0", "1", "0"})) << "the rollback is stored";
}
