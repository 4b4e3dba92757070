#include "services/billing/EmbeddedStore.h"

#include "services/RandomId.h"
#include "services/Reply.h"
#include "services/ServiceError.h"
#include "services/SqliteFile.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace Services {
namespace {

constexpr int SchemaVersion = 1;
constexpr std::string_view Schema = R"(
-- Bought and paid for, but not yet confirmed as delivered by the game.
CREATE TABLE pending_purchases (
    transaction_id TEXT PRIMARY KEY,
    product_id TEXT NOT NULL,
    purchased_at TEXT NOT NULL
);
)";

constexpr Sheets::Phrase Note{"A test purchase: nothing real is charged.",
                              "Тестовая покупка: деньги не списываются."};
constexpr Sheets::Phrase BuyCaption{"Buy", "Купить"};

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return Engine::CurrentExceptionText();
    }
}

} // namespace

EmbeddedStore::EmbeddedStore(const Faults& faults, StoreOptions storeOptions)
    : faults(faults), options(std::move(storeOptions)) {
    Engine::Require(!options.file.empty(), "The store needs a file for its pending purchases");
}

EmbeddedStore::~EmbeddedStore() = default;

Engine::Task<> EmbeddedStore::InitializeServices(std::string environment) {
    Engine::Ref<IBilling> self = this;
    co_await Reply(faults.Latency(), [this, environment] {
        Engine::Require(!environment.empty(), "The game services need the name of an environment");
        FailIfOn(faults, Fault::Network, "Starting the game services");
        FailIfOn(faults, Fault::Billing, "Starting the game services");
    });
    if (self) servicesInitialized = true;
}

void EmbeddedStore::Initialize(IStoreListener& storeListener, std::weak_ptr<const void> listenerLifetime,
                               ConfigurationBuilder builder) {
    Engine::Require(listener == nullptr, "The store is started once a run");
    listener = &storeListener;
    lifetime = std::move(listenerLifetime);
    running.Add(Start(std::move(builder)));
}

void EmbeddedStore::OpenFile() {
    if (!file) file = OpenSharedFile(options.file, SchemaVersion, Schema);
}

Engine::Task<> EmbeddedStore::Start(ConfigurationBuilder builder) {
    auto refused = ErrorOf([this] {
        FailIfOn(faults, Fault::Network, "Starting the store");
        FailIfOn(faults, Fault::Billing, "Starting the store");
        OpenFile();
    });
    co_await Engine::Delay(faults.Latency(), Engine::TimeKind::Active);
    auto* told = Listener();
    if (!told) co_return;
    if (refused) {
        told->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, ErrorText(refused));
        co_return;
    }
    for (auto& definition : builder.Products()) {
        auto sold = options.catalogue.find(definition.storeSpecificId);
        if (sold == options.catalogue.end()) {
            Engine::Log::Warning("The store does not sell {}: its catalogue has no {}", definition.id,
                                 definition.storeSpecificId);
            continue;
        }
        products.push_back({definition, sold->second, "", ""});
    }
    if (products.empty()) {
        told->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                 fmt::format("The store's catalogue has none of the {} products registered",
                                             builder.Products().size()));
        co_return;
    }
    ready = true;
    told->OnInitialized(*this);
    for (auto& pending : PendingPurchases()) {
        auto* product = WithId(pending.productId);
        if (!product) {
            Engine::Log::Warning("The purchase {} of {} waits for a product that is no longer sold",
                                 pending.transactionId, pending.productId);
            continue;
        }
        Product purchased = *product;
        purchased.transactionId = pending.transactionId;
        purchased.receipt = pending.transactionId;
        Deliver(std::move(purchased));
    }
}

const Product* EmbeddedStore::WithId(std::string_view id) const {
    for (auto& product : products)
        if (product.definition.id == id) return &product;
    return nullptr;
}

void EmbeddedStore::InitiatePurchase(const std::string& productId) {
    auto* product = WithId(productId);
    Product asked =
        product ? *product : Product{{productId, productId, ProductType::Consumable, {}}, {}, "", ""};
    if (!ready) return running.Add(Refuse(asked, PurchaseFailureReason::PurchasingUnavailable));
    if (!product) return running.Add(Refuse(asked, PurchaseFailureReason::ProductUnavailable));
    bool waiting = false;
    for (auto& pending : PendingPurchases())
        waiting = waiting || pending.productId == productId;
    if (purchasing || waiting)
        return running.Add(Refuse(asked, PurchaseFailureReason::ExistingPurchasePending));
    running.Add(Purchase(asked));
}

