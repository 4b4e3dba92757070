/*
 * Checks the signed-in user's record in the cloud: which of two overlapping writes stays, whose
 * record can be deleted, and what a launch does with a count it cannot read. Writes run in the
 * background, so the tests wait on the phone before they look at the profile.
 */
#include "game/online/Database.h"
#include "game/Phone.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/online/BackendController.h"
#include "game/online/OnlineServices.h"

#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

struct Profile : Phones {
    static Database& Store() { return *BackendController::Instance()->GetDatabase(); }
    static Stars& StarsNow() { return Wallet::Instance()->Stars(); }
};

} // namespace

TEST_F(Profile, OfOverlappingWritesOfOneCountTheLastChangeWins) {
    auto phone = MakePhone("phone");
    phone.Launch();
    // The first change's probe answers long after the second change's write.
    phone.Do("latency 3");
    StarsNow().SetCount(10);
    phone.Do("wait 0.5");
    phone.Do("latency 0");
    StarsNow().SetCount(9);
    phone.Do("wait 1");
    // The 9 is stored while the first change still waits for its probe. That answer comes about 3
    // seconds after the change, within the next wait, and must not put the 10 back.
    EXPECT_EQ(phone.State()["profile"]["Stars"], 9);
    phone.Do("wait 4");
    EXPECT_EQ(phone.State()["profile"]["Stars"], 9);
}

TEST_F(Profile, OnlyTheSignedInUsersRecordCanBeDeleted) {
    auto phone = MakePhone("phone");
    phone.Launch();
    // The task is not awaited, so a refusal shows just in the record still being there after the
    // wait.
    Engine::Forget(Store().DeleteUser("somebody-else"));
    phone.Do("wait 1");
    EXPECT_FALSE(phone.State()["profile"].is_null());
    Engine::Forget(Store().DeleteUser(BackendController::Instance()->UID()));
    phone.Do("wait 1");
    EXPECT_TRUE(phone.State()["profile"].is_null());
}

TEST_F(Profile, ACountThatIsNoWholeNumberStopsTheStartAndSaysWhichItIs) {
    auto phone = MakePhone("phone");
    phone.Launch();
    auto uid = BackendController::Instance()->UID();
    auto& cloud = *OnlineServices::Current().cloud;
    // Writes text into the user's Stars directly through the cloud, past the game's own Database,
    // which leaves a value the next start cannot turn into a number.
    Engine::Forget(cloud.Database().RootReference().Child("users/" + uid + "/Stars").SetValueAsync("many"));
    phone.Do("wait 1");
    phone.Do("kill");
    // Given as a plain command with a fixed wait, since this start is expected to stop at a
    // notice.
    phone.Do("launch");
    phone.Do("wait 5");
    auto* notice = NotificationService::Instance()->menu.Get();
    ASSERT_TRUE(notice->IsShown());
    // The notice has to name the value, the field and the wanted type, so the bad entry can be
    // found in the record.
    EXPECT_NE(notice->descriptionText->Text().find("Невозможно преобразовать many из Stars в int"),
              std::string::npos)
        << notice->descriptionText->Text();
    EXPECT_TRUE(phone.State()["stars"].is_null()) << "the wallet was not initialised";
}
