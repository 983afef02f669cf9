/*
 * Checks how the layout controller orders, measures and places rows. Adding or inserting changes
 * the row list; relayout then gives each row a bounds expression, makes it a child and returns the
 * total height. The animated path works in two stages: animateRows prepares it, and the timer
 * callback computes the targets and starts the animator. Several height sums differ on purpose
 * between computeHeight, relayout and the animated path, so the expected values are written out
 * term by term. Rows are raw heap objects that belong to the controller after a relayout, and to
 * the test if none has run.
 */
#include "uikit/SxLayoutComponent.h"
#include "uikit/SxLayoutController.h"
#include "uikit/SxSlider.h"

#include <gtest/gtest.h>

namespace
{
// The caller owns the result until a relayout makes it a child of the controller. The width of 100
// is a placeholder.
juce::Component* makeRow (int height, const juce::String& id = {})
{
    auto* row = new juce::Component();
    row->setSize (100, height);
    row->setComponentID (id);
    return row;
}

struct Controller : public ::testing::Test
{
    Controller() { controller.setSize (300, 600); }
    // The constructor argument is the spacing between rows, which is the 10 that recurs in the
    // sums below.
    SxLayoutController controller { 10 };
};
} // namespace

TEST_F (Controller, EmptyFullWidthRowBecomesFortyFiveHighAndSpansTheController)
{
    // A height of 0 stands for a row without a size of its own; the controller substitutes 45.
    auto* row = makeRow (0);
    controller.setTopOffset (10);
    controller.addFullWidthRow (row, false);
    EXPECT_EQ (row->getBounds().getWidth(), 300);
    EXPECT_EQ (row->getHeight(), 45);

    // Top offset 10 plus 45. Spacing is counted between rows, so a single row adds none.
    EXPECT_EQ (controller.relayout(), 55);
    EXPECT_EQ (sx::getBoundsExpression (*row), "0, 10, left + parent.width, top + 45");
    EXPECT_EQ (row->getParentComponent(), &controller);
    // The row follows the new width without another relayout, because its right edge is an
    // expression on parent.width.
    controller.setSize (400, 600);
    EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, 10, 400, 45));
}

TEST_F (Controller, RowsStackWithSpacingTopOffsetsAndGaps)
{
    auto* a = makeRow (30);
    auto* b = makeRow (40);
    auto* hidden = makeRow (25);
    auto* c = makeRow (20);
    // Transparent but still visible, which the two height calculations treat differently.
    hidden->setAlpha (0.0f);
    controller.setTopOffset (5);
    for (auto* row : { a, b, hidden, c })
        controller.addRow (row, false);
    controller.setRowGapAfter (a, 3);
    controller.setRowTopOffset (b, 7);
    controller.setRowGapAfter (c, 50); // the last row's gap is not counted

    controller.computeHeight();
    // computeHeight includes the transparent row and gives 160. The relayout below leaves out its
    // 25 and one spacing of 10, and returns 125.
    EXPECT_EQ (controller.getContentHeight(), 5 + 30 + 3 + 10 + 7 + 40 + 10 + 25 + 10 + 20);

    EXPECT_EQ (controller.relayout(), 5 + 30 + 3 + 10 + 7 + 40 + 10 + 20);
    EXPECT_EQ (a->getBounds(), juce::Rectangle<int> (0, 5, 300, 30));
    // 5 + 30 + 3 + 10 + 7 = 55: the gap after the first row and the top offset of this one are
    // added to the normal spacing.
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 55, 300, 40));
    EXPECT_EQ (hidden->getY(), 105); // transparent: placed, but takes no space
    EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (0, 105, 300, 20));
}

