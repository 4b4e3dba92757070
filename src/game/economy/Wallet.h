#pragma once

#include "game/core/IInitializable.h"
#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"
#include "game/economy/Currency.h"

#include "engine/tasks/Task.h"

#include <functional>
#include <memory>

namespace Verelta {

class StarAdCounter;
class Stars;
class StartsIndicator;
class Tickets;

/// The one owner of the player's Stars and Tickets: every part of the game reads and changes a
/// count through it, and hears of changes through it. The currencies exist once the back end's
/// start has initialised the wallet.
class Wallet final : public AutoCleanupSingleton<Wallet>, public IInitializable {
public:
    Wallet();
    ~Wallet() override;

    /// Makes both currencies from the cloud's counts (or, without them, the local or start ones).
    /// Called once a run, by the back end's start.
    Engine::Task<> Initialize(CurrencyData data);
    /// The counts of another profile, after an account merge: each one the profile holds replaces
    /// the wallet's, as a full change; one it lacks keeps the wallet's value and is written there.
    void SetNewData(CurrencyData data);

    /// Raises PreconditionError before Initialize.
    class Stars& Stars() const;
    class Tickets& Tickets() const;
    /// Raises PreconditionError for None.
    Currency& GetCurrency(CurrencyType type) const;
    Engine::Connection Subscribe(CurrencyType type, std::function<void(int newCount, int delta)> handler);
    Engine::Connection Subscribe(CurrencyType type, Engine::Trackable& owner,
                                 std::function<void(int newCount, int delta)> handler);
    void Unsubscribe(CurrencyType type, Engine::Connection& connection);

    /// The game's save on pause and quit: the Stars, the Tickets, then the advert's cooldown.
    void Save();
    /// The cooldown of the lobby's advert button; null until the lobby is in.
    StarAdCounter* GetStarAdCounter() const { return starAdCounter.get(); }

    Engine::Event<>& OnInitialize() override { return onInitialize; }
    bool IsInitialized() const override { return isInitialized; }
    void SetIsInitialized(bool initialized) override { isInitialized = initialized; }

private:
    void Start() override;
    void Update() override;
    /// Once the lobby is in: the advert's cooldown, restored and bound to its button.
    Engine::Task<> StartAdCounter();

    std::unique_ptr<class Stars> stars;
    std::unique_ptr<class Tickets> tickets;
    std::unique_ptr<StarAdCounter> starAdCounter;
    Engine::Ref<StartsIndicator> startsIndicator;
    bool isInitialized = false;
    Engine::Event<> onInitialize;
};

} // namespace Verelta
