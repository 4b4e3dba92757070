/*
 * Builds the daily reward popup: a hidden layer with a scrim, a panel, three day boxes and the
 * receive button. The pieces are stored in DailyRewardUI, which sits on the same object as the
 * switched canvas, so the popup can be shown whole.
 */
#include "game/economy/DailyReward.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/ui/Layouts.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

/// One day of the daily popup.
RewardBoxView& BuildRewardBox(Engine::Object& row, std::string name, bool today) {
    auto& box = Node(row, std::move(name), Center({250, 300}));
    Picture(box, "back", "UI/panel", Fill(), true);
    if (today) {
        // Reaches 6 beyond the box on each side, making 262 x 312, which still fits the row's
        // height of 320.
        auto& edge = Picture(box, "edge", "UI/card", Fill(-6, -6, -6, -6), true);
        edge.SetColor(Theme::Gold);
    }
    auto& view = box.Add<RewardBoxView>();
    view.day = &Text(box, "day", TextStyle{Theme::BoldFont, 40, today ? Theme::Gold : Theme::Muted},
                     Top(120, 30, 10));
    view.reward = &Text(box, "reward", TextStyle{Theme::BoldFont, 44, Theme::Cream}, Bottom(90, 40, 10));
    return view;
}

} // namespace

DailyRewardUI& BuildDailyReward(Engine::Object& parent) {
    // Two above the dialogs' own order, so the popup covers them.
    auto& layer = Layer(parent, "DailyRewardUI", Theme::Layers::Dialogs + 2);
    SwitchedCanvas(layer, false);
    auto& popup = layer.Add<DailyRewardUI>();
    Block(layer, "scrim", Theme::Scrim, Fill());
    auto& panel = Node(layer, "panel", Center({960, 900}));
    // Picture turns raycasts off; turned on again, the panel itself takes presses that land
    // between its controls.
    Picture(panel, "back", "UI/panel", Fill(), true).SetRaycastTarget(true);
    LocalizedText(panel, "title", Subtitle, Top(90, 50, 60), "dailyReward_title");
    Picture(panel, "divider", "UI/divider", Top(36, 146, 200), true);
    popup.text = &LocalizedText(panel, "text", Body, Top(120, 190, 70), "dailyReward_text");
    // Down the 900 of the panel, the text ends at 310, the boxes take 340 to 660 and the button
    // 710 to 840.
    auto& row = Node(panel, "boxes", Top(320, 340, 40));
    // A row that closes up round the days shown: on the first day there is no yesterday.
    auto& layout = row.Add<Engine::HorizontalLayoutGroup>();
    // Three boxes of 250 with two gaps make 830, within the row's 880; two boxes make 540 and stay
    // centred.
    layout.spacing = 40;
    layout.childAlignment = {0.5f, 0.5f};
    popup.yesterdayBox = &BuildRewardBox(row, "yesterdayBox", false);
    popup.todayBox = &BuildRewardBox(row, "todayBox", true);
    popup.tomorrowBox = &BuildRewardBox(row, "tomorrowBox", false);
    popup.receiveButton = &PrimaryButtonLocalized(
        panel, "receiveButton", At({0.5f, 1}, {560, Theme::ButtonHeight}, {0, -60}), "dailyReward_receive");
    return popup;
}

} // namespace Verelta::Scenes
