// Seeded random play of the whole game through the driver, on the short test chapters: a few fixed
// seeds must keep every promise the random player checks, and the checks must catch a run whose
// counts were lost behind the game's back.

#include "RandomPlayer.h"
#include "game/Phone.h"
#include "game/TestChapters.h"
#include "game/wardrobe/WardrobeWidgets.h"

#include <gtest/gtest.h>

using Verelta::Drive::RandomPlayer;
using Verelta::Drive::RandomPlayerOptions;

namespace {

struct RandomPlay : ::testing::Test {
    Engine::Testing::TempFolder root;
    std::filesystem::path content = Verelta::Testing::ContentWith(
        root.Path() / "content", nlohmann::json::object(), Verelta::Testing::RoadChapters());

    RandomPlayerOptions Options(std::uint64_t seed, int steps) {
        RandomPlayerOptions options;
        options.data = root.Path() / fmt::format("seed-{}", seed);
        options.content = content;
        options.seed = seed;
        options.steps = steps;
        return options;
    }
};

/// An offer of Stars bought in the shop, its store answering after 3 seconds: the steps to the
/// buy tap, whose payment is still on its way.
std::vector<std::string> SlowPurchaseBought() {
    return {"launch",
            "wait 3",
            "tap DailyRewardUI/panel/receiveButton",
            "wait 1",
            "latency 3",
            "tap LobbyUI/main/Navigation/tabs/shop",
            "tap LobbyUI/main/ShopUI/starsSegment/root/OfferUI",
            "wait 4",
            "tap Sheets/BillingSheet/panel/buy"};
}

} // namespace

TEST_F(RandomPlay, AFixedSetOfSeedsKeepsEveryPromise) {
    for (std::uint64_t seed : {1, 2, 3}) {
        RandomPlayer player(Options(seed, 60));
        auto result = player.Play();
        EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
        EXPECT_GT(result.launches, 0);
    }
}

TEST_F(RandomPlay, CountsLostBetweenRunsAreCaught) {
    // A run with a cloud starts from the cloud's counts, one without from the device's own copy.
    for (auto [seed, fault, kept] : {std::tuple{7, "", "in the cloud"},
                                     std::tuple{17, "fault cloud-dependencies on", "on the device"}}) {
        auto options = Options(seed, 0);
        options.language = "en";
        RandomPlayer player(options);
        auto paid =
            player.Play({"launch", "wait 3", "tap DailyRewardUI/panel/receiveButton", "wait 1",
                         "tap StoryPreviewUI/card/playButton", "tap StoryMenu/play", "wait 3", "advance",
                         "wait 1", "advance", "wait 1", "advance", "until \"Toast the Unseelie prince\"",
                         "tap \"Toast the Unseelie prince\"", "quit"});
        ASSERT_TRUE(paid.passed) << paid.failure << "\n" << player.Script();
        ASSERT_EQ(paid.choicesPaid, 1) << player.Script();

        // The device and its cloud forget everything, so the next run starts from the first counts:
        // 20 Stars, where the day's 5 and the choice's 10 leave 15.
        for (auto& entry : std::filesystem::directory_iterator(options.data))
            std::filesystem::remove_all(entry.path());
        auto relaunched = player.Play({fault, "launch", "wait 3"});
        EXPECT_FALSE(relaunched.passed) << fault;
        EXPECT_NE(relaunched.failure.find(fmt::format(
                      "the run started with 20 Stars, but 15 were earned less spent, as kept {}", kept)),
                  std::string::npos)
            << relaunched.failure;
    }
}

// The device keeps every change of the counts, so that a start without a cloud after a kill shows
// them as they were, and so does the cloud for a start with one.
TEST_F(RandomPlay, AKilledRunsCountsAreFoundWithAndWithoutACloud) {
    auto options = Options(18, 0);
    options.language = "en";
    RandomPlayer player(options);
    auto result = player.Play({"launch", "wait 3", "tap DailyRewardUI/panel/receiveButton", "wait 1", "kill",
                               "fault cloud-dependencies on", "launch", "wait 5", "kill",
                               "fault cloud-dependencies off", "launch", "wait 5"});
    EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
    EXPECT_EQ(result.ledgerChecks, 2) << player.Script();
}

