// The shop of the real game, by taps: its cards and banners, the store's sheet, what a purchase
// pays, the one-time offer, and a purchase that must survive a kill.

#include "game/GameDrive.h"

#include "game/economy/Wallet.h"
#include "game/lobby/StorySelection.h"
#include "game/shop/Banners.h"
#include "game/shop/ProductCatalog.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopUI.h"

#include "engine/host/Application.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

struct Shop : ::testing::Test {
    Testing::GameDrive game;

    void SetUp() override {
        game.Launch();
        game.CloseDailyReward();
    }
    void OpenShop() {
        game.Run("tap Navigation/shop");
        game.Run("wait 0.5");
    }
    /// Taps a card, then answers the store's sheet.
    void Buy(const std::string& card, const std::string& answer = "buy") {
        game.Run("tap \"" + card + "\"");
        game.Run("until BillingSheet/" + answer);
        game.Run("tap BillingSheet/" + answer);
        game.Run("wait 1");
    }
    int Stars() { return game.State()["stars"].get<int>(); }
    int Tickets() { return game.State()["tickets"].get<int>(); }
    bool OfferFlag() {
        return Engine::Application::Current().GetPreferences().GetInt(
                   ShopController::PurchasedMostProfitableProductKey) == 1;
    }
    /// A purchase of the product, straight from the store, as a delivery.
    Services::ProcessingResult Deliver(Services::ProductDefinition definition) {
        Services::Product product{std::move(definition), {}, "T1", "T1"};
        return Engine::World::Current().FindFirst<ShopController>()->ProcessPurchase(product);
    }
};

TEST_F(Shop, ShowsItsSegmentsWithOneBestDealEachAndPricesWithTheirSymbol) {
    OpenShop();
    auto* shop = Engine::World::Current().FindFirst<ShopUI>(true);
    ASSERT_TRUE(shop->IsInitialized());
    auto bestDeals = [](const Segment& segment) {
        std::vector<int> marked;
        int place = 0;
        for (auto& card : segment.root->Children()) {
            ++place;
            if (card->GetInChildren<OfferUI>()->bestDealFrame->ActiveSelf()) marked.push_back(place);
        }
        return std::pair(place, marked);
    };
    EXPECT_EQ(bestDeals(shop->starsSegment), std::pair(3, std::vector<int>{2}));
    EXPECT_EQ(bestDeals(shop->quorvalindersSegment), std::pair(3, std::vector<int>{1}));
    // The one-time offer ends the bundles and is sold by its banner only.
    EXPECT_EQ(bestDeals(shop->comboSegment), std::pair(2, std::vector<int>{}));
    EXPECT_TRUE(game.Shows("1.99$"));
    EXPECT_EQ(OfferUI::ReplaceCurrencyCodeWithSymbol("RUB"), "₽");
    EXPECT_EQ(OfferUI::ReplaceCurrencyCodeWithSymbol("JPY"), "JPY");

    // A second opening builds nothing more.
    game.Run("tap Navigation/main");
    OpenShop();
    EXPECT_EQ(shop->starsSegment.root->Children().size(), 3u);
    EXPECT_EQ(Engine::World::Current().FindFirst<Banners>()->Views().size(), 2u);
}

TEST_F(Shop, EachPlusOpensTheShopAndTheCountersShowOnlyInTheirModes) {
    for (auto* plus : {"CurrenciesPanel/stars/plus", "CurrenciesPanel/tickets/plus"}) {
        game.Run("tap Navigation/main");
        game.Run(std::string("tap ") + plus);
        game.Run("wait 0.5");
        game.Run("expect ShopUI/starsSegment");
    }
    game.Run("tap Navigation/settings");
    game.Run("expect-no CurrenciesPanel/stars");
    game.Run("tap Navigation/shop");
    game.Run("expect CurrenciesPanel/stars");
    game.Run("tap Navigation/main");
    game.Run("expect CurrenciesPanel/stars");
    game.Run("expect-no ShopUI/starsSegment");
}

TEST_F(Shop, BuyingStarsTicketsAndABundlePaysEachAndACancelPaysNothing) {
    OpenShop();
    int stars = Stars(), tickets = Tickets();
    Buy("50");
    EXPECT_EQ(Stars(), stars + 50);
    Buy("10");
    EXPECT_EQ(Tickets(), tickets + 10);
    Buy("300");
    EXPECT_EQ(Stars(), stars + 350);
    EXPECT_EQ(Tickets(), tickets + 25);
    Buy("500", "cancel");
    EXPECT_EQ(Stars(), stars + 350);
    EXPECT_EQ(game.State()["profile"]["Stars"], stars + 350);
}

