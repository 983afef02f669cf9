/*
 * Checks the scrolling layout that wraps an SxLayoutController: a scroller views a content
 * component, and the controller sits inside that content. Rows are added through the layout, which
 * also registers controls to be refreshed by updateComponent. A relayout places the rows, makes
 * them children and sizes the content to their total height. Rows are therefore allocated on the
 * heap and deleted with the layout once a relayout has run, while rows removed or cleared go back
 * to the test.
 */
#include "uikit/SxLayoutComponent.h"

#include <gtest/gtest.h>

namespace
{
// The height given here is what the layout adds up; the width of 100 is a placeholder that a
// full-width row loses.
struct CountingControl : public SxComponent
{
    explicit CountingControl (int height) { setSize (100, height); }
    void updateComponent() override { ++refreshes; }
    int refreshes = 0;
};

struct Layout : public ::testing::Test
{
    Layout() { layout.setSize (300, 200); }
    // With the first flag true, as in the wide layout further down, the side margins disappear.
    // With the second false, there are no scroll bars and no drag scrolling.
    SxLayoutComponent layout { false, true };
};
} // namespace

TEST_F (Layout, IsBuiltAsAScrollerOverAContentHoldingTheController)
{
    layout.updateComponent();
    EXPECT_TRUE (layout.getUpdatables().empty());
    EXPECT_EQ (layout.getScroller()->getName(), "SxLayoutComponentScroller");
    EXPECT_EQ (layout.getScroller()->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (layout.getContent()->getName(), "SxLayoutComponentScrollerInsideComponent");
    EXPECT_EQ (layout.getScroller()->getViewedComponent(), layout.getContent());
    EXPECT_EQ (layout.getController()->getParentComponent(), layout.getContent());
    EXPECT_EQ (layout.getController()->getRowSpacing(), 10);
    EXPECT_EQ (layout.getController()->getTopOffset(), 10);
    EXPECT_FALSE (layout.getScroller()->isHorizontal());
    EXPECT_EQ (layout.getScroller()->getScrollBarThickness(), 10);
}

TEST_F (Layout, RefreshReachesEveryRegisteredControlAsOftenAsItWasGiven)
{
    auto* twice = new CountingControl (20);
    auto* once = new CountingControl (20);
    layout.addRow (twice, false);
    // addRow has already registered this control and addAndMakeVisible registers it again.
    // Duplicates are kept, so one update refreshes it twice.
    layout.addAndMakeVisible (twice);
    layout.addFullWidthRow (once, false);
    layout.updateComponent();
    EXPECT_EQ (twice->refreshes, 2);
    EXPECT_EQ (once->refreshes, 1);

    // Removing the row drops both of its registrations, so its count stays at 2 while the other
    // control goes from 1 to 2.
    layout.removeRow (twice);
    layout.updateComponent();
    EXPECT_EQ (twice->refreshes, 2);
    EXPECT_EQ (once->refreshes, 2);
    delete twice;
    // Makes the remaining row a child, so that the layout deletes it.
    layout.relayout();
}

TEST_F (Layout, InsertBeforeRegistersTheReferenceNotTheInsertedControl)
{
    auto* reference = new CountingControl (20);
    auto* inserted = new CountingControl (20);
    layout.addRow (reference, false);
    layout.insertRowBefore (inserted, reference, false);
    layout.updateComponent();
    EXPECT_EQ (reference->refreshes, 2);
    EXPECT_EQ (inserted->refreshes, 0);
    layout.relayout();
}

TEST_F (Layout, ClearedRowsAreNoLongerRefreshed)
{
    auto* row = new CountingControl (20);
    auto* left = new CountingControl (20);
    auto* right = new CountingControl (20);
    layout.addRow (row, false);
    layout.addTwoColumnRow (left, right, false);
    layout.relayout();
    layout.clearRows();
    layout.relayout(); // the rows now belong to the caller

    std::unique_ptr<juce::Component> owned[] = { std::unique_ptr<juce::Component> (row),
                                                 std::unique_ptr<juce::Component> (left->getParentComponent()) };
    layout.updateComponent();
    EXPECT_EQ (row->refreshes, 0);
    EXPECT_EQ (left->refreshes, 0);
    EXPECT_TRUE (layout.getUpdatables().empty());
}

TEST_F (Layout, ContentTakesTheRowsHeightInsideTheScrollerMargins)
{
    for (int h : { 30, 40 })
        layout.addRow (new CountingControl (h), false);
    layout.relayout();
    // Top offset 10, first row 30, spacing 10, second row 40 and 5 below the last row give 95. The
    // content is 8 narrower than the layout; the controller starts 5 in and ends at 284, another 8
    // before the content's right edge.
    const int height = 10 + 30 + 10 + 40 + 5;
    EXPECT_EQ (layout.getContent()->getBounds(), juce::Rectangle<int> (0, 0, 292, height));
    EXPECT_EQ (layout.getController()->getBounds(), juce::Rectangle<int> (5, 0, 279, height));

    SxLayoutComponent wide (true, true);
    wide.setSize (300, 200);
    wide.addRow (new CountingControl (30), false);
    wide.relayout();
    // 10 + 30 + 5 = 45, now across the full 300 for both content and controller.
    EXPECT_EQ (wide.getContent()->getBounds(), juce::Rectangle<int> (0, 0, 300, 45));
    EXPECT_EQ (wide.getController()->getBounds(), juce::Rectangle<int> (0, 0, 300, 45));
}

TEST_F (Layout, ShrinkingRowsAnimateTheContentAndGrowingRowsResizeAtOnce)
{
    auto* tall = new CountingControl (300);
    layout.addRow (new CountingControl (30), false);
    layout.addRow (tall, false);
    layout.relayout();
    // 10 + 30 + 10 + 300 + 5.
    EXPECT_EQ (layout.getContent()->getHeight(), 355);

    // Without the tall row the target height is 10 + 30 + 5 = 45, so the content has to shrink.
    layout.removeRow (tall);
    layout.animateLayout (300, true);
    ASSERT_TRUE (layout.getAnimator().isAnimating (layout.getContent()));
    // The content's animation has its own duration, not the 300 passed to animateLayout.
    EXPECT_EQ (layout.getAnimator().getTask (0)->getDuration(), 700);
    EXPECT_EQ (layout.getAnimator().getTask (0)->getDestination(), juce::Rectangle<int> (0, 0, 292, 45));
    EXPECT_EQ (layout.getContent()->getHeight(), 355); // the animator moves it from here
    EXPECT_TRUE (layout.getController()->isTimerRunning (SxLayoutController::animatedRelayoutTimer));

    // Putting the row back makes the target 355 again. Growing must cancel the running shrink, or
    // the animator would keep pulling the content towards 45.
    layout.addRow (tall, false);
    layout.animateLayout (0, false);
    EXPECT_FALSE (layout.getAnimator().isAnimating (layout.getContent()));
    EXPECT_EQ (layout.getContent()->getHeight(), 355);
}

TEST (SxLayoutComponentFixed, NonScrollableLayoutShowsNoBarAndIgnoresDrags)
{
    SxLayoutComponent layout (false, false);
    layout.setSize (300, 50);
    // Five rows of 40 are far taller than the 50 available, so the missing bars come from the flag
    // and not from content that happens to fit.
    for (int i = 0; i < 5; ++i)
        layout.addRow (new CountingControl (40), false);
    layout.relayout();
    EXPECT_FALSE (layout.getScroller()->isVerticalScrollBarShown());
    EXPECT_FALSE (layout.getScroller()->isHorizontalScrollBarShown());
    EXPECT_FALSE (layout.getScroller()->isDragScrollEnabled());
}

TEST (SxLayoutComponentFixed, RebuildingDeletesTheOldRowsAndForgetsTheirRegistrations)
{
    SxLayoutComponent layout (false, true);
    layout.setSize (300, 200);
    juce::Component::SafePointer<juce::Component> row (new CountingControl (30));
    layout.addRow (row.getComponent(), false);
    // Needed before rebuilding: the relayout makes the row a child, and buildLayout then deletes
    // it along with the old structure.
    layout.relayout();
    // The arguments are the row spacing and then the top offset, as the last two checks confirm.
    layout.buildLayout (5, 3);
    EXPECT_EQ (row.getComponent(), nullptr);
    EXPECT_TRUE (layout.getUpdatables().empty());
    EXPECT_EQ (layout.getController()->getRowSpacing(), 5);
    EXPECT_EQ (layout.getController()->getTopOffset(), 3);
}
