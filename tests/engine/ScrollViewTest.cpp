/*
 * Drives a scroll view with scripted finger moves and checks where its content comes to lie. The
 * tests build a fresh stage and the same list, send presses, moves and drags in canvas units, let
 * frames pass and read the content's offset inside its window. That offset is 0 at the top and
 * falls as the list scrolls down, to -1200 at the bottom, because 2000 units of content slide
 * behind an 800-unit window.
 */
#include "engine/ui/ScrollView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layouts.h"
#include "support/Stage.h"

#include <gtest/gtest.h>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

/// A 600x800 window at the canvas centre onto a column of ten 180-unit rows, 20 apart (2000
/// units in all); the first row is a button.
struct List {
    explicit List(Stage& stage) {
        auto& view = stage.Canvas().AddChild("list");
        view.Transform().SetSizeDelta({600, 800});
        view.Add<Image>().SetColor(ColorFromHex("#2B2340"));
        view.Add<RectMask>();
        scroll = &view.Add<ScrollView>();
        auto& items = view.AddChild("content");
        // With anchors and pivot at the corner, the content's offset is exactly 0 when its top
        // edge meets the window's.
        items.Transform().SetAnchors({0, 0}, {0, 0});
        items.Transform().SetPivot({0, 0});
        // The height is set by hand: the rows take 10 x 180 + 9 x 20 = 1980 units, but the offsets
        // expected below count on 2000.
        items.Transform().SetSizeDelta({600, 2000});
        auto& column = items.Add<VerticalLayoutGroup>();
        column.spacing = 20;
        column.childControlWidth = column.childForceExpandWidth = true;
        for (int i = 0; i < 10; ++i) {
            auto& row = items.AddChild("row");
            row.Transform().SetSizeDelta({0, 180});
            row.Add<Image>().SetColor(ColorFromHex(i % 2 ? "#3AB795" : "#E9B44C"));
            if (i == 0) button = &row.Add<Button>();
        }
        scroll->content = &items;
        scroll->horizontal = false;
        top = stage.world.CanvasSize().y / 2 - 400;
    }
    float ContentY() const { return scroll->content->Transform().RectInParent().y; }

    ScrollView* scroll;
    Button* button = nullptr;
    float top; // the window's top edge on the canvas
};

} // namespace

TEST(ScrollView, StopsAtItsEdgesOrSpringsBackFromThem) {
    for (auto movement : {ScrollView::Movement::Clamped, ScrollView::Movement::Elastic}) {
        bool elastic = movement == ScrollView::Movement::Elastic;
        Stage stage;
        List list(stage);
        list.scroll->movement = movement;
        // Without inertia the content stays where the finger leaves it, so the offsets can be
        // compared exactly.
        list.scroll->inertia = false;
        stage.Frame();
        float x = stage.world.CanvasSize().x / 2;

        // Pulled down past the top: 50 units of it go to crossing the drag threshold.
        stage.interface.PointerDown(0, {x, list.top + 100});
        for (float y : {150.0f, 250.0f, 400.0f}) {
            stage.interface.PointerMove(0, {x, list.top + y});
            stage.Frame();
        }
        // The finger has travelled 300 units, 50 of them before the content follows, so 250 is
        // what a pull without resistance would give.
        if (elastic) {
            EXPECT_GT(list.ContentY(), 0);
            EXPECT_LT(list.ContentY(), 250) << "pulled past the edge, the content lags the finger";
        } else {
            EXPECT_EQ(list.ContentY(), 0);
        }
        stage.interface.PointerUp(0, {x, list.top + 400});
        stage.Frames(60);
        EXPECT_EQ(list.ContentY(), 0) << (elastic ? "elastic" : "clamped");

        // The finger goes up 400 units and the content follows for 350 of them.
        stage.Drag({x, list.top + 700}, {x, list.top + 300});
        EXPECT_EQ(list.ContentY(), -350);
        EXPECT_FLOAT_EQ(list.scroll->NormalizedPosition().y, 350.0f / 1200);
        // From -350 there are 850 units left to the bottom, fewer than this 1200-unit drag asks
        // for.
        stage.Drag({x, list.top + 700}, {x, list.top - 500});
        stage.Frames(60);
        EXPECT_EQ(list.ContentY(), -1200) << "the bottom edge at the window's";

        (void)stage.world.TakeDirty();
        // Idle frames must leave the world unmarked; a spring still creeping towards its edge
        // would dirty it.
        stage.Frames(3);
        EXPECT_FALSE(stage.world.TakeDirty());
    }
}

TEST(ScrollView, ATapOnAButtonInsideClicksAndADragFromItScrolls) {
    Stage stage;
    List list(stage);
    int clicks = 0;
    list.button->onClick.Connect([&] { ++clicks; });
    stage.Frame();
    glm::vec2 onButton{stage.world.CanvasSize().x / 2, list.top + 90};
    stage.Tap(onButton);
    stage.Tap(onButton + glm::vec2(0, 10)); // a finger that moves less than a drag takes
    EXPECT_EQ(clicks, 2);

    // The press starts on the button, but moving 80 units turns it into a scroll, so releasing
    // adds no click.
    stage.Drag(onButton, onButton - glm::vec2(0, 80));
    EXPECT_EQ(clicks, 2);
    EXPECT_LT(list.ContentY(), -60);
}

TEST(ScrollView, GlidesOnAfterAFlickAndComesToRest) {
    Stage stage;
    List list(stage);
    glm::vec2 changed{-1, -1};
    int changes = 0;
    list.scroll->onValueChanged.Connect([&](glm::vec2 position) {
        changed = position;
        ++changes;
    });
    // Half of the 1200 units of travel is -600. Offset and event are checked before any frame
    // runs, so both must happen inside the call.
    list.scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_EQ(list.ContentY(), -600);
    EXPECT_EQ(changed, glm::vec2(0, 0.5f));
    stage.Frame();

    float x = stage.world.CanvasSize().x / 2;
    stage.Drag({x, list.top + 600}, {x, list.top + 300}, 3);
    float released = list.ContentY();
    EXPECT_LT(list.scroll->Velocity().y, -1000);
    stage.Frames(10);
    EXPECT_LT(list.ContentY(), released - 100) << "it glides on";
    stage.Frames(600);
    // The velocity has to reach exactly zero, or the view would go on moving and notifying at
    // rest.
    EXPECT_EQ(list.scroll->Velocity(), glm::vec2(0, 0));
    EXPECT_GE(list.ContentY(), -1200);
    EXPECT_FLOAT_EQ(changed.y, list.scroll->NormalizedPosition().y);

    (void)stage.world.TakeDirty();
    int before = changes;
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty());
    EXPECT_EQ(changes, before);
}
