#pragma once

#include "uikit/SegmentControllerCallback.h"
#include "uikit/SxComponent.h"
#include "uikit/SxScroller.h"
#include "uikit/SxSegmentButton.h"

/** A horizontal segmented control: a row of equally wide segments, exactly one selected, in a
    strip that scrolls sideways, with an arrow at each end that shows only while there is more of
    the row in that direction. A click on a segment reports its index to the callback. */
class SxScrollingSegmentController : public SxComponent,
                                     public juce::Button::Listener,
                                     public SxScrollerCallback
{
public:
    explicit SxScrollingSegmentController (bool centred);
    ~SxScrollingSegmentController() override;

    void addSegment (const juce::String& name);

    /** Creates the strip from the names and selects the first segment without reporting it.
        Building again starts from the names afresh. */
    virtual void build();

    /** Selects a segment without reporting it; an index outside the segments is ignored. */
    void setSelectedIndex (int index);

    /** Decides only whether clicks are taken: the pieces are neither dimmed nor disabled. */
    void setEnabled (bool shouldAcceptClicks) override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void scrollerMoved (SxScroller* scroller, const juce::Rectangle<int>& newVisibleArea) override;

    /** The width of every segment; set before building. */
    void setSegmentWidth (int width) noexcept { segmentWidth = width; }
    int getSegmentWidth() const noexcept { return segmentWidth; }

    /** Told of a segment the user clicked; not owned. */
    void setCallback (SegmentControllerCallback* newCallback) noexcept { callback = newCallback; }
    SegmentControllerCallback* getCallback() const noexcept { return callback; }

    /** The pieces of the built strip, left to right, and the selected one. */
    const juce::Array<SxSegmentButton*>& getSegmentButtons() const noexcept { return segmentButtons; }
    SxSegmentButton* getSelectedButton() const noexcept { return selectedButton; }

    /** Parts of the built strip (null before building): the container of everything, the
        scroller, its content and the two arrows. */
    juce::Component* getContainer() const noexcept { return container.getComponent(); }
    SxScroller* getScroller() const noexcept { return scroller; }
    juce::Component* getContent() const noexcept { return content; }
    juce::ImageButton* getLeftArrowButton() const noexcept { return leftArrowButton; }
    juce::ImageButton* getRightArrowButton() const noexcept { return rightArrowButton; }

private:
    void showArrowsForView();

    const bool centred;
    int segmentWidth = 50;
    juce::StringArray segmentNames;
    SegmentControllerCallback* callback = nullptr;
    // Everything below lives in the container, a child of the control, and goes with it.
    juce::Component::SafePointer<juce::Component> container;
    juce::Array<SxSegmentButton*> segmentButtons;
    SxSegmentButton* selectedButton = nullptr;
    SxScroller* scroller = nullptr;
    juce::Component* content = nullptr;
    juce::ImageButton* leftArrowButton = nullptr;
    juce::ImageButton* rightArrowButton = nullptr;
    bool acceptsClicks = true;

    bool arrowsInUse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScrollingSegmentController)
};
