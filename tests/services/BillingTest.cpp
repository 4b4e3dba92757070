/*
 * Sells products through the embedded store and checks what reaches the listener, across restarts
 * too. Start builds a store on the purchases file in the fixture's folder, so calling it again
 * with a new Shop acts as the next run of the game with the earlier purchases kept. Buy goes
 * through the billing sheet and waits for a delivery or a failure. The Shop's answer decides
 * whether a purchase counts as completed or stays owed.
 */
#include "services/ServicesTesting.h"
#include "services/SheetTesting.h"
#include "services/billing/EmbeddedStore.h"

#include <gtest/gtest.h>

using namespace Services;

namespace {

/// Records what the store says, and answers purchases as told.
struct Shop final : IStoreListener, Engine::Referable {
    // Complete settles the purchase at once. Pending and Raise both leave it unconfirmed, to be
    // delivered again at the next start.
    enum class Answer { Complete, Pending, Raise };
    Answer answer = Answer::Complete;
    IStoreController* controller = nullptr;
    std::optional<InitializationFailureReason> initializeFailure;
    std::vector<Product> delivered;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;

    // A non-null controller is also the sign of success that Start waits for.
    void OnInitialized(IStoreController& store) override { controller = &store; }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        initializeFailure = reason;
    }
    // The product is recorded before the answer is given, so a delivery that ends in an exception
    // is still counted.
    ProcessingResult ProcessPurchase(const Product& purchased) override {
        delivered.push_back(purchased);
        if (answer == Answer::Raise) throw std::runtime_error("the wallet is not ready");
        return answer == Answer::Complete ? ProcessingResult::Complete : ProcessingResult::Pending;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        failed.emplace_back(product.definition.id, reason);
    }
};

// "bundle" has its own id in each store, and under "GooglePlay" it becomes "bundle.play". "unsold"
// is in the catalogue but has no entry in the store options in Start, which makes it the product
// that cannot be bought.
ConfigurationBuilder Catalogue() {
    ConfigurationBuilder builder("GooglePlay");
    builder.AddProduct("stars_small", ProductType::Consumable, {}, {{"Currency", "Star", 100, ""}});
    builder.AddProduct("bundle", ProductType::Consumable, {{"GooglePlay", "bundle.play"}, {"AppStore", "b"}},
                       {{"Currency", "Star", 50, ""}, {"Currency", "Ticket", 2, ""}});
    builder.AddProduct("unsold", ProductType::Consumable);
    builder.AddProduct("profitable_offer", ProductType::NonConsumable);
    return builder;
}

class BillingTest : public ::testing::Test {
protected:
    // Returns once the shop has heard either outcome, so a test that expects success must check
    // the controller before using it. The shop is passed on by reference and has to outlive its
    // use by the store.
    std::unique_ptr<EmbeddedStore> Start(Shop& shop) {
        auto store = std::make_unique<EmbeddedStore>(
            faults, StoreOptions{folder.Path() / "purchases.sqlite",
                                 {{"profitable_offer", {"Best offer", "4.99 USD", "USD"}},
                                  {"bundle.play", {"Bundle", "1.99 USD", "USD"}},
                                  {"stars_small", {"100 Stars", "0.99 USD", "USD"}}},
                                 "en"});
        // The metadata above is keyed by store id, so "bundle" finds its price under
        // "bundle.play".
        store->Initialize(shop, Catalogue());
        sheets.RunUntil([&] { return shop.controller || shop.initializeFailure; });
        return store;
    }
    // For products that open the sheet; one refused at once would leave no "buy" button to tap.
    // The shop must have a controller.
    void Buy(Shop& shop, const std::string& id) {
        // Taken before the purchase starts, so results from earlier purchases do not end the wait.
        // With 3 failures already recorded, the wait ends at a fourth result.
        std::size_t before = shop.delivered.size() + shop.failed.size();
        shop.controller->InitiatePurchase(id);
        sheets.Frames(1);
        sheets.Tap("BillingSheet", "buy");
        sheets.RunUntil([&] { return shop.delivered.size() + shop.failed.size() > before; });
    }

    Testing::SheetStage sheets;
    Engine::Testing::TempFolder folder;
    Faults faults;
};

} // namespace