TEST_F (Controller, MarkedRowKeepsItsOwnTermsAndOnlyItsTopChanges)
{
    auto* spacer = makeRow (57);
    auto* row = new juce::Component();
    sx::setBounds (*row, "5, 20, left + 100, top + 30");
    controller.addRow (spacer, false);
    controller.addRow (row, true);
    controller.relayout();

    // The spacer ends at 57 and the spacing is 10, so the row's own top of 20 is replaced by 67.
    // Left, width and height still come from its own terms.
    EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (5, 67, 100, 30));
    // The comparison is on the exact text. The double blanks belong to it, since each kept term
    // retains the blank that followed its comma.
    EXPECT_EQ (sx::getBoundsExpression (*row), "5, 67,  left + 100,  top + 30");

    // A marked row without an expression is laid out full-width like any other.
    auto* plain = makeRow (12);
    controller.addRow (plain, true);
    controller.relayout();
    // 67 + 30 + 10 = 107.
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (0, 107, 300, 12));
}

TEST_F (Controller, SideBySideRowsTakeTheTallestControl)
{
    auto *a = makeRow (30), *b = makeRow (40), *c = makeRow (50), *d = makeRow (20), *e = makeRow (35);
    controller.addThreeColumnRow (a, b, c, false);
    controller.addTwoColumnRow (d, e, false);
    auto* three = controller.getRows()[0];
    auto* two = controller.getRows()[1];

    EXPECT_EQ (three->getBounds().getWidth(), 253);
    // The row takes the tallest control, 50, although the outer controls inside it are given a
    // height of 34 whatever their own height was.
    EXPECT_EQ (three->getHeight(), 50);
    EXPECT_EQ (a->getBounds(), juce::Rectangle<int> (0, 10, 253 - 168 + 5, 34));
    EXPECT_EQ (c->getBounds().getY(), 10);
    EXPECT_EQ (c->getHeight(), 34);
    EXPECT_EQ (two->getHeight(), 35);
    EXPECT_EQ (d->getBounds(), juce::Rectangle<int> (0, 0, 122, 20)); // 121.5 rounded by the framework
    EXPECT_EQ (e->getBounds(), juce::Rectangle<int> (131, 0, 122, 35));

    controller.relayout();
    // With 10 between the columns, each gets (300 - 10) / 2 = 145, and the right one starts at 145
    // + 10 = 155. Each control keeps its own height.
    EXPECT_EQ (e->getBounds(), juce::Rectangle<int> (155, 0, 145, 35)); // columns follow the row's width
}

TEST_F (Controller, InsertionsLandWhereTheirRulesSay)
{
    auto *a = makeRow (1), *b = makeRow (1), *c = makeRow (1), *d = makeRow (1);
    auto *x = makeRow (1), *y = makeRow (1), *z = makeRow (1), *top = makeRow (1), *after = makeRow (1);
    auto* stranger = makeRow (1);
    for (auto* row : { a, b, c, d })
        controller.addRow (row, false);

    controller.insertRowBefore (x, c, false);      // c at 2: one row higher up
    controller.insertRowBefore (y, a, true);       // first row: directly before
    // The list is y, a, x, b, c, d at this point, so the new row lands between b and c.
    controller.insertRowAfter (after, b, false);
    controller.insertRowAfter (z, stranger, false); // unknown reference: appended
    controller.insertRowAtTop (top, false);

    const juce::Array<juce::Component*> expected { top, y, a, x, b, after, c, d, z };
    EXPECT_EQ (controller.getRows(), expected);
    EXPECT_TRUE (controller.isKeepingTerms (y));
    EXPECT_FALSE (controller.isKeepingTerms (x));

    controller.relayout(); // every row is now a child, deleted with the controller
    // The reference was never added as a row, so the controller does not own it.
    delete stranger;
}

TEST_F (Controller, RemovedRowForgetsItsValuesAndClearKeepsOnlyTheMarks)
{
    auto* row = makeRow (20);
    controller.addRow (row, true);
    controller.setRowTopOffset (row, 20);
    controller.setRowGapAfter (row, 4);
    // Removing a row drops its offset and its mark, whereas clearRows further down drops the
    // offset but leaves the mark.
    controller.removeRow (row);
    EXPECT_TRUE (controller.getRows().isEmpty());
    EXPECT_EQ (controller.getRowTopOffset (row), 0);
    EXPECT_FALSE (controller.isKeepingTerms (row));

    controller.addRow (row, true);
    controller.setRowTopOffset (row, 20);
    controller.clearRows();
    EXPECT_EQ (controller.getRowTopOffset (row), 0);
    EXPECT_TRUE (controller.isKeepingTerms (row));
    // No relayout has run, so the row never became a child and the test must delete it.
    delete row;
}