TEST_F(Shop, TheOneTimeOfferCountsAsBoughtOnlyOncePaidAndItsBannerThenBuysNoMore) {
    OpenShop();
    int stars = Stars();
    auto offer = "ShopUI/Banners/previews/BannerView";
    game.Run(std::string("tap ") + offer);
    game.Run("until BillingSheet/cancel");
    game.Run("tap BillingSheet/cancel");
    game.Run("wait 1");
    EXPECT_FALSE(OfferFlag());
    EXPECT_FALSE(game.State()["profile"].contains("IsProfitablePurchased"));

    game.Run(std::string("tap ") + offer);
    game.Run("until BillingSheet/buy");
    game.Run("tap BillingSheet/buy");
    game.Run("wait 1");
    EXPECT_TRUE(OfferFlag());
    EXPECT_EQ(Stars(), stars + 150);
    EXPECT_EQ(game.State()["profile"]["IsProfitablePurchased"], true);

    // Still on its carousel in this run, the banner opens no second sheet.
    game.Run(std::string("tap ") + offer);
    game.Run("wait 1");
    game.Run("expect-no BillingSheet/buy");

    // The next run leaves it out: one banner, the post, and one dot.
    game.Relaunch();
    game.CloseDailyReward();
    OpenShop();
    auto* banners = Engine::World::Current().FindFirst<Banners>();
    EXPECT_EQ(banners->Views().size(), 1u);
    game.Run("tap ShopUI/Banners/previews/BannerView");
    EXPECT_EQ(Engine::Application::Current().GetHost().TakeOpenedLinks(),
              std::vector<std::string>{"https://verelta.example/news/harbour-bell"});
}

TEST_F(Shop, ABannerWhoseFlagCannotBeReadIsLeftOutAndTheCarouselFollowsTheNewCount) {
    OpenShop();
    auto& banners = *Engine::World::Current().FindFirst<Banners>();
    ASSERT_EQ(banners.Views().size(), 2u);
    // A reload (a language switch) that cannot read the offer's flag keeps the post alone.
    game.Run("fault cloud-read on");
    banners.Relocalize();
    game.Run("wait 2");
    EXPECT_EQ(banners.Views().size(), 1u);
    EXPECT_EQ(banners.Models().size(), 1u);
    game.Run("tap ShopUI/Banners/previews/BannerView");
    game.Run("expect-no BillingSheet/buy");
    EXPECT_EQ(Engine::Application::Current().GetHost().TakeOpenedLinks().size(), 1u);
    game.Run("fault cloud-read off");
    banners.Relocalize();
    game.Run("wait 2");
    EXPECT_EQ(banners.Views().size(), 2u);
}

/// The banners' row of dots after a rebuild: one live dot a banner, each the carousel's own, and no
/// error logged on the way.
void ExpectDotsFollowTheBanners(Testing::GameDrive& game, std::size_t count) {
    auto& banners = *Engine::World::Current().FindFirst<Banners>(true);
    EXPECT_EQ(banners.Views().size(), count);
    auto& dots = banners.pangination->Dots();
    ASSERT_EQ(dots.size(), count);
    ASSERT_EQ(banners.scrollSnap->pagination.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(dots[i]);
        EXPECT_NE(dots[i]->GetToggle(), nullptr);
        EXPECT_EQ(banners.scrollSnap->pagination[i].Get(), dots[i]->GetToggle());
    }
    EXPECT_EQ(game.State()["errors"], nlohmann::json::array());
}

TEST_F(Shop, BannersRebuiltWhileTheShopIsHiddenGetWorkingDots) {
    OpenShop();
    game.Run("wait 1");
    // Away in the settings, a language switch that cannot read the offer's flag rebuilds the row
    // of dots under a hidden shop.
    game.Run("tap Navigation/settings");
    game.Run("fault cloud-read on");
    game.Run("tap SettingsUI/panel/languageNavigationPanel/russian");
    game.Run("wait 2");
    game.State(); // the flag's failed read is logged, as it should be
    game.Run("tap Navigation/shop");
    game.Run("wait 1");
    ExpectDotsFollowTheBanners(game, 1);
}

