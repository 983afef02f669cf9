/*
 * Drives a segmented button row with injected mouse events, direct handler calls and silent
 * selection, then reads back its pieces, scroller, arrows and edge lines. A row is set up in a
 * fixed order: optional width and callback, bounds, segments, then build(), after which the pieces
 * can be inspected. The recorder stores reported indices, which separates a silent change of
 * selection from a reported click. Expected positions are pixel sums based on segments 50 pixels
 * wide by default, or 100 where a test sets that width.
 */
#include "ControlsTestHost.h"
#include "uikit/SxScrollingSegmentController.h"

#include <gtest/gtest.h>

namespace
{
// Keeps repeated indices as separate entries, so a second click on the same segment can be
// counted. The controller pointer is not owned and serves for comparison.
struct SegmentRecorder : SegmentControllerCallback
{
    void segmentChanged (int index, SxScrollingSegmentController* controller) override
    {
        indices.push_back (index);
        lastController = controller;
    }

    std::vector<int> indices;
    SxScrollingSegmentController* lastController = nullptr;
};

/** A control as the crop panel makes it: two 100-pixel segments, centred, clicks enabled. */
SxScrollingSegmentController* addCropChoices (juce::Component& parent, int width, SegmentControllerCallback* callback)
{
    // JUCE parents do not delete their children, so the caller owns the returned control and must
    // delete it.
    auto* control = new SxScrollingSegmentController (true);
    control->setSegmentWidth (100);
    control->setCallback (callback);
    parent.addAndMakeVisible (control);
    control->setBounds (0, 100, width, 27);
    control->addSegment ("Custom");
    control->addSegment ("Square");
    control->build();
    control->setEnabled (true);
    return control;
}
} // namespace

TEST (SegmentedControl, PieceKindsFollowTheirPlaceInTheRow)
{
    using Kind = SxSegmentButton::Kind;
    // A lone segment counts as left. From two segments on, the last is right and those between the
    // ends are centre.
    const std::vector<std::vector<Kind>> rows = { { Kind::left }, { Kind::left, Kind::right },
                                                  { Kind::left, Kind::centre, Kind::right },
                                                  { Kind::left, Kind::centre, Kind::centre, Kind::right } };

    for (const auto& kinds : rows)
    {
        SxScrollingSegmentController control (false);
        control.setSize (300, 27);

        for (size_t i = 0; i < kinds.size(); ++i)
            control.addSegment ("S" + juce::String ((int) i));

        control.build();
        ASSERT_EQ ((size_t) control.getSegmentButtons().size(), kinds.size());

        for (size_t i = 0; i < kinds.size(); ++i)
        {
            auto* piece = control.getSegmentButtons()[(int) i];
            EXPECT_EQ (piece->getKind(), kinds[i]) << kinds.size() << " pieces, piece " << i;
            EXPECT_EQ (piece->getName(), juce::String ((int) i));
            // Piece i starts at i * 50, so the third piece covers x 100 to 150. Its name is the
            // index as text, not the caption "S2".
            EXPECT_EQ (piece->getBounds(), juce::Rectangle<int> ((int) i * 50, 0, 50, 27));
            EXPECT_EQ (piece->getChildComponent (0)->getName(), "SxSegmentButtonsLabel");
            // Nothing here selects a segment: the first one is selected by the time build()
            // returns.
            EXPECT_EQ (piece->isSelected(), i == 0);
        }
    }
}