TEST_F(BillingTest, SellsTheCataloguedProductsInOrderWithTheirPrices) {
    Shop shop;
    auto store = Start(shop);
    ASSERT_TRUE(shop.controller);
    std::vector<std::string> ids;
    for (auto& product : shop.controller->Products())
        ids.push_back(product.definition.id);
    // The order is the catalogue's, not that of the store's price list, which begins with
    // "profitable_offer". "unsold" is left out.
    EXPECT_EQ(ids, (std::vector<std::string>{"stars_small", "bundle", "profitable_offer"}));
    auto* bundle = shop.controller->WithId("bundle");
    EXPECT_EQ(bundle->definition.storeSpecificId, "bundle.play");
    EXPECT_EQ(bundle->metadata.localizedPriceString, "1.99 USD");
    EXPECT_EQ(bundle->definition.payouts.size(), 2u);

    Buy(shop, "bundle");
    ASSERT_EQ(shop.delivered.size(), 1u);
    EXPECT_EQ(shop.delivered[0].definition.id, "bundle");
    EXPECT_FALSE(shop.delivered[0].transactionId.empty());
    EXPECT_EQ(sheets.Sheet("BillingSheet"), nullptr);

    Shop next;
    auto restarted = Start(next);
    EXPECT_TRUE(next.delivered.empty()) << "a completed purchase is not delivered again";
}

TEST_F(BillingTest, DeliversAnUnconfirmedPurchaseAgainAtEveryStartUntilConfirmed) {
    // Both rounds use one purchases file. The second finds a single delivery only because the
    // first round confirmed its own.
    for (auto answer : {Shop::Answer::Pending, Shop::Answer::Raise}) {
        SCOPED_TRACE(answer == Shop::Answer::Pending ? "pending" : "raised");
        Shop shop;
        shop.answer = answer;
        auto store = Start(shop);
        Buy(shop, "stars_small");
        ASSERT_EQ(shop.delivered.size(), 1u);
        std::string transaction = shop.delivered[0].transactionId;

        Shop second;
        store = Start(second);
        ASSERT_EQ(second.delivered.size(), 1u);
        // The same transaction id shows that this is the old purchase again and not a new one. A
        // listener can use it to recognise a repeat.
        EXPECT_EQ(second.delivered[0].transactionId, transaction);
        // Confirmed by the run that received it again, not by the one that sold it. The third
        // start then has nothing to deliver.
        second.controller->ConfirmPendingPurchase(second.delivered[0]);

        Shop third;
        store = Start(third);
        EXPECT_TRUE(third.delivered.empty());
    }
}

TEST_F(BillingTest, APurchaseIsOwedFromTheTapOnEvenWhenTheRunEndsBeforeItArrives) {
    Shop shop;
    auto store = Start(shop);
    // Set after Start, so only the purchase is slowed down and not the initialization.
    faults.SetLatency(3);
    shop.controller->InitiatePurchase("stars_small");
    sheets.Frames(1);
    sheets.Tap("BillingSheet", "buy");
    // Long enough for the tap to register, too short for the delayed delivery to arrive before the
    // store is destroyed.
    sheets.Frames(10);
    store.reset();
    EXPECT_TRUE(shop.delivered.empty());

    faults.SetLatency(0);
    Shop next;
    store = Start(next);
    ASSERT_EQ(next.delivered.size(), 1u);
    EXPECT_EQ(next.delivered[0].definition.id, "stars_small");
}

TEST_F(BillingTest, CancelledRefusedAndDeclinedPurchasesDeliverNothing) {
    Shop shop;
    auto store = Start(shop);
    // The first request opens the sheet and waits. The second is refused because one is pending,
    // the third because it is not sold. Both are refused before the cancel tap, so "stars_small"
    // comes third in the list below.
    shop.controller->InitiatePurchase("stars_small");
    shop.controller->InitiatePurchase("bundle");
    shop.controller->InitiatePurchase("unsold");
    sheets.Frames(1);
    sheets.Tap("BillingSheet", "cancel");
    sheets.RunUntil([&] { return shop.failed.size() == 3; });
    // The sheet still opens under this fault; the purchase is declined after the tap on "buy".
    faults.Set("billing", true);
    Buy(shop, "bundle");
    EXPECT_TRUE(shop.delivered.empty());
    using Reason = PurchaseFailureReason;
    EXPECT_EQ(shop.failed,
              (std::vector<std::pair<std::string, Reason>>{{"bundle", Reason::ExistingPurchasePending},
                                                           {"unsold", Reason::ProductUnavailable},
                                                           {"stars_small", Reason::UserCancelled},
                                                           {"bundle", Reason::PaymentDeclined}}));

    // The fault is still on, so this start ends through OnInitializeFailed and later.controller
    // stays null.
    Shop later;
    store = Start(later);
    EXPECT_EQ(later.initializeFailure, InitializationFailureReason::PurchasingUnavailable);
    auto services = store->InitializeServices("production");
    sheets.Finish(services);
    EXPECT_TRUE(services.IsFaulted());
    (void)services.Exception();
    EXPECT_FALSE(store->ServicesInitialized());
    faults.Set("billing", false);
    EXPECT_TRUE(later.delivered.empty());
}