TEST_F(Shop, BannersRebuiltBeforeTheirDotsSettledLeaveNoDotBehind) {
    // The first dots are still waiting to show their state when the reload takes them away.
    game.Run("tap Navigation/shop");
    game.Run("fault cloud-read on");
    Engine::World::Current().FindFirst<Banners>()->Relocalize();
    game.Run("wait 0.2");
    game.State();
    game.Run("wait 1");
    ExpectDotsFollowTheBanners(game, 1);
}

TEST_F(Shop, AConfirmedPurchaseSurvivesAKillInTheNextFrame) {
    OpenShop();
    int stars = Stars();
    game.Run("tap \"160\"");
    game.Run("until BillingSheet/buy");
    game.Run("tap BillingSheet/buy");
    while (Stars() == stars)
        game.Frames(1);
    game.Frames(1);
    game.Run("kill");
    auto state = game.Launch();
    EXPECT_EQ(state["stars"], stars + 160);
    // Paid once: the store forgot the purchase as it was confirmed.
    game.Run("wait 2");
    EXPECT_EQ(Stars(), stars + 160);
}

TEST_F(Shop, TheOneTimeOfferSurvivesAKillWhileItsWritesAreOnTheirWayAndAStartWithoutTheCloud) {
    OpenShop();
    int stars = Stars();
    game.Run("latency 2");
    game.Run("tap ShopUI/Banners/previews/BannerView");
    game.Run("until BillingSheet/buy");
    game.Run("tap BillingSheet/buy");
    while (Stars() == stars)
        game.Frames(1);
    game.Run("kill");
    game.Run("latency 0");

    // The device alone knows of it: what it paid, and that its banner is not shown again.
    game.Run("fault cloud-dependencies on");
    auto state = game.Launch();
    EXPECT_EQ(state["stars"], stars + 150);
    game.Try("tap NotificationMenu/accept");
    OpenShop();
    EXPECT_EQ(Engine::World::Current().FindFirst<Banners>()->Views().size(), 1u);
    game.Run("quit");

    // The next start with the cloud brings the counts and the flag there.
    game.Run("fault cloud-dependencies off");
    state = game.Launch();
    EXPECT_EQ(state["stars"], stars + 150);
    EXPECT_EQ(state["profile"]["IsProfitablePurchased"], true);
    EXPECT_EQ(state["profile"]["Stars"], stars + 150);
}

TEST_F(Shop, APurchaseWithABadPayoutPaysNoneOfItAndStaysWithTheStore) {
    int stars = Stars(), tickets = Tickets();
    struct Case {
        const char* why;
        Services::PayoutDefinition bad;
    };
    for (auto& [why, bad] :
         {Case{"no currency", {"Currency", "Gems", 5, ""}}, Case{"None", {"Currency", "None", 5, ""}},
          Case{"negative", {"Currency", "Ticket", -3, ""}},
          Case{"too large", {"Currency", "Ticket", 1e12, ""}},
          Case{"not a number", {"Currency", "Ticket", std::nan(""), ""}}}) {
        Services::ProductDefinition bundle{
            "pack", "pack", Services::ProductType::Consumable, {{"Currency", "Star", 80, ""}, bad}};
        EXPECT_THROW(Deliver(bundle), std::exception) << why;
        EXPECT_EQ(Stars(), stars) << why;
        EXPECT_EQ(Tickets(), tickets) << why;
    }
    // The subtype is read in any letter case, and a fraction is dropped.
    Services::ProductDefinition fine{"pack",
                                     "pack",
                                     Services::ProductType::Consumable,
                                     {{"Currency", "star", 2.9, ""}, {"Currency", "Ticket", 1, ""}}};
    EXPECT_EQ(Deliver(fine), Services::ProcessingResult::Complete);
    EXPECT_EQ(Stars(), stars + 2);
    EXPECT_EQ(Tickets(), tickets + 1);
}

TEST(ShopWithoutTheCloud, SellsNothingInARunWithoutTheCloudOrASignedInPlayer) {
    for (const char* fault : {"cloud-dependencies", "sign-in"}) {
        SCOPED_TRACE(fault);
        Testing::GameDrive game;
        game.Run(fmt::format("fault {} on", fault));
        game.Launch();
        // The start's notice that the cloud is out of reach, when it shows.
        game.Try("tap NotificationMenu/accept");
        game.CloseDailyReward();
        game.Run("tap Navigation/shop");
        game.Run("wait 0.5");
        int stars = game.State()["stars"];
        game.Run("tap \"50\"");
        game.Run("wait 1");
        game.Run("expect-no BillingSheet/buy");
        EXPECT_EQ(game.State()["stars"], stars);
    }
}