TEST (SegmentedControl, ArtSizeFollowsHeightAndDimmingFollowsTheOwner)
{
    SxScrollingSegmentController control (false);
    control.setSize (300, 27);
    control.addSegment ("A");
    control.addSegment ("B");
    control.build();
    auto* left = control.getSegmentButtons()[0];
    auto* right = control.getSegmentButtons()[1];

    // At height 27 the art is 54 pixels high, twice the control. One pixel less gives 44, not 52,
    // so the art size is not simply the height doubled.
    EXPECT_EQ (left->currentSlices (false).left.getHeight(), 54);
    left->setSize (50, 26);
    EXPECT_EQ (left->currentSlices (false).left.getHeight(), 44);
    EXPECT_FALSE (right->currentSlices (false).middle == right->currentSlices (true).middle); // down fills
    EXPECT_TRUE (left->currentSlices (false).middle == left->currentSlices (true).middle); // selected: filled
    // The left piece is already 26 high, so the right one is brought to the same height before
    // their middles are compared.
    right->setSize (50, 26);
    EXPECT_TRUE (left->currentSlices (false).middle == right->currentSlices (true).middle); // the shared band

    EXPECT_EQ (left->currentOpacity(), 1.0f);
    juce::Component parent;
    parent.addChildComponent (control);
    parent.setEnabled (false); // an ancestor's enablement counts
    EXPECT_EQ (left->currentOpacity(), 0.4f);
    EXPECT_EQ (right->currentOpacity(), 0.4f);
    control.setSelectedIndex (1);
    EXPECT_EQ (right->currentOpacity(), 1.0f); // a selected right piece stays bright
    // The exception does not extend to the left piece: selected again under the same disabled
    // parent, it drops to 0.4.
    control.setSelectedIndex (0);
    EXPECT_EQ (left->currentOpacity(), 0.4f);
    // The parent was declared after the control and is destroyed first, so the control is detached
    // by hand before that happens.
    parent.removeChildComponent (&control);
}

TEST (SegmentedControl, ClicksSelectAndReportEvenTheSelectedSegmentButNotWhileDisabled)
{
    ControlsTestHost host (800, 500);
    SegmentRecorder recorder;
    auto* control = addCropChoices (host, 400, &recorder);
    // Looks the piece up at the time of the call and maps its centre into host coordinates, which
    // the mouse helpers take.
    auto centreOf = [&] (int i) { return host.getLocalPoint (control->getSegmentButtons()[i], control->getSegmentButtons()[i]->getLocalBounds().getCentre()); };

    host.move (centreOf (1));
    host.press (centreOf (1));
    host.release (centreOf (1));
    EXPECT_EQ (control->getSelectedButton(), control->getSegmentButtons()[1]);
    host.press (centreOf (1));
    host.release (centreOf (1));
    EXPECT_EQ (recorder.indices, std::vector<int> ({ 1, 1 }));
    EXPECT_EQ (recorder.lastController, control);

    control->setSelectedIndex (0); // silent
    // With two segments, -1 and 2 are both out of range and leave the selection at 0. The
    // recorder's final count of two shows that none of these three calls was reported.
    control->setSelectedIndex (-1);
    control->setSelectedIndex (2);
    EXPECT_EQ (control->getSelectedButton(), control->getSegmentButtons()[0]);
    EXPECT_FALSE (control->getSegmentButtons()[1]->isSelected());

    control->setEnabled (false);
    EXPECT_TRUE (control->isEnabled()); // only clicks are refused
    // Segment 1 is the unselected one, so an accepted click would show twice: as a new selection
    // and as a third index.
    host.press (centreOf (1));
    host.release (centreOf (1));
    EXPECT_EQ (control->getSelectedButton(), control->getSegmentButtons()[0]);
    EXPECT_EQ (recorder.indices.size(), 2u);
    delete control;
}

