/*
 * Checks a slider's value against calls from code and against a finger on the canvas. The value
 * shows up as a fraction of the range in the anchors of the fill and the handle, so the tests
 * compare those with the value itself. Pointer positions are measured from the slider's left end,
 * where 600 units span the whole range.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

/// A 600x60 slider at the canvas centre: a track, a fill area with its fill, a handle area with a
/// 60x80 handle.
Slider& MakeSlider(Stage& stage) {
    auto& object = stage.Canvas().AddChild("slider");
    object.Transform().SetSizeDelta({600, 60});
    object.Add<Image>().SetColor(ColorFromHex("#2B2340"));
    auto& slider = object.Add<Slider>();
    auto& fillArea = object.AddChild("fillArea");
    fillArea.Transform().Stretch();
    auto& fill = fillArea.AddChild("fill");
    fill.Transform().Stretch();
    fill.Add<Image>().SetColor(ColorFromHex("#E9B44C"));
    auto& handleArea = object.AddChild("handleArea");
    handleArea.Transform().Stretch();
    auto& handle = handleArea.AddChild("handle");
    handle.Transform().SetSizeDelta({60, 80});
    // The handle's image serves as the target graphic, while the two rects below are what the
    // slider moves as its value changes.
    slider.targetGraphic = &handle.Add<Image>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    return slider;
}

} // namespace

TEST(Slider, ClampsItsValueAndNotifiesOnlyOnAChange) {
    Stage stage;
    auto& slider = MakeSlider(stage);
    std::vector<float> changes;
    slider.onValueChanged.Connect([&](float value) { changes.push_back(value); });
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    struct Case {
        float set, expected;
    };
    // Each case starts from the value the last one left, so the order matters: -5 clamps to the 0
    // already held and 3.2 rounds to the 3 already held, and neither notifies.
    for (auto [set, expected] : {Case{-5, 0}, Case{3.4f, 3}, Case{3.2f, 3}, Case{12, 10}, Case{7.5f, 8}}) {
        slider.SetValue(set);
        EXPECT_EQ(slider.Value(), expected) << "set to " << set;
    }
    EXPECT_EQ(changes, (std::vector<float>{3, 10, 8}));
    // 8 in a range of 0 to 10 is 0.8 of the way.
    EXPECT_FLOAT_EQ(slider.fillRect->Transform().AnchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(slider.handleRect->Transform().AnchorMin().x, 0.8f);

    slider.SetRange(0, 4);
    EXPECT_EQ(slider.Value(), 4) << "a narrower range clamps the value";
    EXPECT_THROW(slider.SetRange(5, 1), PreconditionError);
    // NaN compares false with both bounds, so plain clamping could let it through.
    EXPECT_THROW(slider.SetValue(std::nanf("")), PreconditionError);
}

TEST(Slider, FollowsADragAndKeepsTheGripOnItsHandle) {
    Stage stage;
    auto& slider = MakeSlider(stage);
    stage.Frame();
    glm::vec2 center = stage.world.CanvasSize() / 2.0f;
    float left = center.x - 300;

    // The press lands outside the handle, which reaches 30 units either side of the left end, so
    // the value follows the finger itself: 450 / 600 = 0.75.
    stage.Drag({left + 60, center.y}, {left + 450, center.y});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    EXPECT_FLOAT_EQ(slider.fillRect->Transform().AnchorMax().x, 0.75f);

    // Taken 10 units right of its centre, the handle stays 10 units left of the finger.
    stage.Drag({left + 460, center.y}, {left + 160, center.y});
    // The finger ends at 160, the handle's centre at 150, and 150 / 600 = 0.25.
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5f);

    stage.Tap({left + 600, center.y});
    EXPECT_FLOAT_EQ(slider.Value(), 1);

    slider.SetInteractable(false);
    // If the slider still responded, this drag would leave it at 0.5.
    stage.Drag({left + 60, center.y}, {left + 300, center.y});
    EXPECT_FLOAT_EQ(slider.Value(), 1);

    (void)stage.world.TakeDirty();
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty());
}
