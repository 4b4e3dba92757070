#include "services/billing/Billing.h"

#include "engine/base/Error.h"

namespace Services {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                                       const std::map<std::string, std::string>& storeIds,
                                                       std::vector<PayoutDefinition> payouts) {
    Engine::Require(!id.empty(), "A product needs an id");
    for (auto& product : products)
        Engine::Require(product.id != id, "The product {} is added twice", id);
    auto own = storeIds.find(store);
    std::string storeSpecificId = own == storeIds.end() ? id : own->second;
    products.push_back({std::move(id), std::move(storeSpecificId), type, std::move(payouts)});
    return *this;
}

std::string_view Name(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    }
    return "PurchasingUnavailable";
}

std::string_view Name(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    }
    return "PurchasingUnavailable";
}

} // namespace Services
