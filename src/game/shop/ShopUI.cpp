/*
 * Builds the shop menu's cards from the store's product list and sends taps back to the
 * ShopController. Create looks up the controller and the banners; an opening then builds the
 * cards, or subscribes to OnProductsReady while there is no list yet. CreateProducts sorts the
 * products into segments by their payouts, each segment makes its cards, and each card fills in
 * its own rows, icon and price. Once isInitialized is set, later openings only show the banners.
 */
#include "game/shop/ShopUI.h"

#include "game/core/Configs.h"
#include "game/shop/Banners.h"
#include "game/shop/ShopController.h"
#include "game/util/Unicode.h"
#include "game/util/Utilities.h"

namespace Verelta {

void OfferUI::Initialize(const Services::Product& product, PurchaseAction action, bool isBestDeal) {
    productId = product.definition.id;
    // The handler captures its own copy of the product, so a later tap does not rely on the
    // reference passed in here.
    if (button) button->onClick.Connect(*this, [action = std::move(action), product] { action(product); });
    auto& world = Engine::World::Current();
    const auto& icons = Configs::Instance()->walletConfig.icons;
    for (auto& payout : product.definition.payouts) {
        auto& made = world.Instantiate(rewardViewPrefab, *rewardViewRoot);
        auto* row = made.GetInChildren<RewardView>(true);
        Engine::Require(row != nullptr, "{}: the payout template has no RewardView", Path());
        auto currency = Utilities::ParseEnum<CurrencyType>(payout.subtype);
        // A currency without a configured icon leaves the row's picture as the template has it;
        // the amount is still written.
        if (auto found = icons.find(currency); found != icons.end() && row->icon)
            row->icon->SetSpriteKey(found->second);
        if (row->amount) row->amount->SetText(fmt::format("{}", payout.quantity));
    }
    // An icon still on its way is shown when it comes.
    if (StoreIconProvider::HasIcon(productId))
        ShowIcon();
    else
        iconLoaded = StoreIconProvider::OnIconLoaded().Connect(*this, [this](const std::string& id) {
            // The event is raised for every product's icon, so each waiting card has to pick out
            // its own id.
            if (id == productId) ShowIcon();
        });
    if (isBestDeal && bestDealFrame) bestDealFrame->SetActive(true);
    if (price)
        price->SetText(fmt::format("{0}{1}", product.metadata.localizedPriceString,
                                   ReplaceCurrencyCodeWithSymbol(product.metadata.isoCurrencyCode)));
}

void OfferUI::ShowIcon() {
    iconLoaded.Disconnect();
    if (image) image->SetSprite(StoreIconProvider::GetIcon(productId));
}

// The comparison ignores case, but an unknown code is returned as it came: "USD" gives "$", "KZT"
// stays "KZT". The card puts the result after the price, so "4.99" with "USD" reads "4.99$".
std::string OfferUI::ReplaceCurrencyCodeWithSymbol(std::string_view code) {
    auto lower = Unicode::ToLower(code, Unicode::Culture::Invariant);
    if (lower == "usd") return "$";
    if (lower == "rub") return "₽";
    if (lower == "gbp") return "£";
    if (lower == "eur") return "€";
    return std::string(code);
}

void Segment::Initialize(const Engine::Template& offerTemplate,
                         const std::vector<const Services::Product*>& products, const PurchaseAction& action,
                         int bestDeal) const {
    auto& world = Engine::World::Current();
    int place = 0;
    for (auto* product : products) {
        // The one-time offer is sold through its banner; it ends the segment.
        if (product->definition.id == ShopController::ProfitableOfferId) break;
        // Counted up before the comparison, so the first card has place 1. With bestDeal 2 the
        // second card gets the frame; a segment with fewer cards than bestDeal shows none.
        ++place;
        auto& made = world.Instantiate(offerTemplate, *root);
        auto* card = made.GetInChildren<OfferUI>(true);
        Engine::Require(card != nullptr, "The card template has no OfferUI");
        card->Initialize(*product, action, place == bestDeal);
    }
}

void ShopUI::Create() {
    auto& world = Engine::World::Current();
    controller = world.FindFirst<ShopController>(true);
    banners = world.FindFirst<Banners>(true);
}

void ShopUI::Opened() {
    if (!isInitialized && controller) {
        // The menu may open several times before the store answers; the test for a live connection
        // keeps it to one subscription.
        if (controller->Products())
            CreateProducts();
        else if (!productsReady.Connected())
            productsReady = controller->OnProductsReady.Connect(*this, [this] { CreateProducts(); });
    }
    if (banners) banners->Show();
}

void ShopUI::CreateProducts() {
    productsReady.Disconnect();
    if (isInitialized || !controller || !controller->Products()) return;
    // Set before any card is made, so another call cannot add a second set.
    isInitialized = true;
    // These point into the controller's list and are used only during this call; what a card needs
    // later it copies.
    std::vector<const Services::Product*> stars, tickets, combo;
    for (auto& product : *controller->Products()) {
        auto& payouts = product.definition.payouts;
        // One Star payout goes to the stars, one Ticket payout to the tickets, and a consumable
        // paying both Star and Ticket to the bundles. A product with no payouts, a single payout
        // of another subtype, or several payouts without being consumable gets no card.
        if (payouts.size() == 1) {
            if (payouts.front().subtype == "Star") stars.push_back(&product);
            if (payouts.front().subtype == "Ticket") tickets.push_back(&product);
        } else if (payouts.size() >= 2 && product.definition.type == Services::ProductType::Consumable) {
            combo.push_back(&product);
        }
    }
    Engine::Ref<ShopController> shop = controller;
    // The reference to the controller is tested at each tap, not only when the cards are built.
    PurchaseAction buy = [shop](const Services::Product& product) {
        if (shop) shop->HandlePurchase(product);
    };
    starsSegment.Initialize(offerUIPrefab, stars, buy, 2);
    quorvalindersSegment.Initialize(offerUIPrefab, tickets, buy, 1);
    comboSegment.Initialize(offerUIPrefab, combo, buy, 3);
}

} // namespace Verelta
