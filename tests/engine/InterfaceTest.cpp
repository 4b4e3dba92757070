/*
 * Drives a Stage with taps, drags and frames, then checks which button took the touch and whether
 * the world asks to be redrawn. MakeButton places the buttons relative to the middle of the
 * canvas, so touch points are worked out from its centre. The redraw tests call TakeDirty once and
 * drop the answer, so that the next call tells about later changes alone.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

Button& MakeButton(Object& parent, const std::string& name, glm::vec2 position) {
    auto& object = parent.AddChild(name);
    object.Transform().SetAnchoredPosition(position);
    object.Transform().SetSizeDelta({300, 130});
    auto& image = object.Add<Image>();
    auto& button = object.Add<Button>();
    button.targetGraphic = &image;
    return button;
}

} // namespace

TEST(Interface, ATapClicksTheTopMostButtonOnly) {
    Stage stage;
    int below = 0, above = 0;
    MakeButton(stage.Canvas(), "below", {0, 0}).onClick.Connect([&] { ++below; });
    MakeButton(stage.Canvas(), "above", {100, 0}).onClick.Connect([&] { ++above; });
    // The buttons are 300 wide: below covers -150 to 150 from the centre, above -50 to 250. The
    // tap at 50 hits both, the one at -140 hits below alone.
    glm::vec2 center = stage.world.CanvasSize() / 2.0f;
    stage.Tap(center + glm::vec2(50, 0)); // both overlap here: the later one is on top
    stage.Tap(center - glm::vec2(140, 0));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST(Interface, GroupsAndCanvasesDecideWhatTakesATouch) {
    Stage stage;
    int clicks = 0;
    auto& button = MakeButton(stage.Canvas(), "button", {0, 0});
    button.onClick.Connect([&] { ++clicks; });
    glm::vec2 center = stage.world.CanvasSize() / 2.0f;

    auto& group = stage.Canvas().Add<CanvasGroup>();
    // The group is on the canvas, not on the button: the button takes its answer from its
    // ancestors.
    group.SetInteractable(false);
    stage.Tap(center);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsInteractable());

    group.SetInteractable(true);
    group.SetBlocksRaycasts(false);
    // Stronger than not being interactable: the hit test now finds nothing at this point.
    EXPECT_EQ(stage.interface.HitTest(center), nullptr);
    group.SetBlocksRaycasts(true);

    stage.Canvas().Get<Canvas>()->SetEnabled(false);
    stage.Tap(center);
    EXPECT_EQ(clicks, 0);
    stage.Canvas().Get<Canvas>()->SetEnabled(true);
    stage.Tap(center);
    EXPECT_EQ(clicks, 1);
}

TEST(Interface, ATouchThatBecomesADragIsNoClick) {
    Stage stage;
    struct Dragger : Component, IDragHandler {
        float moved = 0;
        void OnDrag(PointerEvent& event) override { moved += event.delta.x; }
    };
    auto& area = stage.Canvas().AddChild("area");
    area.Transform().Stretch();
    area.Add<Image>().SetAlpha(0);
    auto& dragger = area.Add<Dragger>();
    int clicks = 0;
    MakeButton(area, "button", {0, 0}).onClick.Connect([&] { ++clicks; });
    glm::vec2 center = stage.world.CanvasSize() / 2.0f;
    // The drag starts on the button, but the handler is on its parent: the drag goes up to it and
    // the click is dropped.
    stage.Drag(center, center + glm::vec2(200, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(dragger.moved, 150);
    // A tap afterwards must click again, so nothing of the drag may linger.
    stage.Tap(center);
    EXPECT_EQ(clicks, 1);
}

TEST(Interface, AStillFrameIsNotDirty) {
    Stage stage;
    MakeButton(stage.Canvas(), "button", {0, 0});
    stage.Frame();
    stage.Draw();
    (void)stage.world.TakeDirty();
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty());
    // No frame runs in between: the change itself marks the world.
    stage.Canvas().FindChild("button")->Transform().SetAnchoredX(10);
    EXPECT_TRUE(stage.world.TakeDirty());
}

// A screen hidden beneath another keeps its timers and tweens going; what they change there is
// never drawn, so it must not keep a still screen redrawing.
TEST(Interface, ChangesOutOfViewDrawNothingUntilTheyComeBackIntoView) {
    struct Case {
        const char* name;
        std::function<void(Object&)> hide, show;
    };
    Case cases[] = {
        {"an inactive parent", [](Object& screen) { screen.SetActive(false); },
         [](Object& screen) { screen.SetActive(true); }},
        {"a group faded out", [](Object& screen) { screen.Get<CanvasGroup>()->SetAlpha(0); },
         [](Object& screen) { screen.Get<CanvasGroup>()->SetAlpha(1); }},
        {"a canvas turned off", [](Object& screen) { screen.Get<Canvas>()->SetEnabled(false); },
         [](Object& screen) { screen.Get<Canvas>()->SetEnabled(true); }},
    };
    for (auto& each : cases) {
        SCOPED_TRACE(each.name);
        Stage stage;
        auto& screen = stage.Canvas().AddChild("screen");
        screen.Add<Canvas>();
        screen.Add<CanvasGroup>();
        auto& pulsing = MakeButton(screen, "pulsing", {0, 0});
        auto& image = *pulsing.Owner().Get<Image>();
        stage.Frame();
        // Hiding is itself a visible change, so a frame runs and the mark is cleared before the
        // changes that must not count.
        each.hide(screen);
        stage.Frame();
        (void)stage.world.TakeDirty();

        pulsing.Transform().SetLocalScale({1.1f, 1.1f, 1});
        image.SetColor({1, 0, 0, 1});
        stage.Frame();
        EXPECT_FALSE(stage.world.TakeDirty());

        each.show(screen);
        EXPECT_TRUE(stage.world.TakeDirty()) << "back in view, it is drawn as it is now";
        // The check above has used up the mark, so this proves that changes inside the screen
        // count again.
        pulsing.Transform().SetLocalScale({1, 1, 1});
        EXPECT_TRUE(stage.world.TakeDirty());
    }
}