TEST_F(RandomPlay, AConfirmedRestartTakesANewTicketThoughTheStoryHadASlot) {
    auto options = Options(8, 0);
    options.language = "en";
    RandomPlayer player(options);
    auto result = player.Play(
        {"launch",
         "wait 3",
         "tap DailyRewardUI/panel/receiveButton",
         "wait 1",
         "tap StoryPreviewUI/card/playButton",
         "tap StoryMenu/play",
         "wait 3",
         "advance",
         "wait 1",
         "advance",
         "until \"The bell falls silent.\"",
         "blur",
         "focus",
         "tap StoryOverlay/eyeButton",
         "tap StoryOverlay/panel/homeButton",
         "wait 1",
         "tap LobbyUI/main/Navigation/tabs/restart",
         "tap LobbyUI/main/RestartMenu/sheet/chapters/content/parentContent/chapter1/restartButton",
         "wait 1",
         "tap SubmissionMenu/panel/accept",
         "wait 3"});
    EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
    EXPECT_EQ(result.chaptersStarted, 2) << player.Script();
}

// Plays the checks wrongly judged broken: a purchase that the store's latency keeps for longer than
// 40 steps of no time, an advert's reward that the quit pays, which only the next start shows, and a
// Ticket interval that the quit ended before it had the time to store its due time, so that the next
// start, by a device clock set back a day, begins one afresh whose Ticket a later start pays at the
// threshold.
TEST_F(RandomPlay, PromisesKeptOutOfTheStatesSightAreNotTakenForBroken) {
    auto slowPurchase = SlowPurchaseBought();
    slowPurchase.insert(slowPurchase.end(), 45, "expect LobbyUI/main/Navigation/tabs/shop");
    slowPurchase.push_back("wait 4");
    std::vector<std::string> advertTakenAtQuit{"launch",
                                               "wait 3",
                                               "tap DailyRewardUI/panel/receiveButton",
                                               "wait 4",
                                               "tap LobbyUI/main/CurrenciesPanel/StartsIndicator",
                                               "wait 20",
                                               "expect NotificationMenu/panel/accept",
                                               "quit",
                                               "clock 900",
                                               "launch",
                                               "wait 5"};
    std::vector<std::string> intervalNeverStored{
        "launch", "wait 3", "tap DailyRewardUI/panel/receiveButton", "wait 1", "latency 3",
        // The start's reply of the time service goes stale.
        "wait 11", "tap StoryPreviewUI/card/playButton", "tap StoryMenu/play", "quit", "latency 0",
        "clock -86400", "launch", "wait 5", "quit", "wait 2000", "launch", "wait 5"};
    // The purchase's Stars come while the advert plays; its reward still waits for the quit.
    auto advertTakenAtQuitAfterAPurchase = SlowPurchaseBought();
    advertTakenAtQuitAfterAPurchase.insert(advertTakenAtQuitAfterAPurchase.end(),
                                           {"tap LobbyUI/main/CurrenciesPanel/StartsIndicator", "wait 20",
                                            "expect NotificationMenu/panel/accept", "quit", "latency 0",
                                            "clock 900", "launch", "wait 5"});
    std::uint64_t seed = 9;
    for (auto* script :
         {&slowPurchase, &advertTakenAtQuit, &intervalNeverStored, &advertTakenAtQuitAfterAPurchase}) {
        // A data folder each.
        auto options = Options(seed++, 0);
        options.language = "en";
        RandomPlayer player(options);
        auto result = player.Play(*script);
        EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
        EXPECT_EQ(result.steps, static_cast<int>(script->size())) << player.Script();
    }
}

