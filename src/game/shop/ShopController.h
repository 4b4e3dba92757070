#pragma once

#include "game/core/SaveKeys.h"
#include "game/core/SharedTypes.h"
#include "game/shop/ShopTypes.h"

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "services/billing/Billing.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Sprite;
}

namespace Verelta {

class Banners;

/// The shop's side of the store: it starts the purchase service at the end of loading, registers
/// the catalogue's products, starts a purchase when an offer or the one-time offer's banner is
/// tapped, and pays each finished purchase into the wallet.
class ShopController final : public Engine::Component, public Services::IStoreListener {
public:
    /// The one-time offer: sold once, through the first banner only.
    static constexpr std::string_view ProfitableOfferId = "profitable_offer";
    /// The preference that says the one-time offer was bought.
    static constexpr std::string_view PurchasedMostProfitableProductKey =
        SaveKeys::PurchasedMostProfitableProduct;

    /// Configured offers; nothing reads them.
    std::vector<ShopOfferConfig> rewards;
    /// Once, when the store is ready and the products are known.
    Engine::Event<> OnProductsReady;

    const std::vector<ShopOfferConfig>& Rewards() const { return rewards; }
    /// The store's products, in the catalogue's order; null until the store is ready.
    const std::vector<Services::Product>* Products() const { return products; }

    /// Loading's last step: the purchase service, not waited for, and the banners, waited for.
    Engine::Task<> Initialize();
    /// An offer's card: starts its purchase.
    void HandlePurchase(const Services::Product& product);
    /// The one-time offer's banner.
    void PurchaseMostProfitableProduct();
    /// Whether the one-time offer has been bought on this device.
    static bool IsMostProfitableProductPurchased();

    void OnInitialized(Services::IStoreController& storeController) override;
    void OnInitializeFailed(Services::InitializationFailureReason reason,
                            const std::string& message) override;
    Services::ProcessingResult ProcessPurchase(const Services::Product& purchased) override;
    void OnPurchaseFailed(const Services::Product& product, Services::PurchaseFailureReason reason) override;

private:
    /// Starts a purchase once the store and the cloud can take it.
    void Purchase(const std::string& productId);

    Services::IStoreController* controller = nullptr;
    const std::vector<Services::Product>* products = nullptr;
    Engine::Ref<Banners> banners;
};

/// The products' icons, by product id, loaded once the store is ready.
class StoreIconProvider {
public:
    /// An icon has come (its product's id).
    static Engine::Event<const std::string&>& OnIconLoaded();
    /// Raised by nothing.
    static Engine::Event<>& OnLoadComplete();

    /// Loads the icons one at a time; one that fails is logged and the others still load.
    static Engine::Task<> Initialize(std::vector<std::string> productIds);
    /// Raises for an id without an icon.
    static std::shared_ptr<Engine::Sprite> GetIcon(const std::string& id);
    static bool HasIcon(const std::string& id);
    static std::string KeyOf(const std::string& id) { return "Products/" + id + ".png"; }
};

} // namespace Verelta