TEST(ShopWithoutTheCloud, APurchaseDeliveredInARunWithoutTheCloudWaitsForARunWithIt) {
    Testing::GameDrive game;
    game.Launch();
    game.CloseDailyReward();
    game.Run("tap Navigation/shop");
    game.Run("wait 0.5");
    int stars = game.State()["stars"];
    game.Run("latency 2");
    game.Run("tap \"160\"");
    game.Run("until BillingSheet/buy");
    game.Run("tap BillingSheet/buy");
    game.Run("kill"); // bought, and not yet paid
    game.Run("latency 0");
    game.Run("fault cloud-dependencies on");
    game.Launch();
    game.Run("wait 3");
    EXPECT_EQ(game.State()["stars"], stars) << "what it pays could not be kept";
    game.Run("quit");
    game.Run("fault cloud-dependencies off");
    game.Launch();
    game.Run("wait 3");
    auto state = game.State();
    EXPECT_EQ(state["stars"], stars + 160);
    EXPECT_EQ(state["profile"]["Stars"], stars + 160);
}

/// A store that comes up after the shop has opened.
struct LateStore final : Services::IStoreController {
    std::vector<Services::Product> products{
        {{"stars_50", "stars_50", Services::ProductType::Consumable, {{"Currency", "Star", 50, ""}}},
         {"50 Stars", "149", "RUB"},
         "",
         ""}};
    const std::vector<Services::Product>& Products() const override { return products; }
    const Services::Product* WithId(std::string_view) const override { return nullptr; }
    void InitiatePurchase(const std::string&) override {}
    void ConfirmPendingPurchase(const Services::Product&) override {}
};

TEST(ShopWithoutItsStore, OpensWithEmptySegmentsAndBuildsTheCardsWhenTheProductsCome) {
    LateStore late; // outlives the run that shows its products
    Testing::GameDrive game;
    game.Run("fault billing on");
    game.Launch();
    game.Run("wait 3");
    auto* shop = Engine::World::Current().FindFirst<ShopUI>(true);
    if (game.Try("expect DailyRewardUI/receiveButton").value("ok", false))
        game.Run("tap DailyRewardUI/receiveButton");
    game.Run("tap Navigation/shop");
    game.Run("wait 1");
    EXPECT_FALSE(shop->IsInitialized());
    EXPECT_TRUE(shop->starsSegment.root->Children().empty());
    // The offer's banner asks a store that is not there: only an error line.
    game.Run("tap ShopUI/Banners/previews/BannerView");
    game.Run("expect-no BillingSheet/buy");
    auto state = game.State();
    bool logged = false;
    for (auto& line : state["errors"])
        logged = logged || line.get<std::string>().find("The store is not ready") != std::string::npos;
    EXPECT_TRUE(logged) << state["errors"].dump();

    // A store that comes up later fills the open shop.
    auto* controller = Engine::World::Current().FindFirst<ShopController>();
    EXPECT_EQ(controller->Products(), nullptr);
    controller->OnInitialized(late);
    game.Run("wait 1");
    EXPECT_TRUE(shop->IsInitialized());
    EXPECT_TRUE(game.Shows("149₽"));
}

} // namespace

TEST(ProductCatalog, APayoutsQuantityIsReadAtFullPrecision) {
    // 2^24 + 1, the first whole number that a float cannot hold.
    auto catalog = ProductCatalog::Parse(R"({"products": [{"id": "stars_max", "type": 0, "storeIDs": [],
        "payouts": [{"t": "Currency", "st": "Star", "q": 16777217, "d": ""},
                    {"t": "Currency", "st": "Ticket", "q": 0.1, "d": ""}]}]})");
    ASSERT_EQ(catalog.products.size(), 1u);
    auto& payouts = catalog.products[0].payouts;
    ASSERT_EQ(payouts.size(), 2u);
    EXPECT_EQ(payouts[0].quantity, 16777217.0);
    EXPECT_EQ(payouts[1].quantity, 0.1);
}
