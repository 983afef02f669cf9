#pragma once

#include "uikit/SxTool.h"

/** The top bar's hand tool: a one-pointer drag moves the picture, a two-finger pinch zooms
    and moves it, a double click switches between the fitted view and twice the fit about the
    clicked point, and a pinch that ends below the fit snaps back to it.
*/
class SxPanTool : public SxTool
{
public:
    SxPanTool (const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);

    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    /** A pinch reported as one gesture: zooms by the factor like a two-finger pinch whose
        midpoint stays where it is. */
    void mouseMagnify (const juce::MouseEvent& event, float scaleFactor) override;

    /** The scale a pinch asks for, held to the pinch's range 0.125 to 3. */
    static float pinchScale (float scale, float ratio) noexcept;

    /** Pixels a one-pointer drag must pass before the picture follows it. */
    static constexpr int panThreshold = 8;

    /** The scale below which a double click zooms in and a finished pinch fits the picture. */
    static float fitFactor (float viewWidth, float viewHeight, float pictureWidth, float pictureHeight) noexcept;

private:
    bool onePointerPanning = true;
    int lastX = 0, lastY = 0;
    bool panning = false;
    float pinchDistance = 0.0f;

    bool gestureUnderWay() const noexcept { return lastX != 0 && lastY != 0; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanTool)
};
