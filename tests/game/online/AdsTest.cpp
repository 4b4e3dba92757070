/*
 * Requests rewarded adverts on a test phone and counts how often each reward is paid. A reward
 * waits until its video has played to the end, so the phone's waits and taps decide the outcome.
 * The second test checks which build settings lead to a test advert.
 */
#include "game/Phone.h"
#include "game/online/AdsManager.h"

#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

struct Ads : Phones {
    static AdsManager& Manager() { return *AdsManager::Instance(); }
    // Matches a part of any text on the screen, so the advert's full wording need not be known.
    static bool Shows(Phone& phone, const std::string& text) {
        auto state = phone.State();
        for (auto& shown : state["texts"])
            if (shown.get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace

TEST_F(Ads, OnlyAVideoThatShowsTakesThePlaceOfAPendingReward) {
    auto phone = MakePhone("phone");
    phone.Launch();
    phone.Do("wait 0.5");
    int first = 0, second = 0;
    ASSERT_TRUE(Manager().RequestAd([&] { ++first; }, "Main"));
    // Waits for the sheet's close button, which means the video is on screen when the second
    // request is made.
    phone.Do("until AdvertSheet/close");
    EXPECT_FALSE(Manager().RequestAd([&] { ++second; }, "Finish")) << "nothing is loaded while a video shows";
    // The placement name follows the latest request, even one that showed nothing.
    EXPECT_EQ(Manager().PlacementName(), "Finish");
    phone.Do("wait 6");
    EXPECT_EQ(first, 1) << "the request that showed nothing kept the pending reward";
    EXPECT_EQ(second, 0);

    // A video closed before its end pays nothing, and the next one that shows replaces its reward.
    phone.Do("wait 1");
    ASSERT_TRUE(Manager().RequestAd([&] { ++first; }, "Main"));
    phone.Do("until AdvertSheet/close");
    phone.Do("wait 0.1");
    phone.Do("tap AdvertSheet/close");
    phone.Do("wait 1");
    ASSERT_TRUE(Manager().RequestAd([&] { ++second; }, "Finish"));
    // Long enough for the second video to end. The first counter stays at 1, so the reward of the
    // video closed early is not paid late.
    phone.Do("wait 6");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(Ads, OnlyABuildThatIsNoReleaseShowsTestAdverts) {
    struct Case {
        bool releaseBuild;
        bool enableTestOnlyAds;
        bool testing;
    };
    // Test adverts need both conditions: a build that is no release, and the setting turned on.
    // The first and last cases each miss one of them.
    for (auto c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(fmt::format("release {}, test adverts {}", c.releaseBuild, c.enableTestOnlyAds));
        // Comes before the phone is made, so that the phone launches with these settings.
        UseContent({{"GlobalSettings",
                     {{"releaseBuild", c.releaseBuild}, {"enableTestOnlyAds", c.enableTestOnlyAds}}}});
        auto phone = FreshPhone("phone");
        phone.Launch();
        phone.Do("wait 0.5");
        ASSERT_TRUE(Manager().RequestAd([] {}, "Main"));
        phone.Do("until AdvertSheet/close");
        EXPECT_EQ(Shows(phone, "Test advert"), c.testing);
    }
}
