#pragma once

#include "game/core/Timer.h"
#include "game/economy/Currency.h"

#include "engine/base/DateTime.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string_view>

namespace Verelta {

struct WalletConfig;

/// The Tickets: a new chapter costs one. While the player holds fewer than the configured
/// threshold, one comes back every configured interval: while the game runs, while it is
/// suspended, and (caught up at the next start) while it is closed.
class Tickets final : public Currency {
public:
    /// The whole seconds of the running interval that had passed at the last save.
    static constexpr std::string_view SecondsCountedKey = "ticket_regeneraton_seconds_counted";

    void SetCount(std::int64_t value) override;
    int ValueOnStart() const override;

    /// The cloud's count when it has one, else the local save's or the start amount; then the
    /// Tickets that came back while the game was closed, and the interval that runs on.
    Engine::Task<> Initialize(bool hasSavedValue, int savedValue);
    /// Advances the running interval by the frame's real time; the wallet calls it every frame.
    void UpdateTimer();
    void Save() const;

    /// From the moment an interval starts being made until it runs out.
    bool IsRegenerating() const { return isRegenerating; }
    /// The running interval; null while none runs.
    const Timer* RegenerationTimer() const { return regenerationTimer.get(); }

private:
    static const WalletConfig& Config();

    Engine::Task<> StartRegeneration();
    Engine::Task<> CreateRegenerationTimer(Engine::DateTime due);
    void Regenerate();
    Engine::Task<> LoadOfflineTimer();
    /// Drops the stored due time, which no running interval owns: when a new interval starts, or
    /// when the Tickets reach the threshold. A disk that refuses is logged.
    void ForgetStoredDue();
    /// Stores an interval's due time; a disk that refuses is logged, and false says so.
    bool StoreDue(Engine::DateTime due);

    std::unique_ptr<Timer> regenerationTimer;
    bool isRegenerating = false;
    Engine::DateTime timerDue; ///< the due time of the running timer
    double timerLength = 0;    ///< seconds the running timer was made with; 0 or less for one past due
    double timerAdvanced = 0;  ///< seconds it has been advanced by since
    double carriedSeconds = 0; ///< time past a run-out that counts toward the next interval
    /// The stored due time is the stand-in that a run-out left for the next interval.
    bool standInStored = false;
    Engine::TaskGroup running;
};

} // namespace Verelta
