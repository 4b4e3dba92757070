/*
 * Drives the embedded account sign-in through its on-screen sheet and checks the token,
 * cancellation or failure that comes out. A test starts SignIn, runs a frame so that the sheet
 * appears, taps a button by name or position, then lets Finish run the task to its end. The faults
 * object is shared with the service, so a test can break sign-in between calls. One test carries
 * the token on into an embedded cloud that holds the same key.
 */
#include "services/IdToken.h"
#include "services/ServiceError.h"
#include "services/ServicesTesting.h"
#include "services/Sheet.h"
#include "services/SheetTesting.h"
#include "services/accounts/EmbeddedAccounts.h"
#include "services/cloud/EmbeddedCloud.h"
#include "support/Stage.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace Services;
using Services::Testing::FailureOf;

namespace {

constexpr const char* TokenKey = "the key both services are given";

class AccountsTest : public ::testing::Test {
protected:
    // The tests below show three of these values at work: the first set to true makes SignIn fail,
    // the second decides whether the account carries an e-mail, and the last becomes the token's
    // "aud" claim.
    AccountsTest() { accounts.SetConfiguration({false, true, true, "game-client"}); }

    Engine::Object* Sheet() { return sheets.Sheet("AccountSheet"); }

    // Order matters here: stage refers into sheets, and accounts is built from faults, so both
    // must be declared first.
    Testing::SheetStage sheets;
    Engine::Testing::Stage& stage = sheets.stage;
    Faults faults;
    EmbeddedAccounts accounts{faults, {TokenKey, "en"}};
};

} // namespace

TEST_F(AccountsTest, ThePickedAccountsTokenSignsInToTheCloud) {
    int gameClicks = 0;
    // A button stretched over the canvas behind the sheet. It would count a click if the tap on
    // the sheet fell through to the game.
    auto& gameButton = stage.Canvas().AddChild("behind");
    gameButton.Transform().Stretch();
    gameButton.Add<Engine::Image>();
    gameButton.Add<Engine::Button>().onClick.Connect([&] { ++gameClicks; });

    auto signIn = accounts.SignIn();
    stage.Frame();
    ASSERT_NE(Sheet(), nullptr);
    auto buttons = sheets.Named("AccountSheet", "account");
    ASSERT_EQ(buttons.size(), 3u);
    stage.Tap(buttons[1]->Transform().CanvasCenter());
    sheets.Finish(signIn);
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(Sheet(), nullptr);
    Account account = signIn.Result();
    EXPECT_EQ(account.userId, "test-account-2");
    EXPECT_EQ(account.email, "test2@accounts.local");
    auto claims = IdToken::Verify(account.idToken, TokenKey);
    ASSERT_TRUE(claims);
    EXPECT_EQ((*claims)["aud"], "game-client");

    Engine::Testing::TempFolder folder;
    EmbeddedCloud cloud(faults, {folder.Path() / "cloud.sqlite", "phone", TokenKey});
    auto user = cloud.Auth().SignInWithCredential(Credential::Google(account.idToken));
    sheets.Finish(user);
    EXPECT_EQ(user.Result().displayName, "Test account 2");
    EXPECT_FALSE(user.Result().isAnonymous);
}

TEST_F(AccountsTest, CancellingOrLosingTheSheetCancelsTheSignIn) {
    auto cancelled = accounts.SignIn();
    stage.Frame();
    // Asked while the first sheet is still open: this one faults, and the first must stay usable,
    // since its cancel button is tapped next.
    auto second = accounts.SignIn();
    sheets.Finish(second);
    EXPECT_TRUE(second.IsFaulted()) << "one sheet at a time";
    (void)second.Exception();
    sheets.Tap("AccountSheet", "cancel");
    sheets.Finish(cancelled);
    EXPECT_TRUE(cancelled.IsCancelled());

    auto lost = accounts.SignIn();
    stage.Frame();
    // The sheet vanishes without a tap. The waiting sign-in has to end as cancelled, or Finish
    // would have nothing to finish.
    Sheets::Layer().Destroy();
    sheets.Finish(lost);
    EXPECT_TRUE(lost.IsCancelled());
}

TEST_F(AccountsTest, FailsWithoutASheetWhenSignInOrTheNetworkFailsOrItCannotSignIn) {
    // SetConfiguration is not called on this one, and SignIn then fails through its task instead
    // of throwing here.
    EmbeddedAccounts unconfigured{faults, {TokenKey, "en"}};
    auto never = unconfigured.SignIn();
    sheets.Finish(never);
    EXPECT_TRUE(FailureOf<ServiceError>(never));
    accounts.SetConfiguration({true, true, true, "game-client"});
    auto gameSignIn = accounts.SignIn();
    sheets.Finish(gameSignIn);
    EXPECT_TRUE(FailureOf<ServiceError>(gameSignIn));
    accounts.SetConfiguration({false, false, true, "game-client"});

    for (const char* fault : {"sign-in", "network"}) {
        faults.Set(fault, true);
        auto signIn = accounts.SignIn();
        // Checked before a frame has run, so a failure known at once must still not complete the
        // task inside the call.
        EXPECT_FALSE(signIn.IsCompleted()) << "answers on a later frame";
        sheets.Finish(signIn);
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_TRUE(FailureOf<ServiceError>(signIn)) << fault;
        faults.Set(fault, false);
    }
    auto signIn = accounts.SignIn();
    sheets.Frames(1);
    sheets.Tap("AccountSheet", "account");
    sheets.Finish(signIn);
    EXPECT_EQ(signIn.Result().email, "") << "the e-mail only when asked for";
    EXPECT_EQ((*IdToken::Verify(signIn.Result().idToken, TokenKey))["sub"], "test-account-1");
}
