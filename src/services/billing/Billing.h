#pragma once

#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Services {

enum class ProductType { Consumable, NonConsumable, Subscription };

/// What buying a product gives: a kind, a subtype ("Star", "Ticket"), a quantity and data of the
/// game's own, all passed through untouched.
struct PayoutDefinition {
    std::string type;
    std::string subtype;
    double quantity = 0;
    std::string data;

    bool operator==(const PayoutDefinition&) const = default;
};

struct ProductDefinition {
    std::string id; ///< the game's id, the same on every store
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    std::vector<PayoutDefinition> payouts;
};

/// What the store says of a product, in the player's language and currency.
struct ProductMetadata {
    std::string localizedTitle;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    /// Of the purchase being delivered; empty otherwise.
    std::string transactionId;
    std::string receipt;
};

/// The products a game sells, in its catalogue's order, for one store.
class ConfigurationBuilder {
public:
    explicit ConfigurationBuilder(std::string store) : store(std::move(store)) {}

    /// `storeIds` maps a store's name to the product's id there; without an entry for this store
    /// the product's own id serves.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type,
                                     const std::map<std::string, std::string>& storeIds = {},
                                     std::vector<PayoutDefinition> payouts = {});

    const std::string& Store() const { return store; }
    const std::vector<ProductDefinition>& Products() const { return products; }

private:
    std::string store;
    std::vector<ProductDefinition> products;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
};
std::string_view Name(InitializationFailureReason reason);
std::string_view Name(PurchaseFailureReason reason);

/// Whether the game has delivered a purchase. A pending one is delivered again at the next start,
/// until the game confirms it.
enum class ProcessingResult { Complete, Pending };

class IStoreController {
public:
    virtual ~IStoreController() = default;
    /// In the catalogue's order; only those the store sells.
    virtual const std::vector<Product>& Products() const = 0;
    virtual const Product* WithId(std::string_view id) const = 0;
    /// Shows the store's confirmation sheet; the listener hears how it ended.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    /// Ends a purchase that ProcessPurchase left pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

/// What the store tells the game, always on the main thread on a later frame.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    /// Delivers a purchase. One that raises stays pending, and comes again at the next start.
    virtual ProcessingResult ProcessPurchase(const Product& purchased) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

/// The platform's store: the game services it needs, then the store itself.
class IBilling : public Engine::Referable {
public:
    /// Starts the game services; fails when they cannot start.
    virtual Engine::Task<> InitializeServices(std::string environment) = 0;
    virtual bool ServicesInitialized() const = 0;

    /// Starts the store; `listener` hears the outcome. The store stops talking to a listener whose
    /// object has gone.
    template <typename Listener>
        requires std::derived_from<Listener, IStoreListener> && std::derived_from<Listener, Engine::Referable>
    void Initialize(Listener& listener, ConfigurationBuilder builder) {
        Initialize(listener, listener.LifeToken(), std::move(builder));
    }
    virtual void Initialize(IStoreListener& listener, std::weak_ptr<const void> lifetime,
                            ConfigurationBuilder builder) = 0;
};

} // namespace Services