// While the disk fails the run resumes the place it could not write, and the next run the one on disk;
// once it works again, the next rest writes the place, though the line stays (its choices): neither
// is taken for a slot gone wrong.
TEST_F(RandomPlay, SlotsKeptOnlyByTheRunWhileTheDiskFailsAreFollowed) {
    const std::vector<std::string> start{
        "launch",
        "wait 3",
        "tap DailyRewardUI/panel/receiveButton",
        "wait 1",
        "tap LobbyUI/main/mainMenu/CarouselPreview/previews/StoryPreviewUI/card/playButton",
        "tap LobbyUI/main/StoryMenu/details/play",
        "wait 2"};
    const std::vector<std::string> killedAndResumed{
        "kill",
        "launch",
        "wait 3",
        "tap LobbyUI/main/mainMenu/CarouselPreview/previews/StoryPreviewUI/card/playButton",
        "tap LobbyUI/main/StoryMenu/details/play",
        "wait 2"};
    struct Case {
        std::vector<std::string> middle;
        int resumesJudged;
    };
    const Case cases[] = {
        {{"advance", "wait 2", "fault disk-write on", "advance", "wait 1", "tap \"Say nothing and watch\"",
          "wait 2", "tap StoryOverlay/eyeButton", "tap StoryOverlay/panel/homeButton", "wait 1",
          "tap LobbyUI/main/StoryMenu/details/play", "wait 2", "fault disk-write off"},
         2},
        {{"fault disk-write on", "advance", "wait 2", "fault disk-write off", "advance", "wait 1",
          "expect \"Say nothing and watch\""},
         1},
    };
    std::uint64_t seed = 12;
    for (auto& [middle, resumesJudged] : cases) {
        auto script = start;
        script.insert(script.end(), middle.begin(), middle.end());
        script.insert(script.end(), killedAndResumed.begin(), killedAndResumed.end());
        auto options = Options(seed++, 0);
        options.language = "en";
        RandomPlayer player(options);
        auto result = player.Play(script);
        EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
        EXPECT_EQ(result.steps, static_cast<int>(script.size())) << player.Script();
        EXPECT_GE(result.lookChecks, resumesJudged) << "the resumes were judged\n" << player.Script();
    }
}

// An item taken from the carousel jumps once the view has faded; a slot written before it lands
// resumes on the line it jumps to, which no state had shown.
TEST_F(RandomPlay, AnItemsJumpWrittenOnItsWayIsNotTakenForAWrongPlace) {
    auto views = Verelta::Testing::ContentWith(root.Path() / "views", nlohmann::json::object(),
                                               Verelta::Testing::CommandChapters());
    std::vector<std::string> script{
        "launch",
        "wait 3",
        "tap DailyRewardUI/panel/receiveButton",
        "wait 1",
        "tap LobbyUI/main/mainMenu/CarouselPreview/previews/StoryPreviewUI/card/playButton",
        "tap LobbyUI/main/StoryMenu/details/play"};
    // Read on to the carousel, putting the single item away and closing the picture on the way;
    // taps beyond it find the printer covered, or nothing to tap.
    for (int tap = 0; tap < 20; ++tap)
        script.insert(script.end(),
                      {"advance", "wait 0.5", "tap \"Put it on\"", "tap Story/Views/Image/closeButton"});
    script.insert(script.end(),
                  {"expect Story/Views/ItemView/card/leftButton", "tap Story/Views/ItemView/card/accept",
                   "pause", "kill", "launch", "wait 3",
                   "tap LobbyUI/main/mainMenu/CarouselPreview/previews/StoryPreviewUI/card/playButton",
                   "tap LobbyUI/main/StoryMenu/details/play", "wait 2", "expect \"You take the coin.\""});
    auto options = Options(14, 0);
    options.content = views;
    options.language = "en";
    RandomPlayer player(options);
    auto result = player.Play(script);
    EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
    EXPECT_EQ(result.steps, static_cast<int>(script.size())) << player.Script();
    // Here the resume shows the carousel's line once before the jump lands; had the jump landed
    // within the Play, the line shown would be one the player never saw: it judges neither.
    EXPECT_EQ(result.lookChecks, 0) << player.Script();
}