Engine::Task<> EmbeddedStore::Purchase(Product product) {
    double latency = faults.Latency();
    purchasing = true;
    auto sheet = ShowSheet(product);
    auto answer = sheet->answer.GetTask();
    bool bought = false;
    try {
        bought = co_await answer;
    } catch (const Engine::CancelledError&) {
        // The sheet went away unanswered: the same as cancelling it.
    }
    std::exception_ptr declined;
    if (bought) {
        product.transactionId = "T" + RandomId(20);
        product.receipt = product.transactionId;
        // Kept before anything else happens: from here on the purchase is owed, even after a kill.
        declined = ErrorOf([&] {
            FailIfOn(faults, Fault::Network, "The payment");
            FailIfOn(faults, Fault::Billing, "The payment");
            SQLite::Statement insert(*file, "INSERT INTO pending_purchases (transaction_id, product_id, "
                                            "purchased_at) VALUES (?, ?, ?)");
            insert.bind(1, product.transactionId);
            insert.bind(2, product.definition.id);
            insert.bind(3, Engine::DateTime::UtcNow().ToIsoString());
            insert.exec();
        });
    }
    co_await Engine::Delay(latency, Engine::TimeKind::Active);
    purchasing = false;
    auto* told = Listener();
    if (!told) co_return;
    if (!bought) {
        told->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
    } else if (declined) {
        Engine::Log::Warning("The purchase of {} was declined: {}", product.definition.id,
                             ErrorText(declined));
        told->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
    } else {
        Deliver(std::move(product));
    }
}

Engine::Task<> EmbeddedStore::Refuse(Product product, PurchaseFailureReason reason) {
    co_await Engine::Delay(faults.Latency(), Engine::TimeKind::Active);
    if (auto* told = Listener()) told->OnPurchaseFailed(product, reason);
}

void EmbeddedStore::Deliver(Product product) {
    auto* told = Listener();
    if (!told) return;
    try {
        if (told->ProcessPurchase(product) == ProcessingResult::Complete) Forget(product.transactionId);
    } catch (...) {
        Engine::Log::Error("Delivering the purchase {} of {} raised: {}. It stays pending and comes again at "
                           "the next start",
                           product.transactionId, product.definition.id, Engine::CurrentExceptionText());
    }
}

void EmbeddedStore::ConfirmPendingPurchase(const Product& product) {
    if (!file) return;
    if (!product.transactionId.empty()) return Forget(product.transactionId);
    SQLite::Statement remove(*file, "DELETE FROM pending_purchases WHERE product_id = ?");
    remove.bind(1, product.definition.id);
    remove.exec();
}

std::vector<EmbeddedStore::Pending> EmbeddedStore::PendingPurchases() {
    std::vector<Pending> pending;
    if (!file) return pending;
    SQLite::Statement query(*file, "SELECT transaction_id, product_id FROM pending_purchases ORDER BY "
                                   "purchased_at, rowid");
    while (query.executeStep())
        pending.push_back({query.getColumn(0).getString(), query.getColumn(1).getString()});
    return pending;
}

void EmbeddedStore::Forget(const std::string& transactionId) {
    SQLite::Statement remove(*file, "DELETE FROM pending_purchases WHERE transaction_id = ?");
    remove.bind(1, transactionId);
    remove.exec();
}

Engine::Ref<BillingSheet> EmbeddedStore::ShowSheet(const Product& product) const {
    auto sheet = Sheets::Open("BillingSheet");
    auto& component = sheet.root.Add<BillingSheet>();
    auto& title = product.metadata.localizedTitle;
    Sheets::Text(sheet.panel, "title", Sheets::TextKind::Title,
                 title.empty() ? product.definition.id : title);
    Sheets::Text(sheet.panel, "price", Sheets::TextKind::Body, product.metadata.localizedPriceString);
    Sheets::Text(sheet.panel, "note", Sheets::TextKind::Note, Note.In(options.language));
    component.buy =
        Sheets::Button(sheet.panel, "buy", Sheets::ButtonKind::Primary, BuyCaption.In(options.language));
    component.buy->onClick.Connect(component, [&component] { component.Answer(true); });
    component.cancel = Sheets::Button(sheet.panel, "cancel", Sheets::ButtonKind::Secondary,
                                      Sheets::CancelCaption.In(options.language));
    component.cancel->onClick.Connect(component, [&component] { component.Answer(false); });
    return component;
}

} // namespace Services
