#include "services/IdToken.h"
#include "services/ServiceError.h"
#include "services/ServicesTesting.h"
#include "services/Sheet.h"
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
    AccountsTest() { accounts.SetConfiguration({false, true, true, "game-client"}); }

    Engine::Object* Sheet() { return Sheets::Layer().FindChild("AccountSheet"); }
    std::vector<Engine::Object*> Named(const std::string& name) {
        std::vector<Engine::Object*> found;
        if (auto* sheet = Sheet())
            sheet->Visit(false, [&](const Engine::Object& object) {
                if (object.Name() == name) found.push_back(const_cast<Engine::Object*>(&object));
                return true;
            });
        return found;
    }
    void Tap(Engine::Object& object) { stage.Tap(object.Transform().CanvasCenter()); }
    template <typename T>
    void Finish(Engine::Task<T>& task) {
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i)
            stage.Frame();
        ASSERT_TRUE(task.IsCompleted());
    }

    Engine::Testing::Stage stage;
    Faults faults;
    EmbeddedAccounts accounts{faults, {TokenKey, "en"}};
};

} // namespace

TEST_F(AccountsTest, ThePickedAccountsTokenSignsInToTheCloud) {
    int gameClicks = 0;
    auto& gameButton = stage.Canvas().AddChild("behind");
    gameButton.Transform().Stretch();
    gameButton.Add<Engine::Image>();
    gameButton.Add<Engine::Button>().onClick.Connect([&] { ++gameClicks; });

    auto signIn = accounts.SignIn();
    stage.Frame();
    ASSERT_NE(Sheet(), nullptr);
    auto buttons = Named("account");
    ASSERT_EQ(buttons.size(), 3u);
    Tap(*buttons[1]);
    Finish(signIn);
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
    Finish(user);
    EXPECT_EQ(user.Result().displayName, "Test account 2");
    EXPECT_FALSE(user.Result().isAnonymous);
}

TEST_F(AccountsTest, CancellingOrLosingTheSheetCancelsTheSignIn) {
    auto cancelled = accounts.SignIn();
    stage.Frame();
    auto second = accounts.SignIn();
    Finish(second);
    EXPECT_TRUE(second.IsFaulted()) << "one sheet at a time";
    (void)second.Exception();
    Tap(*Named("cancel").at(0));
    Finish(cancelled);
    EXPECT_TRUE(cancelled.IsCancelled());

    auto lost = accounts.SignIn();
    stage.Frame();
    Sheets::Layer().Destroy();
    Finish(lost);
    EXPECT_TRUE(lost.IsCancelled());
}

TEST_F(AccountsTest, FailsWithoutASheetWhenSignInOrTheNetworkFails) {
    for (const char* fault : {"sign-in", "network"}) {
        faults.Set(fault, true);
        auto signIn = accounts.SignIn();
        EXPECT_FALSE(signIn.IsCompleted()) << "answers on a later frame";
        Finish(signIn);
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_TRUE(FailureOf<ServiceError>(signIn)) << fault;
        faults.Set(fault, false);
    }
}
