/*
 * Shows the game's notice, confirmation and rating dialogs on a bare stage and presses their
 * buttons, without launching the whole game. The fixture builds the three menus and loads the
 * texts, since the tests compare what is displayed with localized strings. Most tests then show
 * one dialog after another and check that no action, text or label of the wrong one is left.
 */
#include "game/lobby/Dialogs.h"
#include "game/core/Localization.h"
#include "scenes/screens/Screens.h"
#include "support/Stage.h"

#include <gtest/gtest.h>

using namespace Verelta;
using Engine::Testing::Stage;

namespace {

struct Dialogs : ::testing::Test {
    Stage stage{Stage::Content::Game};
    // These point to objects that live on the stage; SetUp fills them before a test body runs.
    NotificationService* service = nullptr;
    SubmissionMenu* submission = nullptr;
    RateMenu* rate = nullptr;

    void SetUp() override {
        auto& managers = stage.Canvas().AddChild("managers");
        managers.Add<TSVReader>();
        auto& localization = managers.Add<Localization>();
        service = &managers.Add<NotificationService>();
        service->menu = &Scenes::BuildNotificationMenu(stage.Canvas());
        submission = &Scenes::BuildSubmissionMenu(stage.Canvas());
        rate = &Scenes::BuildRateMenu(stage.Canvas());
        stage.Frame();
        auto loading = localization.Load();
        // Loading needs frames to finish, so the result is checked after a few of them; without
        // the texts the comparisons in the tests would mean little.
        stage.Frames(3);
        ASSERT_TRUE(loading.IsSucceeded());
    }

    // Taps the canvas at the button's centre instead of calling its handler, so the button has to
    // be reachable by a real touch.
    void Press(Engine::Button& button) { stage.Tap(button.Owner().Transform().CanvasCenter()); }
    std::string Description() { return service->menu->descriptionText->Text(); }
};

} // namespace

TEST_F(Dialogs, ANoticeHiddenSilentlyRunsNoActionAndALaterOneRunsOnlyItsOwn) {
    int ran = 0;
    service->Notify([&] { ++ran; }, "notification_error_adIsNotLoaded_text", "notification_button_close",
                    false, true, true);
    EXPECT_TRUE(service->menu->IsShown());
    EXPECT_FALSE(service->menu->frame->ActiveSelf()); // the service never shows the frame
    service->Hide();
    EXPECT_FALSE(service->menu->IsShown());
    service->Notify("notification_ticketsNotEnough_text", "notification_ticketsNotEnough_button", false, true,
                    false);
    // The second notice has no action of its own. If Hide had left the first one's behind, this
    // press would run it and ran would be 1.
    Press(*service->menu->accept);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(service->menu->IsShown());
}

// A notice with the CloseApp action holds its place: a later Notify changes neither its text nor
// its button, and Hide does not take it down.
TEST_F(Dialogs, TheClosingNoticeStaysWhenAnotherComesOrItIsHidden) {
    service->Notify(NotificationAction::CloseApp(), "notification_error_NetworkNA_text",
                    "notification_button_close", false, true, false);
    std::string closing = Description();
    service->Notify(nullptr, "Ошибка при инициализации: FailedDependencies",
                    "notification_ticketsNotEnough_button", false, false, false);
    EXPECT_EQ(Description(), closing);
    EXPECT_EQ(service->menu->acceptButtonText->Text(), Localization::Get("notification_button_close"));
    // As when the app is paused while an advert's reward notice was replaced by this one.
    service->Hide();
    EXPECT_TRUE(service->menu->IsShown());
    EXPECT_EQ(Description(), closing);
}

// The accept button's action shows a second notice from inside the press. Hiding the menu after
// the action had run would take that new notice down with it.
TEST_F(Dialogs, AnActionThatShowsAnotherNoticeKeepsItUp) {
    service->Notify(
        [&] {
            service->Notify("notification_advertisement_text", "notification_advertisement_button", true,
                            true, false);
        },
        "notification_error_adIsNotLoaded_text", "notification_button_close", false, true, false);
    Press(*service->menu->accept);
    EXPECT_TRUE(service->menu->IsShown());
    EXPECT_EQ(Description(), Localization::Get("notification_advertisement_text"));
    EXPECT_TRUE(service->menu->starsImage->Enabled());
}

TEST_F(Dialogs, EachConfirmationReplacesTheActionsOfTheOneBefore) {
    std::vector<int> restarted;
    auto ask = [&](int chapter) {
        submission->Show(
            "submissionMenu_restart_title", "submissionMenu_restart_description",
            "submissionMenu_button_continue", "submissionMenu_button_cancel",
            [&restarted, chapter] { restarted.push_back(chapter); }, nullptr);
    };
    ask(3);
    Press(*submission->cancelButton);
    EXPECT_FALSE(submission->IsShown());
    ask(5);
    EXPECT_EQ(submission->caption->Text(), Localization::Get("submissionMenu_restart_title"));
    Press(*submission->acceptButton);
    // An accept action left over from the cancelled question would give 3 and 5 here.
    EXPECT_EQ(restarted, std::vector<int>{5});
    EXPECT_FALSE(submission->IsShown());
}

TEST_F(Dialogs, AStarFillsItselfAndThoseBefore) {
    rate->Show();
    stage.Frame();
    // No rating can be sent until a star has been chosen.
    EXPECT_FALSE(rate->rate->Interactable());
    // Stars count from 0, so this fills three of the five: 0, 1 and 2.
    rate->ClickStar(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rate->stars[static_cast<std::size_t>(i)]->Owner().Get<Engine::Image>()->GetSprite(),
                  i <= 2 ? rate->filledStar : rate->emptyStar)
            << i;
    EXPECT_TRUE(rate->rate->Interactable());
    rate->ClickStar(4);
    EXPECT_EQ(rate->stars[4]->Owner().Get<Engine::Image>()->GetSprite(), rate->filledStar);
}
