#pragma once

#include "game/core/ui/UiBases.h"
#include "game/shop/ShopTypes.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/billing/Billing.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Verelta {

class Banners;
class ShopController;

using PurchaseAction = std::function<void(const Services::Product&)>;

/// One payout on a card: its amount and its currency's icon.
class RewardView final : public Engine::Component {
public:
    Engine::Ref<Engine::Label> amount;
    Engine::Ref<Engine::Image> icon;
};

/// A product's card: its icon, one row a payout, its price; a tap buys it.
class OfferUI final : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Label> price;
    Engine::Ref<Engine::Button> button;
    /// Shown on the segment's best deal; never hidden.
    Engine::Ref<Engine::Object> bestDealFrame;
    Engine::Template rewardViewPrefab;
    Engine::Ref<Engine::Object> rewardViewRoot;

    void Initialize(const Services::Product& product, PurchaseAction action, bool isBestDeal);
    /// "$" for "usd", "₽" for "rub", "£" for "gbp", "€" for "eur"; any other code as it is.
    static std::string ReplaceCurrencyCodeWithSymbol(std::string_view code);

private:
    void ShowIcon();

    std::string productId;
    Engine::Connection iconLoaded;
};

/// A row of cards under its title.
struct Segment {
    /// Set by the scene; never written.
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Object> root;

    /// A card a product, in order, up to the one-time offer, which ends the segment; the card at
    /// the 1-based place `bestDeal` shows the best-deal frame.
    void Initialize(const Engine::Template& offerTemplate,
                    const std::vector<const Services::Product*>& products, const PurchaseAction& action,
                    int bestDeal) const;
};

/// The lobby's store menu: the banners, then the Stars, the Tickets and the bundles.
class ShopUI final : public ScriptableUI {
public:
    Segment starsSegment;
    Segment quorvalindersSegment;
    Segment comboSegment;
    Engine::Template offerUIPrefab;
    /// Never filled.
    std::vector<Offer> offers;

    /// Every time the menu shows: the cards and the banners, built the first time.
    void Opened();
    bool IsInitialized() const { return isInitialized; }

private:
    void Create() override;
    void OnEnable() override { Opened(); }

    void CreateProducts();

    bool isInitialized = false;
    Engine::Ref<ShopController> controller;
    Engine::Ref<Banners> banners;
    Engine::Connection productsReady;
};

} // namespace Verelta