TEST (SegmentedControl, WideControlsCentreTheRowAndNarrowOnesScrollWithArrows)
{
    ControlsTestHost host (800, 500);
    SegmentRecorder recorder;

    // Both widths leave room for the 200-pixel row with at least 30 pixels on either side: 400 / 2
    // - 100 is 100, and 261 / 2 - 100 is 130 - 100 = 30.
    for (int width : { 400, 261 })
    {
        auto* control = addCropChoices (host, width, &recorder);
        EXPECT_FALSE (control->getLeftArrowButton()->isVisible()) << width;
        EXPECT_FALSE (control->getRightArrowButton()->isVisible()) << width;
        EXPECT_EQ (control->getScroller()->getBounds(), juce::Rectangle<int> (width / 2 - 100, 0, 200, 27)) << width;
        delete control;
    }

    auto* control = addCropChoices (host, 240, &recorder);
    // At 240 the row no longer fits. The scroller keeps 30 pixels free at both ends and is 240 -
    // 60 = 180 wide, so 20 pixels of the row are hidden.
    EXPECT_EQ (control->getScroller()->getBounds(), juce::Rectangle<int> (30, 0, 180, 27));
    EXPECT_FALSE (control->getLeftArrowButton()->isVisible());
    EXPECT_TRUE (control->getRightArrowButton()->isVisible());

    // The handler is called directly, without the mouse. One step uses up the 20 hidden pixels, so
    // the view is at its end and the arrows swap.
    control->buttonClicked (control->getRightArrowButton());
    EXPECT_EQ (control->getScroller()->getViewPositionX(), 20);
    EXPECT_TRUE (control->getLeftArrowButton()->isVisible());
    EXPECT_FALSE (control->getRightArrowButton()->isVisible());
    control->buttonClicked (control->getLeftArrowButton());
    EXPECT_EQ (control->getScroller()->getViewPositionX(), 0);
    EXPECT_TRUE (recorder.indices.empty()); // arrows scroll; they never select or report
    EXPECT_EQ (control->getSelectedButton(), control->getSegmentButtons()[0]);

    control->setSize (260, 27);
    // 260 - 60 gives 200, exactly the row's width, so there is nothing left to scroll.
    EXPECT_EQ (control->getScroller()->getBounds(), juce::Rectangle<int> (30, 0, 200, 27));
    EXPECT_FALSE (control->getRightArrowButton()->isVisible()); // the whole row is in view
    delete control;
}

TEST (SegmentedControl, EdgeLinesLieUnderTheStripAndBelowTheControl)
{
    ControlsTestHost host (800, 500);
    SegmentRecorder recorder;
    // Declared after the host, so the control is destroyed before the component it was added to.
    std::unique_ptr<SxScrollingSegmentController> control (addCropChoices (host, 400, &recorder));
    auto& container = *control->getContainer();

    std::vector<juce::Component*> lines;
    // If no strip is found this stays -1, and the order check below fails instead of passing by
    // accident.
    int stripIndex = -1;

    // JUCE paints children in index order, so a higher index lies on top. Comparing indices is
    // therefore enough to tell what covers what.
    for (int i = 0; i < container.getNumChildComponents(); ++i)
    {
        auto* child = container.getChildComponent (i);

        if (child->getName() == "edgeLine")
            lines.push_back (child);
        else if (child->getName().isEmpty() && dynamic_cast<juce::ImageComponent*> (child) != nullptr)
            stripIndex = i;
    }

    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0]->getBounds(), juce::Rectangle<int> (1, 0, 398, 2));
    // The second line starts at y 27, the control's height, and so lies just below it. Both are
    // 400 - 2 = 398 wide, leaving one pixel at either end.
    EXPECT_EQ (lines[1]->getBounds(), juce::Rectangle<int> (1, 27, 398, 2));
    EXPECT_LT (container.getIndexOfChildComponent (lines[1]), stripIndex) << "the strip is drawn over them";

    const auto top = dynamic_cast<juce::ImageComponent*> (lines[0])->getImage();
    const auto bottom = dynamic_cast<juce::ImageComponent*> (lines[1])->getImage();
    // Width and height are checked as one number: 224 * 1000 + 4.
    EXPECT_EQ (top.getWidth() * 1000 + top.getHeight(), 224004);
    EXPECT_EQ (top.getPixelAt (100, 1), juce::Colour (30, 30, 30));
    EXPECT_EQ (bottom.getPixelAt (100, 1), juce::Colour (21, 21, 21));
}
