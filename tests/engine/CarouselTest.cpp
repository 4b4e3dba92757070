/*
 * Drags and steps a carousel on a test stage and checks that it comes to rest with a page centred,
 * that page changes are reported once and that the dots follow. The Pager helper builds the scroll
 * view, its content, the dots and any starting pages, and records the reported changes in order.
 * Tests act through swipes or the carousel's own calls, let frames pass for it to settle, then
 * measure how far a page stands from the centre. The last test adds and destroys pages, even in
 * the middle of a glide.
 */
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

/// An 800x600 carousel at the canvas centre, with three page dots under it.
struct Pager {
    Pager(Stage& stage, int pages) : stage(stage) {
        auto& view = stage.Canvas().AddChild("carousel");
        view.Transform().SetSizeDelta({800, 600});
        view.Add<Image>().SetColor(ColorFromHex("#2B2340"));
        view.Add<RectMask>();
        auto& scroll = view.Add<ScrollView>();
        scroll.vertical = false;
        carousel = &view.Add<Carousel>();
        auto& content = view.AddChild("content");
        content.Transform().Stretch();
        scroll.content = &content;
        auto& group = stage.Canvas().Add<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto& dot = stage.Canvas().AddChild("dot");
            // Places the dots at x = -60, 0 and 60; y = 360 lies 60 units beyond the view's half
            // height of 300.
            dot.Transform().SetAnchoredPosition({static_cast<float>(i - 1) * 60, 360});
            dot.Transform().SetSizeDelta({40, 40});
            auto& toggle = dot.Add<Toggle>();
            toggle.SetGroup(&group);
            carousel->pagination.emplace_back(&toggle);
        }
        for (int i = 0; i < pages; ++i)
            AddPage();
        // Connected after the starting pages were added, and captures this, so a Pager must not be
        // moved while its stage runs.
        carousel->onPageChanged.Connect([this](int page) { changes.push_back(page); });
        center = stage.world.CanvasSize() / 2.0f;
    }

    Object& AddPage() {
        static const char* colors[] = {"#E9B44C", "#3AB795", "#D1495B", "#00798C"};
        auto& content = *carousel->Get<ScrollView>()->content;
        auto& page = content.AddChild("page");
        // The new page is already counted, so the first one gets the second colour.
        page.Add<Image>().SetColor(ColorFromHex(colors[content.ChildCount() % 4]));
        return page;
    }
    Object& Page(int index) const {
        return carousel->Get<ScrollView>()->content->Child(static_cast<std::size_t>(index));
    }
    /// How far the page's centre stands right of the carousel's.
    float OffCenter(int index) const { return Page(index).Transform().CanvasCenter().x - center.x; }
    std::vector<bool> Dots() const {
        std::vector<bool> on;
        for (auto& dot : carousel->pagination)
            on.push_back(dot->IsOn());
        return on;
    }
    // The number of steps sets the speed: the same distance in fewer steps is a faster swipe. The
    // frames afterwards give the carousel time to settle.
    void Swipe(float by, int steps) {
        stage.Drag(center, center + glm::vec2(by, 0), steps);
        stage.Frames(30);
    }

    Stage& stage;
    Carousel* carousel;
    std::vector<int> changes;
    glm::vec2 center;
};

} // namespace

TEST(Carousel, SnapsToTheNearestPageAfterASlowDrag) {
    struct Case {
        float by;
        int page;
    };
    // The drag of -200 falls back to the first page, and -500, more than half of the 800-unit
    // view, reaches the next. The drag of 250 pulls beyond the first page and returns.
    for (auto [by, page] : {Case{-200, 0}, Case{-500, 1}, Case{250, 0}}) {
        Stage stage;
        Pager pager(stage, 3);
        stage.Frame();
        EXPECT_NEAR(pager.OffCenter(0), 0, 1e-3f);
        pager.Swipe(by, 60);
        EXPECT_EQ(pager.carousel->CurrentPage(), page) << "dragged by " << by;
        EXPECT_NEAR(pager.OffCenter(page), 0, 1e-3f) << "dragged by " << by;
        // Coming back to the page it started from reports nothing.
        EXPECT_EQ(pager.changes, page == 0 ? std::vector<int>{} : std::vector<int>{page});

        (void)stage.world.TakeDirty();
        // Once settled, the carousel must stop marking the world as changed.
        stage.Frames(3);
        EXPECT_FALSE(stage.world.TakeDirty()) << "dragged by " << by;
    }
}

