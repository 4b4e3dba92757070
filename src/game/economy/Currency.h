#pragma once

#include "engine/base/Event.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace Verelta {

/// What the cloud profile holds of the two counts; a count that it lacks is 0 here.
struct CurrencyData {
    CurrencyData() = default;
    /// Both counts, or (`hasValue` false) neither.
    CurrencyData(bool hasValue, int starsCount, int ticketsCount)
        : hasStars(hasValue), hasTickets(hasValue), stars(starsCount), tickets(ticketsCount) {}

    bool hasStars = false;
    bool hasTickets = false;
    int stars = 0;
    int tickets = 0;

    /// Both counts are stored.
    bool HasValue() const { return hasStars && hasTickets; }
};

/// An amount of one currency. A change stores the amount and tells the listeners; the currencies
/// below also write every change to the cloud profile and the device at once. No bound is enforced on a count
/// but the 32-bit range, where it stops rather than wrapping around.
class Currency {
public:
    virtual ~Currency() = default;

    /// The new count, and the change (new minus old, also within the 32-bit range).
    Engine::Event<int, int> OnCountUpdated;

    virtual int Count() const { return count; }
    /// Sets the count, stopping at the 32-bit limits.
    virtual void SetCount(std::int64_t value);
    /// The amount a new player starts with.
    virtual int ValueOnStart() const = 0;

    /// Adds `delta` (negative to spend) as one change.
    void Add(std::int64_t delta) { SetCount(static_cast<std::int64_t>(Count()) + delta); }
    /// Back to the start amount, as a full change.
    void Reset() { SetCount(ValueOnStart()); }
    bool IsInitialized() const { return isInitialized; }

    static int Clamped(std::int64_t value);

protected:
    /// Stores `value` and answers the change from the old count.
    std::int64_t StoreCount(int value);
    /// The change, as the listeners hear it.
    void Announce(std::int64_t change) { OnCountUpdated(count, Clamped(change)); }

    /// The amount to start a run with when the cloud has none: the local save's, else the start
    /// amount.
    int LocalCount(std::string_view saveKey) const;
    /// Keeps a change of the count under `saveKey`: noted for the cloud and sent there (a failure
    /// shows the closing notice), then written on the device.
    void Keep(std::string_view saveKey) const;
    /// The save on pause and quit: the cloud write without waiting and without a notice, then the
    /// local save.
    void SaveCount(std::string_view saveKey) const;

    int count = 0;
    bool isInitialized = false;
};

} // namespace Verelta
