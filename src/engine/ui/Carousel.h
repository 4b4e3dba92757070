#pragma once

#include "engine/ui/Interface.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace Engine {

/// Pages sideways through the active children of a scroll view's content, one page at a time. It
/// lays the pages out side by side, each as wide as the viewport or `pageWidth` (narrower pages let
/// their neighbours peek in, the current one centred), and after a drag glides to the nearest page,
/// or to the next one in the swipe's direction when the finger left fast enough. Pages may come and
/// go at any time: the current page stays in range and in view. It needs a ScrollView on its object.
class Carousel final : public Component, public LayoutController {
public:
    /// Units; 0 makes each page as wide as the viewport.
    float pageWidth = 0;
    /// Units a second at release above which a drag turns the page, however short it was.
    float swipeVelocity = 800;
    float snapSeconds = 0.3f;
    /// Page dots: the one of the current page is on, the others off.
    std::vector<Ref<Toggle>> pagination;

    /// The new current page, once for each change.
    Event<int> onPageChanged;

    int PageCount() const;
    int CurrentPage() const { return current; }
    void GoToPage(int page, bool animate = true);
    /// Does nothing on the last page.
    void NextPage();
    /// Does nothing on the first page.
    void PreviousPage();

    void ApplyLayout() override;

private:
    ScrollView& Scroll() const;
    float PageWidth() const;
    float NormalizedOf(int page, int count) const;
    void DragEnded();
    void SetCurrent(int page);
    void ShowPage(bool animate);
    void FollowPagination();

    void Create() override;

    int current = 0;
    int laidOut = -1; // the page count of the last layout
};

} // namespace Engine
