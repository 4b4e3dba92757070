#include "game/Phone.h"
#include "game/core/Configs.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/online/BackendController.h"

#include "engine/host/Application.h"
#include "engine/web/Web.h"

#include "services/IdToken.h"
#include "services/cloud/EmbeddedCloud.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

struct SignIn : Phones {
    static BackendController& Backend() { return *BackendController::Instance(); }
    static Stars& StarsNow() { return Wallet::Instance()->Stars(); }

    /// Links a Google account as the settings screen's button does: the sheet, then a tap on the
    /// account (0 is the first).
    static void LinkGoogleAccount(Phone& phone, int account) {
        Backend().SignInGoogle();
        phone.Do("until AccountSheet/account");
        auto controls = phone.State()["controls"];
        std::vector<std::string> accounts;
        for (auto& control : controls)
            if (control["path"].get<std::string>().ends_with("/account"))
                accounts.push_back(control["label"]);
        ASSERT_GT(accounts.size(), static_cast<std::size_t>(account));
        phone.Do(fmt::format("tap \"{}\"", accounts[account]));
    }

    /// The first phone: its user, with 7 Stars, links the first account and quits. `linked` looks at
    /// the phone just after the link. Returns that user.
    std::string FirstPhoneLinked(const std::function<void(Phone&, const std::string&)>& linked = {}) {
        auto a = MakePhone("a");
        a.Launch();
        std::string user = Backend().UID();
        StarsNow().SetCount(7);
        LinkGoogleAccount(a, 0);
        a.Do("wait 2");
        if (linked) linked(a, user);
        a.Do("quit");
        return user;
    }
};

} // namespace

TEST_F(SignIn, TwoDataFoldersOnOneCloudFileLinkAndMerge) {
    std::string first = FirstPhoneLinked([&](Phone& a, const std::string& user) {
        EXPECT_TRUE(Backend().IsAuthenticated());
        EXPECT_EQ(Backend().UID(), user) << "a link keeps the user";
        EXPECT_EQ(a.State()["profile"], (nlohmann::json{{"Stars", 7}, {"Tickets", 3}}));
    });
    {
        auto b = MakePhone("b");
        b.Do("latency 0.5");
        b.Launch();
        auto second = Backend().UID();
        ASSERT_NE(second, first);
        StarsNow().SetCount(50);
        b.Do("wait 2");
        // The account belongs to the first phone's user: the link fails and the merge signs in as
        // that user. While its counts cannot be read nothing is written to its record at all.
        b.Do("fault cloud-read on");
        LinkGoogleAccount(b, 0);
        StarsNow().SetCount(49);
        b.Do("wait 3");
        EXPECT_EQ(Backend().UID(), first);
        EXPECT_TRUE(Backend().IsAuthenticated());
        StarsNow().SetCount(48);
        b.Do("wait 2");
        auto state = b.State();
        EXPECT_EQ(state["stars"], 48) << "the merged counts could not be read yet";
        EXPECT_EQ(state["profile"], (nlohmann::json{{"Stars", 7}, {"Tickets", 3}}));
        // The failed load is tried again at the next change. The merged counts come, less the two
        // Stars spent since the merge signed the user in, which were written nowhere.
        b.Do("fault cloud-read off");
        StarsNow().SetCount(47);
        b.Do("wait 3");
        state = b.State();
        EXPECT_EQ(state["stars"], 5);
        EXPECT_EQ(state["profile"], (nlohmann::json{{"Stars", 5}, {"Tickets", 3}}));
        StarsNow().Add(-2);
        b.Do("wait 2");
        EXPECT_EQ(b.State()["profile"]["Stars"], 3);
        b.Do("quit");
        state = b.Launch();
        EXPECT_EQ(Backend().UID(), first) << "the merged user stays signed in";
        EXPECT_EQ(state["stars"], 3);
        b.Do("quit");
    }
    auto a = MakePhone("a");
    EXPECT_EQ(a.Launch()["stars"], 3) << "both phones now share one record";
}

TEST_F(SignIn, WhatIsPaidWhileAMergesCountsAreReadGoesOnTopOfThem) {
    std::string first = FirstPhoneLinked();
    auto b = MakePhone("b");
    b.Launch();
    StarsNow().SetCount(40);
    b.Do("wait 1");
    // Each read of the merged record takes a second: a purchase is paid between them.
    b.Do("latency 1");
    LinkGoogleAccount(b, 0);
    for (int i = 0; i < 600 && Backend().UID() != first; ++i)
        b.Do("wait 0.05");
    ASSERT_EQ(Backend().UID(), first);
    ASSERT_EQ(b.State()["stars"], 40) << "the merged counts are still on their way";
    StarsNow().Add(500);
    Wallet::Instance()->Tickets().Add(5);
    b.Do("wait 10");
    auto state = b.State();
    EXPECT_EQ(state["stars"], 507);
    EXPECT_EQ(state["tickets"], 8);
    EXPECT_EQ(state["profile"], (nlohmann::json{{"Stars", 507}, {"Tickets", 8}}));
}

TEST_F(SignIn, MergingIntoAnAccountWithoutCountsKeepsTheWalletsAndWritesThem) {
    auto b = MakePhone("b");
    b.Launch();
    StarsNow().SetCount(33);
    Wallet::Instance()->Tickets().SetCount(1);
    // Another phone signs in with the second account, and so makes its user, with no record.
    {
        auto key = Configs::Instance()->buildSettings.servicesTokenKey;
        Engine::Faults faults;
        Services::EmbeddedCloud other(faults, {cloud, "another-phone", key});
        auto token = Services::IdToken::Sign(
            {{"provider", "Google"}, {"sub", "test-account-2"}, {"name", "Test account 2"}, {"email", ""}},
            key);
        Engine::Forget(other.Auth().SignInWithCredential(Services::Credential::Google(token)));
    }
    auto anonymous = Backend().UID();
    LinkGoogleAccount(b, 1);
    b.Do("wait 3");
    EXPECT_NE(Backend().UID(), anonymous);
    auto state = b.State();
    EXPECT_EQ(state["stars"], 33);
    EXPECT_EQ(state["tickets"], 1);
    EXPECT_EQ(state["profile"], (nlohmann::json{{"Stars", 33}, {"Tickets", 1}}));
}

TEST_F(SignIn, AWriteLeftBehindByAMergeIsDroppedWithoutANoticeWhenItsProbeFails) {
    std::string first;
    {
        auto a = MakePhone("a");
        a.Launch();
        first = Backend().UID();
        LinkGoogleAccount(a, 0);
        a.Do("wait 2");
        a.Do("quit");
    }
    bool offline = false; // outlives the run that asks it
    auto b = MakePhone("b");
    b.Launch();
    Engine::Application::Current().GetWeb().Handle("probe", [&offline](const Engine::WebRequest&) {
        return Engine::WebResponse::Answer(offline ? 503 : 200);
    });
    // The change's probe answers after the merge, and fails.
    b.Do("latency 3");
    StarsNow().SetCount(50);
    b.Do("latency 0");
    LinkGoogleAccount(b, 0);
    b.Do("wait 1");
    ASSERT_EQ(Backend().UID(), first);
    offline = true;
    b.Do("wait 3");
    EXPECT_FALSE(NotificationService::Instance()->menu->IsShown());
    auto state = b.State();
    EXPECT_EQ(state["stars"], 20);
    EXPECT_EQ(state["profile"]["Stars"], 20);
}
