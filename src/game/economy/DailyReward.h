#pragma once

#include <optional>

#include "game/core/ui/UiBases.h"

#include "engine/base/DateTime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string_view>

namespace Verelta {

/// One of the popup's three days: its number and the Stars it pays.
class RewardBoxView final : public Engine::Component {
public:
    Engine::Ref<Engine::Label> day;
    Engine::Ref<Engine::Label> reward;

    void Show(int dayNumber, int rewardAmount);
    void Hide() { Owner().SetActive(false); }
};

/// The daily popup: yesterday, today and tomorrow of the streak, and the button that pays today.
class DailyRewardUI final : public Engine::Component {
public:
    /// Set by the scene; never written.
    Engine::Ref<Engine::Label> text;
    Engine::Ref<Engine::Button> receiveButton;
    Engine::Ref<RewardBoxView> yesterdayBox;
    Engine::Ref<RewardBoxView> todayBox;
    Engine::Ref<RewardBoxView> tomorrowBox;

    /// Fills and shows the popup for a streak day; raises when the table has no reward for it.
    void Show(int day);
    /// The same, for the entry counted at `countedAt`, which the tap on Receive stores with the day.
    void Show(int day, Engine::DateTime countedAt);
    void ClickReceive();
    int Day() const { return day; }

private:
    void Create() override;
    void Start() override;

    Engine::Ref<ScriptableCanvas> scriptableCanvas;
    int day = 0;
    std::optional<Engine::DateTime> counted;
};

/// Counts the login streak once a run, when the lobby is first in, and opens the popup on the
/// first start of a day.
class DailyRewardShower final : public Engine::Component {
public:
    static constexpr std::string_view DaysInRowKey = "DaysInRow";
    static constexpr std::string_view LastEnterDayKey = "LastEnterDay";

    Engine::Ref<DailyRewardUI> view;
    int Day = 1;

private:
    void Start() override { Spawn(CountStreak()); }

    Engine::Task<> CountStreak();
};

} // namespace Verelta
