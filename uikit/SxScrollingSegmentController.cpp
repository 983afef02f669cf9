/*
 * Shows a row of equally wide segment buttons inside a horizontal scroller, with an arrow at
 * either end when the row is too wide. Names are collected first; build() then creates the whole
 * set of child components, so the control needs its names and its height before that call. A click
 * comes in through buttonClicked, which either scrolls the row or selects a segment and reports
 * it. Moves of the scroller come back through scrollerMoved and update the arrows.
 */
#include "uikit/SxScrollingSegmentController.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxImageComponent.h"

SxScrollingSegmentController::SxScrollingSegmentController (bool centre)
    : SxComponent (juce::String()), centred (centre)
{
}

SxScrollingSegmentController::~SxScrollingSegmentController()
{
    // The scroller reports its last moves while it goes; this control must not hear them half-destroyed.
    if (scroller != nullptr)
        scroller->setCallback (nullptr);

    delete container.getComponent();
}

void SxScrollingSegmentController::addSegment (const juce::String& name)
{
    // Only stores the name: a segment added after build() appears at the next build().
    segmentNames.add (name);
}

void SxScrollingSegmentController::setEnabled (bool shouldAcceptClicks)
{
    // Checked in buttonClicked alone. Segments can still be selected from code, and dragging still
    // scrolls the row.
    acceptsClicks = shouldAcceptClicks;
}

void SxScrollingSegmentController::build()
{
    // The segments, arrows and strip get this height as a plain number, so a later change of
    // height reaches them only through another build().
    const int h = getHeight();

    // A second build starts again: the pieces go with the old container.
    if (container != nullptr)
    {
        segmentButtons.clear();
        // setSelectedIndex deselects the old button before it selects a new one, so this must not
        // be left pointing at a deleted piece.
        selectedButton = nullptr;
        scroller = nullptr;
        content = nullptr;
        leftArrowButton = rightArrowButton = nullptr;
        delete container.getComponent();
    }

    container = new SxComponent ("segmentContainer");
    addAndMakeVisible (container);
    sx::setBounds (*container, "0, 0, left + parent.width, top + parent.height");

    scroller = new SxScroller ("SxScrollingSegementControllerScroller");
    scroller->setComponentID ("PresetScrollerComponent");
    container->addAndMakeVisible (scroller);
    scroller->setInterceptsMouseClicks (true, true);
    sx::setBounds (*scroller, "40, 0, left + parent.width-80, top + parent.height");
    scroller->setScrollBarsShown (false, true, false, false);
    // The horizontal bar is switched on but has no thickness, so it takes no height from the
    // segments.
    scroller->setScrollBarThickness (0);
    scroller->setHorizontal (true);
    scroller->setCallback (this);
    scroller->setAlwaysOnTop (true);

    content = new juce::Component ("segmentRow");
    // Passing true makes the viewport the owner of the row, which it deletes along with itself.
    scroller->setViewedComponent (content, true);
    // Sized by numbers: an expression naming the parent would pull the row back on every scroll.
    content->setBounds (0, 0, segmentWidth * segmentNames.size(), h);
    // Passing true includes nested children, so a drag that begins on a segment or its label still
    // scrolls the row.
    content->addMouseListener (scroller, true);
    content->setVisible (true);

    // Two 2-pixel edge lines under the strip: the strip covers the top one, and the bottom one
    // lies just below the control's edge.
    const struct { juce::Image art; juce::String bounds; } edges[] = {
        { SX_KIT_ART (segmentEdgeTop), "1, 0, left + parent.width - 2, top + 2" },
        { SX_KIT_ART (segmentEdgeBottom), "1, 0 + " + juce::String (h) + ", left + parent.width - 2, top + 2" },
    };

    for (const auto& edge : edges)
    {
        auto* line = new SxImageComponent ("edgeLine");
        line->setImage (edge.art, juce::RectanglePlacement::stretchToFit);
        container->addAndMakeVisible (line);
        sx::setBounds (*line, edge.bounds);
    }

    auto* background = new SxImageComponent (juce::String());
    background->setImage (SX_KIT_ART (segmentStrip), juce::RectanglePlacement::stretchToFit);
    container->addAndMakeVisible (background);
    sx::setBounds (*background, "1, 0, left + parent.width - 2, top + " + juce::String (h));

    auto makeArrow = [this, h] (const juce::String& name, const juce::Image& turquoise, const juce::Image& grey,
                                const juce::String& x)
    {
        auto* arrow = new SxImageButton (name);
        arrow->setImages (false, true, true, turquoise, 1.0f, juce::Colours::transparentBlack, grey, 1.0f,
                          juce::Colours::transparentBlack, grey, 1.0f, juce::Colours::transparentBlack, 0.0f);
        // Added hidden; the resized() call at the end of build() decides whether it shows.
        container->addChildComponent (arrow);
        sx::setBounds (*arrow, x + ", 0, left + 30, top + " + juce::String (h));
        arrow->addListener (this);
        return arrow;
    };

    leftArrowButton = makeArrow ("leftArrowButton", SX_KIT_ART (arrowLeft), SX_KIT_ART (arrowLeftGrey), "0");
    rightArrowButton = makeArrow ("rightArrowButton", SX_KIT_ART (arrowRight), SX_KIT_ART (arrowRightGrey),
                                  "parent.width-30");

    for (int i = 0; i < segmentNames.size(); ++i)
    {
        // The name is the segment's index, and buttonClicked turns it back into a number, so it
        // must not be replaced by the visible text.
        const auto name = juce::String (i);
        SxSegmentButton* piece = nullptr;

        // The first test wins for a single segment, which gets the left-end piece. Four segments
        // give left, centre, centre, right.
        if (i == 0)
            piece = new SxSegmentLeftButton (name);
        else if (i == segmentNames.size() - 1)
            piece = new SxSegmentRightButton (name);
        else
            piece = new SxSegmentCenterButton (name);

        piece->setOwner (this);
        content->addAndMakeVisible (piece);
        piece->setBounds (i * segmentWidth, 0, segmentWidth, h);
        piece->addListener (this);
        piece->toFront (false);
        segmentButtons.add (piece);

        auto* label = new juce::Label ("SxSegmentButtonsLabel", segmentNames[i]);
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        piece->addAndMakeVisible (label);
        label->setSize (segmentWidth - 5, 23);
        label->setCentrePosition (piece->getLocalBounds().getCentre());
        label->setJustificationType (juce::Justification::centred);
        // The label covers much of its button and would otherwise swallow the clicks meant for it.
        label->setInterceptsMouseClicks (false, false);
    }

    if (centred)
    {
        const double w = segmentWidth * segmentNames.size();
        sx::setBounds (*scroller, sx::format ("(parent.width / 2) - %f, 0, left + %f, top + parent.height", w * 0.5, w));
    }

    // Selecting here does not notify the callback, which is called from buttonClicked only.
    if (! segmentButtons.isEmpty())
        setSelectedIndex (0);

    // Lay out for the present width at once, not only at the next resize.
    resized();
}

