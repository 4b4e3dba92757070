/*
 * Checks how a launch ties the device to a cloud user and its record of Stars and Tickets. A good
 * first launch makes an anonymous user with the start values, and later launches keep that user.
 * When the cloud cannot be used, the game runs on the device's own counts and leaves the cloud
 * alone until a start succeeds.
 */
#include "game/Phone.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/online/BackendController.h"

#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

struct Backend : Phones {
    // Empty when no notice is shown, so comparing with "" also checks that none appeared.
    static std::string NoticeText() {
        auto* notifications = NotificationService::Instance();
        return notifications->menu->IsShown() ? notifications->menu->descriptionText->Text() : "";
    }
};

} // namespace

TEST_F(Backend, AFirstLaunchMakesAnAnonymousProfileWithTheStartValuesAndTheNextKeepsThatUser) {
    auto phone = MakePhone("a");
    auto state = phone.Launch();
    EXPECT_EQ(state["profile"], (nlohmann::json{{"Stars", 20}, {"Tickets", 3}}));
    EXPECT_EQ(state["stars"], 20);
    EXPECT_EQ(state["tickets"], 3);
    auto uid = BackendController::Instance()->UID();
    // "ERROR" is what UID returns without a signed-in user, as the faulty starts below show. An
    // anonymous user has an identifier but does not count as authenticated.
    EXPECT_NE(uid, "ERROR");
    EXPECT_FALSE(BackendController::Instance()->IsAuthenticated());
    Wallet::Instance()->Stars().Add(-5);
    phone.Do("quit");

    // Created between the two runs, so the line about being signed in already can come just from
    // the second launch.
    LogLines info(Engine::LogLevel::Info);
    state = phone.Launch();
    EXPECT_EQ(BackendController::Instance()->UID(), uid);
    EXPECT_NE(std::find(info.Lines().begin(), info.Lines().end(), "Already Signed in " + uid),
              info.Lines().end());
    EXPECT_EQ(state["stars"], 15);
    EXPECT_EQ(state["profile"]["Stars"], 15);
}

TEST_F(Backend, WithoutAUsableCloudTheGameIsPlayableOnTheDeviceAndTheCloudWinsAtTheNextGoodStart) {
    struct Case {
        const char* what;
        const char* fault;
        bool damagedFile;
        bool recordBefore; ///< a good run made the device's user and record first
        const char* notice;
        int starsAtTheNextGoodStart;
    };
    // Each faulty run ends with 20 - 3 = 17 Stars on the device. After the dependency fault the
    // record from the earlier good run wins and gives 20 again. Where nobody could sign in there
    // is no record yet, so the device's 17 start it. The damaged file never reaches a good start,
    // and its 0 is not compared.
    const Case cases[] = {
        {"the dependency check fails", "cloud-dependencies", false, true,
         "Ошибка при инициализации: FailedDependencies", 20},
        {"nobody can sign in", "sign-in", false, false, "", 17},
        {"the cloud file is damaged", nullptr, true, false, "Ошибка при инициализации: FailedDependencies",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per case keeps the device data and cloud file of one case out of the next.
        Engine::Testing::TempFolder folder;
        auto cloudFile = folder.Path() / "cloud.sqlite";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the phone opens the file.
        if (c.damagedFile) std::ofstream(cloudFile) << "not a cloud at all";
        Phone phone(folder.Path() / "phone", cloudFile, content);
        // The good run must come before the fault is turned on, or no user and record would be
        // made.
        if (c.recordBefore) {
            phone.Launch();
            phone.Do("quit");
        }
        if (c.fault) phone.Do(fmt::format("fault {} on", c.fault));
        auto state = phone.Launch();
        EXPECT_EQ(state["stars"], 20);
        // Kept to compare with after the spending, whatever the record holds in this case, even if
        // there is none.
        auto profile = state["profile"];
        EXPECT_EQ(BackendController::Instance()->UID(), "ERROR");
        EXPECT_FALSE(BackendController::Instance()->IsAuthenticated());
        EXPECT_EQ(NoticeText(), c.notice);
        // Playing on writes nothing to the cloud, so no write fails and no closing notice comes.
        Wallet::Instance()->Stars().Add(-3);
        phone.Do("wait 2");
        EXPECT_EQ(NoticeText(), c.notice);
        EXPECT_EQ(phone.State()["profile"], profile);
        phone.Do("quit");
        // The damaged file must still hold exactly its old text: the game may neither replace nor
        // repair it. There is no fault to turn off, so the case ends here.
        if (c.damagedFile) {
            std::ifstream file(cloudFile);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "not a cloud at all");
            continue;
        }
        phone.Do(fmt::format("fault {} off", c.fault));
        state = phone.Launch();
        EXPECT_EQ(state["stars"], c.starsAtTheNextGoodStart);
        EXPECT_EQ(state["profile"]["Stars"], c.starsAtTheNextGoodStart);
    }
}