TEST_F (Controller, FindsRowsAndSlidersByPartOfTheirId)
{
    auto* label = makeRow (20, "brightnessLabel");
    auto* slider = new SxSlider ("brightness", nullptr);
    slider->setComponentID ("brightnessSlider");
    auto* other = makeRow (20, "contrastSlider");
    // The cast gives all entries of the braced list one type, which the loop needs. The order
    // matters too: the contrast row stands before the slider, so a search by partial ID meets it
    // first.
    for (auto* row : { label, other, (juce::Component*) slider })
        controller.addRow (row, false);

    EXPECT_EQ (controller.findRow ("Slider"), other);
    // The contrast row also matches this text but is not an SxSlider, so it is passed over. In the
    // same way, the search for "brightness" below skips the label.
    EXPECT_EQ (controller.findSlider ("Slider"), slider);
    EXPECT_EQ (controller.findRow ("slider"), nullptr); // case-sensitive
    EXPECT_EQ (controller.findSlider ("brightness"), slider);
    controller.relayout();
}

TEST_F (Controller, AnimatedRelayoutCountsSpacingAfterTheLastRowAndSkipsHiddenRows)
{
    auto *a = makeRow (30), *hidden = makeRow (40), *b = makeRow (20);
    for (auto* row : { a, hidden, b })
        controller.addRow (row, false);
    controller.setRowGapAfter (b, 6);
    // 30 + 10 + 40 + 10 + 20 = 110; the gap of 6 after the last row is not counted here.
    const int settled = controller.relayout();

    hidden->setVisible (false);
    controller.animateRows (0, false);
    EXPECT_FALSE (controller.isTimerRunning (SxLayoutController::animatedRelayoutTimer));
    EXPECT_EQ (controller.getAnimationDuration(), 0);
    // No timer was started, so the test calls the callback itself to run the second stage at once.
    controller.timerCallback (SxLayoutController::animatedRelayoutTimer); // as the delay ends

    // 110 loses the hidden row and its spacing, 50 in all, then gains the spacing and gap after
    // the last row, 16, which makes 76.
    EXPECT_EQ (controller.getContentHeight(), settled - 40 - 10 + 10 + 6);
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 40, 300, 20));
    EXPECT_EQ (hidden->getY(), 40); // left where it was

    controller.animateRows (300, true);
    EXPECT_TRUE (controller.isTimerRunning (SxLayoutController::animatedRelayoutTimer));
    EXPECT_EQ (controller.getTimerInterval (SxLayoutController::animatedRelayoutTimer), 50);
    // Moves the row away from its target, so that the animation has a distance to cover.
    b->setTopLeftPosition (0, 200);
    controller.timerCallback (SxLayoutController::animatedRelayoutTimer);
    EXPECT_TRUE (controller.getAnimator().isAnimating (b));
    // One task for each visible row; the hidden row gets none.
    EXPECT_EQ (controller.getAnimator().getNumTasks(), 2);
    EXPECT_EQ (controller.getAnimator().getTask (1)->getComponent(), b);
    EXPECT_EQ (controller.getAnimator().getTask (1)->getDestination(), juce::Rectangle<int> (0, 40, 300, 20));
    EXPECT_TRUE (controller.isTimerRunning (SxLayoutController::sequenceEndTimer));
}

TEST_F (Controller, NestedLayoutsCountTheirOwnContentHeight)
{
    auto* nested = new SxLayoutController (4);
    nested->addRow (makeRow (10), false);
    nested->addRow (makeRow (10), false);
    // A height of 1 is deliberately wrong: it shows that the parent uses the nested content
    // height, 10 + 4 + 10 = 24, and not the component's current height.
    nested->setSize (300, 1);
    controller.addRow (nested, false);
    controller.addRow (makeRow (5), false);
    controller.computeHeight();
    EXPECT_EQ (controller.getContentHeight(), 24 + 10 + 5);
    // Both relayouts serve ownership: each controller adopts its rows and deletes them later.
    nested->relayout();
    controller.relayout();
}