TEST(Carousel, ASwipeTurnsOnePageAndNotifiesOnce) {
    Stage stage;
    Pager pager(stage, 3);
    stage.Frame();
    pager.Swipe(-240, 4); // too short to pass half a page, but fast
    EXPECT_EQ(pager.carousel->CurrentPage(), 1);
    EXPECT_NEAR(pager.OffCenter(1), 0, 1e-3f);
    EXPECT_EQ(pager.Dots(), (std::vector<bool>{false, true, false}));
    pager.Swipe(240, 4);
    EXPECT_EQ(pager.carousel->CurrentPage(), 0);

    pager.carousel->GoToPage(2);
    // Already on the last page, so this neither moves nor reports, and the list below holds 2 only
    // once.
    pager.carousel->NextPage();
    stage.Frames(30);
    EXPECT_NEAR(pager.OffCenter(2), 0, 1e-3f);
    pager.carousel->PreviousPage();
    // The 1 at the end is there although no frame has run since PreviousPage: the report comes
    // with the call, not when the glide ends.
    EXPECT_EQ(pager.changes, (std::vector<int>{1, 0, 2, 1}));
    EXPECT_THROW(pager.carousel->GoToPage(3), PreconditionError);
}

TEST(Carousel, StaysConsistentAsPagesComeAndGo) {
    Stage stage;
    Pager pager(stage, 0);
    pager.carousel->pageWidth = 600;
    stage.Frame();
    EXPECT_EQ(pager.carousel->PageCount(), 0);

    for (int i = 0; i < 3; ++i)
        pager.AddPage();
    stage.Frame();
    EXPECT_EQ(pager.carousel->PageCount(), 3);
    EXPECT_NEAR(pager.OffCenter(0), 0, 1e-3f);
    EXPECT_NEAR(pager.OffCenter(1), 600, 1e-3f) << "the next page peeks in from 300 units right";

    pager.carousel->GoToPage(2, false);
    // Destroys the current page, so the carousel must fall back to the last one left and report
    // it.
    pager.Page(2).Destroy();
    stage.Frame();
    EXPECT_EQ(pager.carousel->CurrentPage(), 1);
    EXPECT_NEAR(pager.OffCenter(1), 0, 1e-3f);
    EXPECT_EQ(pager.Dots(), (std::vector<bool>{false, true, false}));

    // A page added while the carousel glides to a page does not throw it off its aim.
    pager.carousel->GoToPage(0, false);
    pager.carousel->GoToPage(1);
    // Few enough frames that the glide is still under way when the page is added.
    stage.Frames(5);
    pager.AddPage();
    float farthest = pager.OffCenter(1);
    for (int i = 0; i < 30; ++i) {
        stage.Frame();
        // Page 1 comes in from the right, so its offset shrinks towards 0; a negative minimum
        // would mean it overshot.
        farthest = std::min(farthest, pager.OffCenter(1));
    }
    EXPECT_EQ(pager.carousel->CurrentPage(), 1);
    EXPECT_NEAR(pager.OffCenter(1), 0, 1e-3f);
    EXPECT_GT(farthest, -1e-3f) << "it never went past the page";
    // Filling the empty carousel reported nothing, while the fall back to page 1 after the
    // destruction did.
    EXPECT_EQ(pager.changes, (std::vector<int>{2, 1, 0, 1}));
}
