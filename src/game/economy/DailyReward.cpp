#include "game/economy/DailyReward.h"

#include "game/core/Configs.h"
#include "game/core/DateTimeUtils.h"
#include "game/core/Localization.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/startup/GameLifeCycle.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"

namespace Verelta {

namespace {
int GetCount(int day) { return Configs::Instance()->dailyRewardConfig.GetCount(day); }
} // namespace

void RewardBoxView::Show(int dayNumber, int rewardAmount) {
    Owner().SetActive(true);
    if (day) day->SetText(fmt::format("{0}\n{1}", dayNumber, Localization::Get("dailyReward_box_day")));
    if (reward) reward->SetText(fmt::format("+{0} <sprite name=Star>", rewardAmount));
}

void DailyRewardUI::Create() { scriptableCanvas = Get<ScriptableCanvas>(); }

void DailyRewardUI::Start() {
    if (receiveButton) receiveButton->onClick.Connect(*this, [this] { ClickReceive(); });
}

void DailyRewardUI::Show(int streakDay) {
    day = streakDay;
    if (day == 1)
        yesterdayBox->Hide();
    else if (day > 1)
        yesterdayBox->Show(day - 1, GetCount(day - 1));
    todayBox->Show(day, GetCount(day));
    tomorrowBox->Show(day + 1, GetCount(day + 1));
    scriptableCanvas->ChangeVisibility(true);
}

void DailyRewardUI::Show(int streakDay, Engine::DateTime countedAt) {
    Show(streakDay);
    counted = countedAt;
}

void DailyRewardUI::ClickReceive() {
    // The day counts once its Stars are taken: a popup closed with the game comes back at the next
    // start. The entry goes first, so that a kill in between can never pay the day twice.
    if (auto countedAt = std::exchange(counted, std::nullopt)) {
        DateTimeUtils::SaveTime(DailyRewardShower::LastEnterDayKey, *countedAt);
        Engine::Application::Current().GetPreferences().SetInt(DailyRewardShower::DaysInRowKey, day);
    }
    auto& stars = Wallet::Instance()->Stars();
    stars.SetCount(static_cast<std::int64_t>(stars.Count()) + GetCount(day));
    scriptableCanvas->ChangeVisibility(false);
}

Engine::Task<> DailyRewardShower::CountStreak() {
    while (!GameLifeCycle::Instance()->IsLoaded())
        co_await Engine::NextFrame();
    auto& store = Engine::Application::Current().GetPreferences();
    int stored = store.GetInt(DaysInRowKey, 1);
    Engine::DateTime last;
    try {
        last = DateTimeUtils::GetLoadTime(LastEnterDayKey).Date();
    } catch (const Engine::Error& error) {
        // A stamp that cannot be read counts as no visit, and is written anew below: else it would
        // stop the day's reward at every start.
        Engine::Log::Error("{}", error.what());
    }
    auto today = Engine::DateTime::Now().Date();
    auto yesterday = today - Engine::TimeSpan::FromDays(1);
    auto dayBefore = yesterday - Engine::TimeSpan::FromDays(1);
    Day = stored;
    auto now = co_await DateTimeUtils::GetNetworkTimeOrDeviceClock();
    // Counted once a network day; the missed days are counted on the device's calendar.
    if (last == now.Date()) co_return;
    if (last == yesterday || last == dayBefore) ++Day;
    if (last < dayBefore) Day = 1;
    if (view) view->Show(Day, now);
}

} // namespace Verelta
