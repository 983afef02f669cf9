#pragma once

#include "layers/SpotlightEllipse.h"
#include "uikit/SxTool.h"

class SxEllipseToolCallback;

/** Places, moves, turns and resizes the current effect's spotlights on the picture. A press
    grabs a handle or the centre of the selected spotlight, or selects the spotlight under it;
    a drag edits the spotlight in the list and redraws only the outlines; the release reports
    a changed spotlight once, and the effect renders then.
*/
class SxEllipseTool : public SxTool
{
public:
    SxEllipseTool (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                   const juce::Image& down);

    enum DragMode
    {
        topHandle = 0,
        rightHandle = 1,
        bottomHandle = 2,
        leftHandle = 3,
        moveCentre = 5,
        nothing = 10,
        selectionChanged = 12
    };

    /** Appends the spotlight as the only selected one; nothing at the maximum count. */
    void addEllipse (const SpotlightEllipse& spotlight);

    /** Removes the selected spotlights and selects the first remaining one; a single spotlight
        goes only when forced. */
    void removeSelectedEllipses (bool force);

    void setSelected (bool shouldBeSelected) override;
    void paintOverlay (juce::Graphics& g, const PixelRegion& pictureRectangle) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    bool areOutlinesHidden() const noexcept { return outlinesHidden; }
    int getDragMode() const noexcept { return dragMode; }

    /** The effect whose spotlights the tool edits; not owned. */
    void setCallback (SxEllipseToolCallback* newCallback) noexcept { callback = newCallback; }
    void setMaximumCount (int newMaximum) noexcept { maximumCount = newMaximum; }

    /** View pixels within which a press grabs a handle or the centre. */
    static constexpr float grabDistance = 30.0f;

    /** Image pixels a dragged handle must be from the centre before the radius follows it. */
    static constexpr float minimumRadius = 20.0f;

private:
    SpotlightEllipse* editedSpotlight();
    void resizeAndTurn (SpotlightEllipse& e, const juce::MouseEvent& event);

    SxEllipseToolCallback* callback = nullptr;
    int maximumCount = 4;
    bool outlinesHidden = false;
    SpotlightEllipse dragCopy;
    int dragMode = nothing;
    bool twoFingerGesture = false;
    bool pressing = false;
    bool pointerMoved = false;
    DocumentPoint centreOffset = DocumentPoint::of (0.0f, 0.0f);
    DocumentPoint pressPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxEllipseTool)
};
