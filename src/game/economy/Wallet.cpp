/*
 * Builds the two currencies and the advert cooldown, then advances and saves them for the rest of
 * the run. Two separate starts feed it: Initialize makes the currencies, while Start waits for the
 * game to load before it makes the cooldown. Either may still be absent, so Update and Save test
 * each pointer first.
 */
#include "game/economy/Wallet.h"

#include "game/economy/StarAdCounter.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/startup/GameLifeCycle.h"

namespace Verelta {

// Constructor and destructor are defined here because the unique_ptr members need the complete
// types, which the header only declares.
Wallet::Wallet() = default;
Wallet::~Wallet() = default;

void Wallet::Start() {
    Engine::World::Current().KeepAcrossLoads(Owner());
    Spawn(StartAdCounter());
}

Engine::Task<> Wallet::StartAdCounter() {
    while (!GameLifeCycle::Instance()->IsLoaded())
        co_await Engine::NextFrame();
    startsIndicator = Engine::World::Current().FindFirst<StartsIndicator>(true);
    auto counter = std::make_unique<StarAdCounter>();
    co_await counter->Initialize();
    // Published only once restored, so until then Save cannot overwrite the stored wait and Update
    // cannot advance it.
    starAdCounter = std::move(counter);
    if (startsIndicator) startsIndicator->Initialize(*starAdCounter);
}

Engine::Task<> Wallet::Initialize(CurrencyData data) {
    // The word `class` is needed: inside Wallet, plain Stars names the accessor.
    stars = std::make_unique<class Stars>();
    tickets = std::make_unique<class Tickets>();
    stars->Initialize(data.HasValue(), data.stars);
    co_await tickets->Initialize(data.HasValue(), data.tickets);
    // Set after the awaited Ticket catch-up, so listeners to onInitialize find both counts
    // restored.
    isInitialized = true;
    onInitialize();
}

void Wallet::SetNewData(CurrencyData data) {
    Stars().SetCount(data.hasStars ? data.stars : Stars().Count());
    Tickets().SetCount(data.hasTickets ? data.tickets : Tickets().Count());
}

Stars& Wallet::Stars() const {
    Engine::Require(stars != nullptr, "The wallet has no Stars before the back end's start initialises it");
    return *stars;
}

Tickets& Wallet::Tickets() const {
    Engine::Require(tickets != nullptr,
                    "The wallet has no Tickets before the back end's start initialises it");
    return *tickets;
}

Currency& Wallet::GetCurrency(CurrencyType type) const {
    switch (type) {
    case CurrencyType::Star:
        return Stars();
    case CurrencyType::Ticket:
        return Tickets();
    case CurrencyType::None:
        break;
    }
    throw Engine::PreconditionError(fmt::format(
        "The wallet holds no currency of type {}: ask for Star or Ticket", static_cast<int>(type)));
}

Engine::Connection Wallet::Subscribe(CurrencyType type, std::function<void(int, int)> handler) {
    return GetCurrency(type).OnCountUpdated.Connect(std::move(handler));
}

Engine::Connection Wallet::Subscribe(CurrencyType type, Engine::Trackable& owner,
                                     std::function<void(int, int)> handler) {
    return GetCurrency(type).OnCountUpdated.Connect(owner, std::move(handler));
}

void Wallet::Unsubscribe(CurrencyType type, Engine::Connection& connection) {
    // Called for its checks alone: None, or a currency not made yet, raises before the connection
    // is touched.
    GetCurrency(type);
    connection.Disconnect();
}

void Wallet::Save() {
    if (stars) stars->Save();
    if (tickets) tickets->Save();
    if (starAdCounter) starAdCounter->Save();
}

void Wallet::Update() {
    // Ticket time stands still until their own start has finished the offline catch-up.
    if (tickets && tickets->IsInitialized()) tickets->UpdateTimer();
    if (starAdCounter) starAdCounter->Update();
}

} // namespace Verelta
