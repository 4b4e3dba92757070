/*
 * Checks when a toggle changes, whom it tells and how a group limits it. State changes come both
 * from calls and from taps at canvas positions, and recorded notifications are compared with the
 * final states. A group shares one rule among its toggles: turning one on turns the previous one
 * off, and the last one on cannot be turned off unless the group allows it.
 */
#include "engine/ui/Toggle.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

/// A 200x200 toggle with a check mark, `x` units right of the canvas centre.
Toggle& MakeToggle(Stage& stage, float x) {
    auto& object = stage.Canvas().AddChild("toggle");
    object.Transform().SetAnchoredPosition({x, 0});
    object.Transform().SetSizeDelta({200, 200});
    auto& toggle = object.Add<Toggle>();
    // The image on the toggle itself is its target graphic; the check mark set below is the one
    // that shows only while the toggle is on.
    toggle.targetGraphic = &object.Add<Image>();
    auto& check = object.AddChild("check");
    check.Transform().SetSizeDelta({120, 120});
    toggle.graphic = &check.Add<Image>();
    toggle.graphic->SetColor(ColorFromHex("#3AB795"));
    return toggle;
}

} // namespace

TEST(Toggle, NotifiesOncePerChangeAndShowsItsGraphicWhileOn) {
    Stage stage;
    auto& toggle = MakeToggle(stage, 0);
    std::vector<bool> changes;
    toggle.onValueChanged.Connect([&](bool on) { changes.push_back(on); });
    stage.Frame();
    EXPECT_FALSE(toggle.graphic->Enabled());

    toggle.SetIsOn(true);
    // Setting the state it already has must not notify.
    toggle.SetIsOn(true);
    EXPECT_TRUE(toggle.graphic->Enabled());
    toggle.SetIsOnWithoutNotify(false);
    // The silent call has already turned it off, so this one changes nothing and raises nothing.
    toggle.SetIsOn(false);
    EXPECT_FALSE(toggle.graphic->Enabled());
    glm::vec2 center = stage.world.CanvasSize() / 2.0f;
    stage.Tap(center);
    stage.Tap(center);
    toggle.SetInteractable(false);
    stage.Tap(center);
    // The first true comes from SetIsOn, the next true and the false from two taps; the tap on the
    // disabled toggle adds nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));

    (void)stage.world.TakeDirty();
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty());
}

TEST(Toggle, AGroupKeepsOneOn) {
    Stage stage;
    auto& group = stage.Canvas().Add<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> raised(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Centres at -300, 0 and 300 keep the 200-unit toggles apart, so a tap hits one of them.
        auto& toggle = MakeToggle(stage, static_cast<float>(i - 1) * 300);
        toggle.onValueChanged.Connect([&raised, i](bool) { ++raised[static_cast<std::size_t>(i)]; });
        // The handler is connected before joining, so the switch-on caused by joining an empty
        // group is counted.
        toggle.SetGroup(&group);
        toggles.push_back(&toggle);
    }
    auto states = [&] {
        std::vector<bool> on;
        for (auto* toggle : toggles)
            on.push_back(toggle->IsOn());
        return on;
    };
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}))
        << "the first to join an empty group turns on";

    glm::vec2 center = stage.world.CanvasSize() / 2.0f;
    stage.Tap(center);
    stage.Tap(center);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group.ActiveToggle(), toggles[1]);
    // The first toggle went on when joining and off at the tap, the second went on once, and the
    // third was untouched.
    EXPECT_EQ(raised, (std::vector<int>{2, 1, 0})) << "a tap on the toggle that is on changes nothing";

    toggles[2]->SetIsOn(true);
    // Refused, because it would leave the group with none on.
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));

    group.allowSwitchOff = true;
    stage.Tap(center + glm::vec2(300, 0));
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}
