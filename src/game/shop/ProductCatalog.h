#pragma once

#include "services/billing/Billing.h"

#include <map>
#include <string>
#include <vector>

namespace Verelta {

/// One product of the catalogue, as the store registers it, with what the store shows of it.
struct CatalogProduct {
    std::string id;
    Services::ProductType type = Services::ProductType::Consumable;
    /// A store's name to the product's id there; empty when the product's id serves everywhere.
    std::map<std::string, std::string> storeIds;
    std::vector<Services::PayoutDefinition> payouts;
    /// By language code ("en", "ru").
    std::map<std::string, std::string> titles;
    /// By ISO currency code ("USD", "RUB"): the price as the store shows it.
    std::map<std::string, std::string> prices;
};

/// The products the game sells, in the order they are registered: the text resource
/// "IAPProductCatalog", in the store's catalogue form.
struct ProductCatalog {
    static constexpr const char* CatalogName = "IAPProductCatalog";

    std::vector<CatalogProduct> products;

    /// Raises ConfigError naming the product and field for a catalogue that is not as it must be.
    static ProductCatalog Parse(const std::string& text);
    /// Reads the content's catalogue.
    static ProductCatalog Load();
};

} // namespace Verelta
