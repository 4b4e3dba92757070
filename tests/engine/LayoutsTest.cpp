/*
 * Checks where rows, columns, grids and size fitters put their children, by building a small tree
 * on a Stage, running a frame and reading rectangles back. Box makes the parent that carries the
 * layout, Child hangs images under it, and Rects reads the results in the parent's space, where y
 * grows downwards. Settings take effect when a frame runs, so each test sets its groups up before
 * stage.Frame() and reads after it. Padding is given as left, top, right, bottom.
 */
#include "engine/ui/Layouts.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace Engine {
// Sits in the namespace of Rect so that argument-dependent lookup finds it when GoogleTest prints
// a failed comparison.
std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}
} // namespace Engine

namespace {

/// Asks for a fixed size, as a label would for its text.
struct Sized : Component, LayoutSource {
    explicit Sized(glm::vec2 size) : size(size) {}
    glm::vec2 size;
    // A group that controls its children sizes them by this value; one that does not leaves them
    // at their size delta.
    glm::vec2 PreferredSize() const override { return size; }
};

/// A 1000x800 box at the canvas's top left.
Object& Box(Stage& stage) {
    auto& box = stage.Canvas().AddChild("box");
    // With both anchors on one point the size delta is the size itself, and with the pivot on the
    // same corner a fitter can resize the box without moving that corner.
    box.Transform().SetAnchors({0, 0}, {0, 0});
    box.Transform().SetPivot({0, 0});
    box.Transform().SetSizeDelta({1000, 800});
    box.Add<Image>().SetColor(ColorFromHex("#2B2340"));
    return box;
}

Object& Child(Object& parent, glm::vec2 size) {
    // The count is taken before the child is added, so names start at child0.
    auto& child = parent.AddChild("child" + std::to_string(parent.ChildCount()));
    child.Transform().SetSizeDelta(size);
    child.Add<Image>().SetColor(ColorFromHex("#E9B44C"));
    return child;
}

std::vector<Rect> Rects(const std::vector<Object*>& objects) {
    std::vector<Rect> rects;
    for (auto* object : objects)
        rects.push_back(object->Transform().RectInParent());
    return rects;
}

} // namespace

TEST(Layouts, RowsAndColumnsPlaceChildrenWithPaddingAndSpacingSkippingInactiveOnes) {
    struct Case {
        bool row;
        std::vector<Rect> expected;
    };
    for (auto& [row, expected] : {
             // In the row each x is the previous x plus that child's width plus 15: 10 + 100 + 15
             // = 125, then 125 + 200 + 15 = 340. The column does the same downwards: 20 + 50 + 15
             // = 85, then 85 + 60 + 15 = 160.
             Case{true, {{10, 20, 100, 50}, {125, 20, 200, 60}, {340, 20, 150, 80}}},
             Case{false, {{10, 20, 100, 50}, {10, 85, 200, 60}, {10, 160, 150, 80}}},
         }) {
        Stage stage;
        auto& box = Box(stage);
        // The two arms add different types, so one is cast to the shared base to give the
        // conditional a single reference type.
        LinearLayoutGroup& group = row ? static_cast<LinearLayoutGroup&>(box.Add<HorizontalLayoutGroup>())
                                       : box.Add<VerticalLayoutGroup>();
        group.padding = {10, 20, 30, 40};
        group.spacing = 15;
        std::vector<Object*> placed{&Child(box, {100, 50}), &Child(box, {200, 60})};
        // This child and the next must take no room. They stand before the last one so that a
        // mistake shows: counting just one of them would push it in the row from 340 to 655.
        Child(box, {300, 70}).SetActive(false);
        Child(box, {300, 70}).Add<LayoutElement>().ignoreLayout = true;
        placed.push_back(&Child(box, {150, 80}));
        stage.Frame();
        EXPECT_EQ(Rects(placed), expected) << (row ? "row" : "column");

        glm::vec2 preferred = group.PreferredSize();
        // Along the line the sizes and two gaps of 15 add up; across it only the largest child
        // counts, 80 in the row and 200 in the column.
        EXPECT_EQ(preferred, row ? glm::vec2(10 + 450 + 30 + 30, 20 + 80 + 40)
                                 : glm::vec2(10 + 200 + 30, 20 + 190 + 30 + 40));
    }
}

