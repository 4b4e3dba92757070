/*
 * Keeps a scroll view resting on one of several equally wide pages. Buttons, code and the end of a
 * drag choose a page through SetCurrent, which updates the dots and tells listeners, and then
 * ShowPage moves the view there. ApplyLayout sizes the content so that evenly spaced normalized
 * positions fall exactly on the pages, and repairs the current page when their number changes.
 */
#include "engine/ui/Carousel.h"

#include "engine/ui/Layouts.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Carousel::Create() {
    Require(Get<ScrollView>() != nullptr, "{}: a carousel needs a ScrollView on its object", Path());
    Scroll().onDragEnded.Connect(*this, [this] { DragEnded(); });
}

ScrollView& Carousel::Scroll() const { return Owner().Require<ScrollView>(); }

int Carousel::PageCount() const {
    auto& scroll = Scroll();
    return scroll.content ? static_cast<int>(LayoutChildren(*scroll.content).size()) : 0;
}

float Carousel::PageWidth() const {
    return pageWidth > 0 ? pageWidth : Scroll().Viewport().Transform().Size().x;
}

float Carousel::NormalizedOf(int page, int count) const {
    // Of three pages, page 1 stands at 0.5. A single page has nowhere to scroll, and the test
    // avoids dividing by zero.
    return count > 1 ? static_cast<float>(page) / static_cast<float>(count - 1) : 0.0f;
}

void Carousel::GoToPage(int page, bool animate) {
    int count = PageCount();
    Require(page >= 0 && page < count, "{}: there is no page {} (the carousel has {})", Path(), page, count);
    SetCurrent(page);
    ShowPage(animate);
}

void Carousel::NextPage() {
    if (current + 1 < PageCount()) GoToPage(current + 1);
}

void Carousel::PreviousPage() {
    if (current > 0) GoToPage(current - 1);
}

void Carousel::SetCurrent(int page) {
    // Listeners hear of real changes only. The dots are set before they are called.
    if (page == current) return;
    current = page;
    FollowPagination();
    onPageChanged(page);
}

void Carousel::ShowPage(bool animate) {
    auto& scroll = Scroll();
    glm::vec2 target{NormalizedOf(current, PageCount()), 0};
    if (animate)
        scroll.ScrollTo(target, snapSeconds);
    else
        scroll.SetNormalizedPosition(target);
}

void Carousel::DragEnded() {
    int count = PageCount();
    // The clamp below needs an upper bound of at least 0.
    if (count == 0) return;
    // The page the view stands on, with a fraction while between two.
    float at = Scroll().NormalizedPosition().x * static_cast<float>(count - 1);
    float speed = Scroll().Velocity().x;
    int target;
    // With four pages and a normalized position of 0.4, `at` is 1.2: a fast swipe left gives page
    // 2, a fast swipe right page 1, and a slow release rounds to page 1.
    if (std::abs(speed) >= swipeVelocity)
        // Content moving left brings the next page.
        target = speed < 0 ? static_cast<int>(std::floor(at)) + 1 : static_cast<int>(std::ceil(at)) - 1;
    else
        target = static_cast<int>(std::lround(at));
    SetCurrent(std::clamp(target, 0, count - 1));
    ShowPage(true);
}

void Carousel::FollowPagination() {
    // The current dot first, so that a group that keeps one on lets the old one go.
    if (current < static_cast<int>(pagination.size()) && pagination[static_cast<std::size_t>(current)])
        pagination[static_cast<std::size_t>(current)]->SetIsOn(true);
    for (std::size_t i = 0; i < pagination.size(); ++i)
        if (static_cast<int>(i) != current && pagination[i]) pagination[i]->SetIsOn(false);
}

void Carousel::ApplyLayout() {
    auto& scroll = Scroll();
    if (!scroll.content) return;
    Object& content = *scroll.content;
    auto pages = LayoutChildren(content);
    int count = static_cast<int>(pages.size());
    float width = PageWidth();
    float viewWidth = scroll.Viewport().Transform().Size().x;
    // Space at both ends lets the first and last page be centred too. A view of 1000 with pages of
    // 800 gets margins of 100; three pages then make 2600 of content, which scrolls by 1600, two
    // steps of one page each.
    float margin = std::max(0.0f, (viewWidth - width) / 2);
    // The pages stay where they stand when the content grows or shrinks, whatever its pivot.
    Rect before = content.Transform().RectInParent();
    Resize(content, {static_cast<float>(count) * width + 2 * margin, -1});
    Rect after = content.Transform().RectInParent();
    // If growing by 200 moves the left edge from 0 to -100, the content is shifted by +100 to put
    // that edge back.
    if (after.width != before.width)
        content.Transform().SetAnchoredX(content.Transform().AnchoredPosition().x + before.x - after.x);
    float height = content.Transform().Size().y;
    for (int i = 0; i < count; ++i)
        PlaceInParent(*pages[static_cast<std::size_t>(i)],
                      {margin + static_cast<float>(i) * width, 0, width, height});

    // `laidOut` starts at -1, so the first layout always comes through here. With no pages left,
    // the current page becomes 0.
    if (count != laidOut) {
        laidOut = count;
        SetCurrent(std::clamp(current, 0, std::max(0, count - 1)));
        // A glide under way was aimed by the old page count.
        if (scroll.IsGliding()) ShowPage(true);
    }
    // A finger or a glide keeps control of the view; otherwise it is put straight onto the current
    // page.
    if (!scroll.IsDragging() && !scroll.IsGliding()) ShowPage(false);
    // Needed even when the page stayed the same, because SetCurrent then returns without touching
    // the dots.
    FollowPagination();
}

} // namespace Engine
