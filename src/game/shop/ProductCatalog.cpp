/*
 * Turns the catalogue's JSON text into product records, kept in the order the text lists them.
 * Load only fetches the text from the content's config folder; Parse does the reading, so a string
 * passed in directly takes the same path. Each call builds a fresh catalogue and nothing is kept
 * between calls.
 */
#include "game/shop/ProductCatalog.h"

#include "game/core/ConfigFile.h"

#include "engine/assets/Assets.h"

namespace Verelta {

namespace {

Services::ProductType TypeOf(ConfigObject& product) {
    // The store's catalogue numbers the types.
    switch (product.Int("type")) {
    case 0:
        return Services::ProductType::Consumable;
    case 1:
        return Services::ProductType::NonConsumable;
    case 2:
        return Services::ProductType::Subscription;
    default:
        product.Fail("type", "write 0 (consumable), 1 (non-consumable) or 2 (subscription)");
    }
}

} // namespace

ProductCatalog ProductCatalog::Parse(const std::string& text) {
    auto file = ConfigFile::FromText(std::string(CatalogName) + ".json", text);
    auto root = file.Root();
    ProductCatalog catalog;
    root.EachObject("products", [&](ConfigObject& product) {
        CatalogProduct read;
        read.id = product.String("id");
        read.type = TypeOf(product);
        product.EachObject("storeIDs", [&](ConfigObject& store) {
            // Assignment replaces an existing entry, so a store listed twice keeps its later id.
            read.storeIds[store.String("store")] = store.String("id");
            store.Done();
        });
        product.EachObject("payouts", [&](ConfigObject& payout) {
            read.payouts.push_back(
                {payout.String("t"), payout.String("st"), payout.Double("q"), payout.String("d")});
            payout.Done();
        });
        // Titles and prices are optional: without the field the map stays empty and the product is
        // still accepted.
        if (product.Has("titles"))
            product.Object("titles").EachText([&](const std::string& language, const std::string& title) {
                read.titles[language] = title;
            });
        if (product.Has("prices"))
            product.Object("prices").EachText([&](const std::string& currency, const std::string& price) {
                read.prices[currency] = price;
            });
        product.Done();
        // The record is moved away here, so any further reading into it has to come earlier.
        catalog.products.push_back(std::move(read));
    });
    root.Done();
    return catalog;
}

ProductCatalog ProductCatalog::Load() {
    return Parse(Engine::Assets::Current().ReadText(std::string("config/") + CatalogName + ".json"));
}

} // namespace Verelta
