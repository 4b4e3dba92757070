/*
 * Carries a purchase from the tap to the wallet. Initialize hands the catalogue and this listener
 * to the billing service, whose call to OnInitialized supplies the controller and the product
 * list; until then Purchase refuses. A tap goes through Purchase to the store, and the paid
 * purchase comes back through ProcessPurchase, which checks the wallet, the cloud and the payouts
 * before it changes anything. The icons start loading when the product list arrives, and their
 * state is shared through RunLocal, so a card can take an icon at once or wait for its event.
 */
#include "game/shop/ShopController.h"

#include "game/core/RunLocal.h"
#include "game/core/SaveKeys.h"
#include "game/economy/Wallet.h"
#include "game/online/BackendController.h"
#include "game/online/Database.h"
#include "game/online/OnlineServices.h"
#include "game/shop/Banners.h"
#include "game/shop/ProductCatalog.h"
#include "game/util/Utilities.h"

#include "engine/assets/Assets.h"
#include "engine/host/Application.h"

#include <cmath>
#include <limits>

namespace Verelta {

namespace {

// The state behind StoreIconProvider, whose methods are static and which has no fields of its own.
// An id is in the map only after its icon has loaded, so presence there means the icon can be
// shown.
struct Icons {
    std::map<std::string, std::shared_ptr<Engine::Sprite>> icons;
    Engine::Event<const std::string&> loaded;
    Engine::Event<> complete;
};

Icons& IconState() { return RunLocal<Icons>(); }

/// What one payout pays, checked before anything of the purchase is paid: a purchase with one bad
/// payout pays nothing and stays with the store, rather than paying its first payouts again at
/// every redelivery.
struct Payment {
    CurrencyType currency;
    int amount;
};

// The quantity is truncated towards zero before the range test: 2.9 pays 2, and -0.5 becomes zero
// and pays nothing, while -1 throws. The finite test is needed besides the two comparisons because
// NaN compares false with everything and would pass them; the cast to int is defined only for
// values within its range.
Payment CheckedPayment(const Services::Product& product, const Services::PayoutDefinition& payout) {
    auto currency = Utilities::ParseEnum<CurrencyType>(payout.subtype);
    if (currency == CurrencyType::None)
        throw Engine::PreconditionError(
            fmt::format("The product {} pays in \"{}\", which is no currency: write Star or Ticket",
                        product.definition.id, payout.subtype));
    double quantity = std::trunc(payout.quantity);
    if (!std::isfinite(payout.quantity) || quantity < 0 || quantity > std::numeric_limits<int>::max())
        throw Engine::PreconditionError(fmt::format("The product {} pays {} {}: a quantity must be a whole "
                                                    "number from 0 to {}",
                                                    product.definition.id, payout.quantity, payout.subtype,
                                                    std::numeric_limits<int>::max()));
    return {currency, static_cast<int>(quantity)};
}

/// Whether this run keeps counts in the cloud: without it (no usable cloud, or nobody signed in) a
/// count lives only until the next save, and the cloud's counts win at the next start.
bool RunHasCloud() {
    auto* backend = BackendController::Instance();
    return backend && backend->GetDatabase() && backend->SignedInUserId();
}

} // namespace

Engine::Task<> ShopController::Initialize() {
    banners = Engine::World::Current().FindFirst<Banners>(true);
    auto* billing = OnlineServices::Current().billing.get();
    if (billing) {
        if (!billing->ServicesInitialized()) {
            // A failure of the services is logged and the products are registered all the same.
            // Cancellation has its own handler, placed first, so that a cancelled start is passed
            // on and not logged as a failure.
            try {
                co_await billing->InitializeServices("production");
            } catch (const Engine::CancelledError&) {
                throw;
            } catch (const std::exception& error) {
                Engine::Log::Error("Gaming services failed to initialize with error: {}.", error.what());
            }
        }
        auto catalog = ProductCatalog::Load();
        Services::ConfigurationBuilder builder("GooglePlay");
        for (auto& product : catalog.products)
            builder.AddProduct(product.id, product.type, product.storeIds, product.payouts);
        billing->Initialize(*this, std::move(builder));
    } else {
        Engine::Log::Error("This run has no store: the shop sells nothing");
    }
    // The banners are started in a run without a store too, so their pictures do not depend on
    // billing.
    if (banners) co_await banners->Initialize(*this);
}

// The list stays the store's own and only its address is kept here. The ids are copied out because
// the icon task goes on after this call returns. Both pointers must be set before OnProductsReady
// is raised: the shop menu's handler reads Products() at once and builds no cards while it is
// null.
void ShopController::OnInitialized(Services::IStoreController& storeController) {
    controller = &storeController;
    products = &storeController.Products();
    std::vector<std::string> ids;
    for (auto& product : *products)
        ids.push_back(product.definition.id);
    Spawn(StoreIconProvider::Initialize(std::move(ids)));
    OnProductsReady();
}

void ShopController::OnInitializeFailed(Services::InitializationFailureReason reason,
                                        const std::string& message) {
    if (message.empty())
        Engine::Log::Error("Error initializing IAP {0}.", Services::Name(reason));
    else
        Engine::Log::Error("Error initializing IAP {0}: {1}", Services::Name(reason), message);
}

void ShopController::Purchase(const std::string& productId) {
    if (!controller) {
        Engine::Log::Error("The store is not ready: {} cannot be bought yet", productId);
        return;
    }
    // A purchase must not be lost.
    if (!RunHasCloud()) {
        Engine::Log::Error("There is no cloud to keep what {} pays: it cannot be bought now", productId);
        return;
    }
    // This only opens the purchase. Nothing is paid or marked as bought until the store calls
    // ProcessPurchase.
    controller->InitiatePurchase(productId);
}

void ShopController::HandlePurchase(const Services::Product& product) { Purchase(product.definition.id); }

bool ShopController::IsMostProfitableProductPurchased() {
    return Engine::Application::Current().GetPreferences().GetInt(PurchasedMostProfitableProductKey) == 1;
}

// The test for an earlier purchase sits here and not in Purchase, so the one-time offer has to be
// started through this method to be refused the second time. HandlePurchase makes no such test;
// the segments make no card for this offer.
void ShopController::PurchaseMostProfitableProduct() {
    if (IsMostProfitableProductPurchased()) {
        Engine::Log::Info("The one-time offer has been bought already");
        return;
    }
    Purchase(std::string(ProfitableOfferId));
}

// The order of the steps is the guarantee: wallet, cloud and payouts are checked first, and a
// throw or a Pending result up to that point leaves counts and flags untouched. Complete is
// returned only after each payment has been added, since it tells the store that the purchase is
// settled.
Services::ProcessingResult ShopController::ProcessPurchase(const Services::Product& purchased) {
    auto* wallet = Wallet::Instance();
    Engine::Require(wallet && wallet->IsInitialized(), "The purchase of {} waits for the wallet",
                    purchased.definition.id);
    if (!RunHasCloud()) {
        Engine::Log::Warning("There is no cloud to keep what {} pays: it is paid at a start with the cloud",
                             purchased.definition.id);
        return Services::ProcessingResult::Pending;
    }
    // The whole list is converted before the first amount is added. With payouts of 100 Star and
    // -1 Ticket, the second one throws and the 100 Star are not added either.
    std::vector<Payment> payments;
    for (auto& payout : purchased.definition.payouts)
        payments.push_back(CheckedPayment(purchased, payout));
    // The one-time offer counts as bought once it is paid for, not when its sheet opens.
    if (purchased.definition.id == ProfitableOfferId) {
        // RunHasCloud has just found the backend's instance, so it is used here without another
        // test. The database save is started and not waited for, while the preference is set at
        // once, so IsMostProfitableProductPurchased already answers true when the wallet is paid.
        if (auto* database = BackendController::Instance()->GetDatabase())
            Engine::Forget(
                database->SaveProfitablePurchaseAsync(std::string(SaveKeys::IsProfitablePurchased), true));
        Engine::Application::Current().GetPreferences().SetInt(PurchasedMostProfitableProductKey, 1);
    }
    for (auto& payment : payments)
        wallet->GetCurrency(payment.currency).Add(payment.amount);
    return Services::ProcessingResult::Complete;
}

// There is nothing to undo: Purchase changes no count and sets no flag before the store accepts.
void ShopController::OnPurchaseFailed(const Services::Product&, Services::PurchaseFailureReason) {}

Engine::Event<const std::string&>& StoreIconProvider::OnIconLoaded() { return IconState().loaded; }

Engine::Event<>& StoreIconProvider::OnLoadComplete() { return IconState().complete; }

Engine::Task<> StoreIconProvider::Initialize(std::vector<std::string> productIds) {
    auto& assets = Engine::Assets::Current();
    for (auto& id : productIds) {
        // Ids that already have an icon are skipped, so a repeated call loads only what is still
        // absent. The one-time offer is skipped because its banner has a picture of its own and no
        // card asks for this icon.
        if (id == ShopController::ProfitableOfferId || HasIcon(id)) continue;
        try {
            // One icon a frame, each small enough to decode here.
            co_await Engine::NextFrame();
            auto icon = assets.LoadSpriteNow(KeyOf(id));
            IconState().icons.emplace(id, std::move(icon));
        } catch (const Engine::CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            Engine::Log::Error("The icon of {} did not load: {}", id, error.what());
            continue;
        }
        // The event comes after the icon is stored, because a listener such as OfferUI::ShowIcon
        // calls GetIcon straight away, and that throws for an id not yet in the map. It is raised
        // outside the try block, so a listener's exception is not logged as a failed load.
        OnIconLoaded()(id);
    }
}

std::shared_ptr<Engine::Sprite> StoreIconProvider::GetIcon(const std::string& id) {
    auto& icons = IconState().icons;
    auto found = icons.find(id);
    Engine::Require(found != icons.end(), "The product {} has no icon (yet)", id);
    return found->second;
}

bool StoreIconProvider::HasIcon(const std::string& id) { return IconState().icons.contains(id); }

} // namespace Verelta
