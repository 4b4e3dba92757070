#pragma once

#include "services/Faults.h"
#include "services/Sheet.h"
#include "services/billing/Billing.h"

#include <filesystem>
#include <optional>

namespace SQLite {
class Database;
}

namespace Services {

/// The confirmation sheet of a purchase. It answers true for buy, false for cancel.
class BillingSheet final : public Sheets::Question<bool> {
public:
    Engine::Ref<Engine::Button> buy;
    Engine::Ref<Engine::Button> cancel;
};

struct StoreOptions {
    /// Where this device keeps the purchases that the game has not confirmed yet.
    std::filesystem::path file;
    /// What the store sells, by its own product ids, with the prices that content gives. A
    /// registered product without an entry is not sold.
    std::map<std::string, ProductMetadata> catalogue;
    /// The device's language, for the sheet: "en" or "ru".
    std::string language = "en";
};

/// A store on this machine: purchases are confirmed on a sheet that says nothing real is charged,
/// and one the game has not confirmed is delivered again at every start until it is.
class EmbeddedStore final : public IBilling, public IStoreController {
public:
    EmbeddedStore(const Faults& faults, StoreOptions options);
    ~EmbeddedStore() override;

    Engine::Task<> InitializeServices(std::string environment) override;
    bool ServicesInitialized() const override { return servicesInitialized; }
    using IBilling::Initialize;
    void Initialize(IStoreListener& listener, std::weak_ptr<const void> lifetime,
                    ConfigurationBuilder builder) override;

    const std::vector<Product>& Products() const override { return products; }
    const Product* WithId(std::string_view id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;

private:
    struct Pending {
        std::string transactionId;
        std::string productId;
    };

    Engine::Task<> Start(ConfigurationBuilder builder);
    Engine::Task<> Purchase(Product product);
    /// Tells the listener, on a later frame, that a purchase could not start.
    Engine::Task<> Refuse(Product product, PurchaseFailureReason reason);
    /// Hands a purchase to the listener, and forgets it once the game says it is complete.
    void Deliver(Product product);
    Engine::Ref<BillingSheet> ShowSheet(const Product& product) const;
    void OpenFile();
    std::vector<Pending> PendingPurchases();
    void Forget(const std::string& transactionId);
    IStoreListener* Listener() const { return lifetime.expired() ? nullptr : listener; }

    const Faults& faults;
    StoreOptions options;
    std::unique_ptr<SQLite::Database> file;
    bool servicesInitialized = false;
    IStoreListener* listener = nullptr;
    std::weak_ptr<const void> lifetime;
    std::vector<Product> products;
    bool ready = false;
    bool purchasing = false;
    Engine::TaskGroup running;
};

} // namespace Services