TEST_F(RandomPlay, AStopAskedForEndsThePlayBetweenStepsNeitherPassedNorFailed) {
    auto options = Options(4, 1000);
    int asked = 0;
    options.stopRequested = [&] { return ++asked > 5; };
    RandomPlayer player(options);
    auto result = player.Play();
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.steps, 5);
}

// A purchase that a quit leaves owed, before the store's answer, waits through a start without a cloud,
// which has nowhere to keep what it pays, and is paid at the next start that has one.
TEST_F(RandomPlay, AnOwedPurchaseWaitsThroughARunWithoutACloud) {
    auto script = SlowPurchaseBought();
    script.insert(script.end(), {"quit", "latency 0", "fault cloud-dependencies on", "launch"});
    script.insert(script.end(), 60, "wait 1");
    for (const char* each : {"quit", "fault cloud-dependencies off", "launch", "wait 5"})
        script.emplace_back(each);
    auto options = Options(11, 0);
    options.language = "en";
    RandomPlayer player(options);
    auto result = player.Play(script);
    EXPECT_TRUE(result.passed) << result.failure << "\n" << player.Script();
    EXPECT_EQ(result.purchases, 1) << player.Script();
    EXPECT_EQ(result.steps, static_cast<int>(script.size())) << player.Script();
}

namespace {

struct Controls : Verelta::Testing::Phones {
    Verelta::Testing::Phone phone = MakePhone("phone");

    /// The control at the end of `path` in the state, or null.
    static nlohmann::json Find(const nlohmann::json& state, const std::string& path) {
        for (auto& control : state["controls"])
            if (control.value("path", "").ends_with(path)) return control;
        return nullptr;
    }
};

} // namespace

// The tabs of the settings and of the wardrobe take taps through click handlers of their own, not as
// buttons: they are listed with their captions, and a caption stands for its tab.
TEST_F(Controls, TabsAreListedAndTheirCaptionsTapThem) {
    phone.Launch();
    phone.Do("tap \"Settings\"");
    auto settings = phone.State();
    auto russian = Find(settings, "languageNavigationPanel/russian");
    ASSERT_FALSE(russian.is_null()) << settings["controls"];
    EXPECT_EQ(russian["label"], "Русский");
    EXPECT_FALSE(Find(settings, "Navigation/tabs/shop").is_null()) << settings["controls"];

    phone.Do("tap \"Home\"");
    phone.Do("tap StoryPreviewUI/card/playButton");
    phone.Do("tap \"Wardrobe\"");
    phone.Do("until Wardrobe/ui/BottomPanel/tabs/row/Outfit");
    phone.Do("wait 2");
    auto wardrobe = phone.State();
    for (const char* tab : {"row/Race", "row/Hairstyle", "row/Outfit", "row/Accessories"})
        EXPECT_FALSE(Find(wardrobe, tab).is_null()) << tab << " in " << wardrobe["controls"];
    phone.Do("tap \"Outfit\"");
    auto* panel = Engine::World::Current().FindFirst<Verelta::Wardrobe::WardrobeNavigationPanel>();
    ASSERT_TRUE(panel && panel->SelectedButton());
    EXPECT_EQ(panel->SelectedButton()->mode, Verelta::WardrobeSelectionMode::Outfit);
    phone.Do("tap Wardrobe/ui/closeButton");
    phone.Do("wait 1");

    phone.Do("tap \"Home\"");
    phone.Do("tap \"Settings\"");
    phone.Do("tap \"Русский\"");
    phone.Do("wait 1");
    EXPECT_EQ(phone.State()["language"], "Russian");
}

// The game closes itself when a notification's Close is tapped; the data folder is free for the next
// launch, as after a quit.
TEST_F(Controls, TheGameStartsAgainAfterClosingItself) {
    phone.Do("fault network on");
    phone.Do("launch");
    phone.Do("until NotificationMenu/panel/accept");
    phone.Do("tap NotificationMenu/panel/accept");
    EXPECT_FALSE(phone.State()["running"]);
    phone.Do("fault network off");
    phone.Launch();
    EXPECT_TRUE(phone.State()["running"]);
}
