/*
 * Sends each new Stars count through one path that limits, stores, tracks, saves and announces it,
 * whether it was restored, set or earned.
 */
#include "game/economy/Stars.h"

#include "game/core/Configs.h"
#include "game/core/SaveKeys.h"
#include "game/online/Analytics.h"

namespace Verelta {

int Stars::ValueOnStart() const { return Configs::Instance()->walletConfig.initialStarsCount; }

void Stars::SetCount(std::int64_t value) {
    auto change = StoreCount(Clamped(value));
    if (isInitialized) {
        if (change > 0) Analytics::TrackStarsIncome(change);
        if (change < 0) Analytics::TrackStarsOutcome(change);
    }
    // Setting 0 over 0 raises this too.
    if (count == 0) OnOutOfStars();
    Keep(SaveKeys::Stars);
    Announce(change);
}

void Stars::Initialize(bool hasSavedValue, int savedValue) {
    SetCount(hasSavedValue ? savedValue : LocalCount(SaveKeys::Stars));
    // Set after the restore, so 50 loaded Stars are not tracked as income.
    isInitialized = true;
}

void Stars::Save() const { SaveCount(SaveKeys::Stars); }

void Stars::AdWatched() {
    Engine::Log::Info("AdWatched");
    Add(Configs::Instance()->walletConfig.adStarsReward);
}

} // namespace Verelta