void SxScrollingSegmentController::resized()
{
    // A resize can arrive before build(), when there is nothing to lay out yet.
    if (container == nullptr)
        return;

    container->setBounds (getLocalBounds());
    const int rowWidth = content->getWidth();
    const juce::String height (scroller->getHeight());

    // The 60 is the room for two arrows of 30. In a control 300 wide, a row of 200 is centred from
    // 50 to 250 without arrows, while one of 240 or more uses them. Set before the scroller is
    // moved below, because that move can call scrollerMoved, which reads the flag.
    arrowsInUse = rowWidth >= getWidth() - 60;

    if (! arrowsInUse)
    {
        leftArrowButton->setVisible (false);
        rightArrowButton->setVisible (false);
        sx::setBounds (*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String (rowWidth) + ", top + "
                                      + height);
        return;
    }

    sx::setBounds (*scroller, "30, 0, left + parent.width-60, top + " + height);
    showArrowsForView();
}

void SxScrollingSegmentController::showArrowsForView()
{
    // An arrow shows only while there is more row on its side. With a row of 600 in a view of 240,
    // the left one is hidden at 0 and the right one at 360, where 360 + 240 reaches the end.
    const int x = scroller->getViewPositionX();
    rightArrowButton->setVisible (x + scroller->getViewWidth() < content->getWidth());
    leftArrowButton->setVisible (x != 0);
}

void SxScrollingSegmentController::scrollerMoved (SxScroller*, const juce::Rectangle<int>&)
{
    // Scrolling (by dragging or by an arrow) can bring either end into view.
    if (arrowsInUse)
        showArrowsForView();
}

void SxScrollingSegmentController::setSelectedIndex (int index)
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends,
    // and any index when there are no segments.
    if ((unsigned) index >= (unsigned) segmentButtons.size())
        return;

    auto* piece = segmentButtons[index];

    // Choosing the selected segment again changes nothing and causes no repaint.
    if (piece == selectedButton)
        return;

    if (selectedButton != nullptr)
    {
        selectedButton->setSelected (false);
        selectedButton->repaint();
    }

    piece->setSelected (true);
    piece->repaint();
    selectedButton = piece;
}

void SxScrollingSegmentController::buttonClicked (juce::Button* button)
{
    if (! acceptsClicks)
        return;

    // The arrows scroll the row by one segment; they are not segments and report nothing.
    if (button == leftArrowButton || button == rightArrowButton)
    {
        const int step = button == leftArrowButton ? -segmentWidth : segmentWidth;
        // The largest position that still fills the view, or 0 when the row is narrower than the
        // view. Row 600 and view 240 give 360, so a step that would pass 360 stops there.
        const int limit = juce::jmax (0, content->getWidth() - scroller->getViewWidth());
        const int target = juce::jlimit (0, limit, scroller->getViewPositionX() + step);
        // Moving the view leads to scrollerMoved, which updates the arrows, so nothing more is
        // needed here.
        scroller->setViewPosition (target, scroller->getViewPositionY());
        return;
    }

    const int index = button->getName().getIntValue();

    if ((unsigned) index < (unsigned) segmentButtons.size())
        setSelectedIndex (index);

    // Runs after the selection has changed, so the receiver sees the new state. Clicking the
    // segment that is already selected is reported too.
    if (callback != nullptr)
        callback->segmentChanged (index, this);
}
