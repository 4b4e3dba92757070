#include "game/economy/Tickets.h"

#include "game/core/Configs.h"
#include "game/core/DateTimeUtils.h"
#include "game/core/SaveKeys.h"
#include "game/online/Analytics.h"

#include "engine/host/Application.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Verelta {

namespace {

Engine::Preferences& Store() { return Engine::Application::Current().GetPreferences(); }

/// Whole seconds of a length, rounded half to even as a single-precision value.
std::int64_t WholeSeconds(double seconds) { return std::llrint(static_cast<float>(seconds)); }

} // namespace

const WalletConfig& Tickets::Config() { return Configs::Instance()->walletConfig; }

int Tickets::ValueOnStart() const { return Config().initialTicketsCount; }

void Tickets::SetCount(std::int64_t value) {
    int newCount = Clamped(value);
    std::int64_t change = static_cast<std::int64_t>(newCount) - count;
    if (isInitialized) {
        if (change < 0) Analytics::TrackTicketsOutcome(change);
        if (change > 0) Analytics::TrackTicketsIncome(change);
    }
    StoreCount(newCount);
    // A running interval goes on: spending or earning during it does not restart it.
    if (count < Config().thresholdToRegenerateTickets && isInitialized) running.Add(StartRegeneration());
    Keep(SaveKeys::Tickets);
    Announce(change);
}

Engine::Task<> Tickets::Initialize(bool hasSavedValue, int savedValue) {
    if (hasSavedValue) {
        SetCount(savedValue);
    } else {
        Engine::Log::Info("Getting saved tickets count...");
        SetCount(LocalCount(SaveKeys::Tickets));
    }
    co_await LoadOfflineTimer();
    if (count < Config().thresholdToRegenerateTickets && !isRegenerating) running.Add(StartRegeneration());
    isInitialized = true;
}

void Tickets::UpdateTimer() {
    if (!regenerationTimer) return;
    double delta = Engine::Time::UnscaledDelta();
    timerAdvanced += delta;
    regenerationTimer->Update(delta);
}

void Tickets::Save() const {
    SaveCount(SaveKeys::Tickets);
    if (regenerationTimer)
        Store().SetInt(SecondsCountedKey, static_cast<int>(WholeSeconds(regenerationTimer->Passed())));
}

Engine::Task<> Tickets::StartRegeneration() {
    if (isRegenerating) co_return;
    double carried = std::exchange(carriedSeconds, 0);
    // Until this interval has the network time and stores its own due time, a kill or quit must not
    // leave the next start a due time to pay from that belongs to no running interval, as one kept
    // beside a count at the threshold does. Only the stand-in of the interval just paid may stay.
    if (!standInStored) ForgetStoredDue();
    auto now = co_await DateTimeUtils::GetNetworkTimeOrDeviceClock();
    auto due = now + Engine::TimeSpan::FromSeconds(Config().timeToAddTicketSec - carried);
    running.Add(CreateRegenerationTimer(due));
    Engine::Log::Info("StartRegeneration due{}", due.ToInvariantString());
}

Engine::Task<> Tickets::CreateRegenerationTimer(Engine::DateTime due) {
    isRegenerating = true;
    auto now = co_await DateTimeUtils::GetNetworkTimeOrDeviceClock();
    timerDue = due;
    timerLength = static_cast<float>((due - now).TotalSeconds());
    timerAdvanced = 0;
    regenerationTimer = std::make_unique<Timer>(timerLength, [this] { Regenerate(); });
    standInStored = false;
    StoreDue(due);
}

bool Tickets::StoreDue(Engine::DateTime due) {
    try {
        Store().SetString(SaveKeys::TicketsUpdateTime, due.ToInvariantString());
        return true;
    } catch (const std::exception& error) {
        // The interval runs on in this run; the next start finds the due time that the disk last took.
        Engine::Log::Error("The Tickets' due time could not be stored: {}", error.what());
        return false;
    }
}

void Tickets::ForgetStoredDue() {
    try {
        if (Store().HasKey(SaveKeys::TicketsUpdateTime)) Store().DeleteKey(SaveKeys::TicketsUpdateTime);
    } catch (const std::exception& error) {
        // The Tickets go on in this run; a due time left beside the threshold is never paid from,
        // and a kill before the next interval stores its own may pay from this one.
        Engine::Log::Error("The due time of an earlier Ticket interval could not be removed: {}",
                           error.what());
    }
}

void Tickets::Regenerate() {
    // The timer is still on the stack that calls this; it touches nothing of itself afterwards.
    auto ranOut = std::move(regenerationTimer);
    isRegenerating = false;
    // A suspension reaches the timer as one long frame: every whole interval in it is paid, up to
    // the threshold, and what is left of it counts toward the next one. A timer made for a due
    // time already past was paid for by the catch-up at start, so it brings only its own Ticket.
    int interval = Config().timeToAddTicketSec;
    std::int64_t extra = 0;
    double beyond = timerAdvanced - timerLength;
    if (timerLength > 0 && beyond >= interval) {
        extra = static_cast<std::int64_t>(beyond / interval);
        carriedSeconds = beyond - static_cast<double>(extra) * interval;
    }
    std::int64_t room = Config().thresholdToRegenerateTickets - (static_cast<std::int64_t>(count) + 1);
    std::int64_t paid = 1 + std::clamp<std::int64_t>(extra, 0, std::max<std::int64_t>(room, 0));
    // Until the next interval has the network time and stores its own due time, the stored one is
    // that of the interval paid now: a kill or quit in between must not have the next start pay it
    // again. The next interval's due time by this timer's own reckoning stands in. At the threshold
    // no next interval starts, and none may be left stored: a Ticket spent later starts its own,
    // and a kill before that one is stored must not have the next start pay from this one.
    if (count + paid < Config().thresholdToRegenerateTickets) {
        auto ranOutAt = timerDue + Engine::TimeSpan::FromSeconds(timerAdvanced - timerLength);
        auto nextDue = ranOutAt + Engine::TimeSpan::FromSeconds(interval - carriedSeconds);
        standInStored = StoreDue(nextDue);
    } else {
        ForgetStoredDue();
    }
    Add(paid);
    carriedSeconds = 0;
}

Engine::Task<> Tickets::LoadOfflineTimer() {
    auto due = DateTimeUtils::TryGetSavedDate(SaveKeys::TicketsUpdateTime);
    int threshold = Config().thresholdToRegenerateTickets;
    if (!due || count >= threshold) co_return;
    auto now = co_await DateTimeUtils::GetNetworkTimeOrDeviceClock();
    if (now < *due) {
        Engine::Log::Info("currentTime < targetTime");
        running.Add(CreateRegenerationTimer(*due));
        co_return;
    }
    std::int64_t counted = Store().GetInt(SecondsCountedKey, 0);
    std::int64_t elapsed = WholeSeconds((now - *due).TotalSeconds());
    std::int64_t add = (elapsed + counted) / Config().timeToAddTicketSec;
    if (count + add < threshold) {
        Add(add);
        // Past due: it runs out at the first update and brings one more Ticket.
        running.Add(CreateRegenerationTimer(*due));
    } else {
        // The catch-up fills up to the threshold and no interval runs on from the stored one.
        ForgetStoredDue();
        SetCount(threshold);
    }
}

} // namespace Verelta