TEST(Layouts, ControlledChildrenShareTheRoomByTheirLayoutSizes) {
    struct Case {
        float width;
        std::vector<float> expected;
    };
    // Sizes (min, preferred, flexible): (50, 100, 1), (100, 200, 0), (0, 100, 2), 10 apart.
    for (auto& [width, expected] : {
             // Two gaps take 20 of each width. At 720 the preferred 400 leaves 300 over, split 1
             // to 2 into 100 and 200. At 295 the children have 275, halfway between 150 and 400.
             // At 100 the minimums and gaps need 170, so the row overflows.
             Case{720, {200, 200, 300}}, // room to spare goes to the flexible ones
             Case{420, {100, 200, 100}}, // just the preferred sizes
             Case{295, {75, 150, 50}},   // halfway from the minimums to the preferred sizes
             Case{100, {50, 100, 0}},    // never below the minimums
         }) {
        Stage stage;
        auto& box = Box(stage);
        box.Transform().SetSizeDelta({width, 300});
        auto& row = box.Add<HorizontalLayoutGroup>();
        row.spacing = 10;
        row.childControlWidth = row.childControlHeight = true;
        row.childAlignment = {0, 0.5f};
        std::vector<Object*> children;
        glm::vec3 sizes[] = {{50, 100, 1}, {100, 200, 0}, {0, 100, 2}};
        for (auto size : sizes) {
            auto& child = Child(box, {10, 10});
            // The preferred size comes from Sized while the minimum and flexible widths come from
            // LayoutElement, so the row has to combine two components of one object.
            child.Add<Sized>(glm::vec2(size.y, 120));
            auto& element = child.Add<LayoutElement>();
            element.minSize.x = size.x;
            element.flexibleSize.x = size.z;
            children.push_back(&child);
        }
        // The others have no vertical weight: they keep their height of 120 and are centred at
        // (300 - 120) * 0.5 = 90.
        children[2]->Get<LayoutElement>()->flexibleSize.y = 1;
        stage.Frame();
        auto rects = Rects(children);
        for (std::size_t i = 0; i < rects.size(); ++i)
            EXPECT_FLOAT_EQ(rects[i].width, expected[i]) << "child " << i << " in " << width;
        EXPECT_EQ(rects[0].height, 120) << "its preferred height";
        EXPECT_EQ(rects[0].y, 90) << "centred down";
        EXPECT_EQ(rects[2].height, 300) << "a flexible height fills the row";
    }
}

TEST(Layouts, AGridFillsRowsOfItsColumnCount) {
    Stage stage;
    auto& box = Box(stage);
    auto& grid = box.Add<GridLayoutGroup>();
    grid.padding = {10, 20, 0, 0};
    grid.cellSize = {100, 80};
    grid.spacing = {10, 5};
    grid.columnCount = 3;
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&Child(box, {40, 40}));
        // An inactive child between the second and third cells must not use up a cell.
        if (i == 1) Child(box, {40, 40}).SetActive(false);
    }
    auto& fitter = box.Add<ContentSizeFitter>();
    fitter.fitHeight = true;
    stage.Frame();
    // Columns start 100 + 10 apart and the second row at 20 + 80 + 5 = 105. The cell size replaces
    // the children's own 40 by 40.
    EXPECT_EQ(Rects(cells), (std::vector<Rect>{{10, 20, 100, 80},
                                               {120, 20, 100, 80},
                                               {230, 20, 100, 80},
                                               {10, 105, 100, 80},
                                               {120, 105, 100, 80}}));
    EXPECT_EQ(box.Transform().Size(), glm::vec2(1000, 20 + 80 + 5 + 80));

    // With zero the width decides: nine cells and eight gaps need 980 units, a tenth cell would
    // need 1090. All five cells now share one row, so the last starts at 10 + 4 * 110 = 450.
    grid.columnCount = 0;
    stage.Frame();
    EXPECT_EQ(cells[4]->Transform().RectInParent().x, 450) << "as many columns as 990 units hold: nine";
}

TEST(Layouts, AFitterSizesAColumnToItsNestedRowsWithinTheSameFrame) {
    Stage stage;
    auto& box = Box(stage);
    auto& column = box.Add<VerticalLayoutGroup>();
    column.padding = {0, 10, 0, 10};
    column.spacing = 20;
    column.childControlWidth = column.childControlHeight = true;
    // Bottom alignment makes the rows depend on the box's height: in the old 800 the first would
    // start at 800 - 10 - 170 = 620, not at 10.
    column.childAlignment = {0, 1};
    auto& fitter = box.Add<ContentSizeFitter>();
    fitter.fitWidth = fitter.fitHeight = true;
    std::vector<Object*> rows;
    for (float height : {60.0f, 90.0f}) {
        auto& row = box.AddChild("row");
        auto& group = row.Add<HorizontalLayoutGroup>();
        group.spacing = 5;
        group.childControlWidth = group.childControlHeight = true;
        // The rows come to 100 + 5 + 120 = 225 and 100 + 5 + 180 = 285 wide, and the fitted box
        // takes the wider one.
        for (float width : {100.0f, height * 2})
            Child(row, {1, 1}).Add<Sized>(glm::vec2(width, height));
        rows.push_back(&row);
    }
    stage.Frame();
    EXPECT_EQ(box.Transform().Size(), glm::vec2(100 + 5 + 180, 10 + 60 + 20 + 90 + 10));
    // Placed at the bottom of the size the fitter gave in the same pass, not of the old one.
    EXPECT_EQ(Rects(rows), (std::vector<Rect>{{0, 10, 225, 60}, {0, 90, 285, 90}}));
    EXPECT_EQ(rows[1]->Child(1).Transform().RectInParent(), (Rect{105, 0, 180, 90}));

    (void)stage.world.TakeDirty();
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty()) << "a layout at rest draws nothing";
}
