#pragma once

#include "uikit/SxImageButton.h"

/** The check box's inner button: its box is fitted inside the button at the left edge, so that
    the title beside it stays clear. */
class SxCheckboxImageButton : public SxImageButton
{
public:
    using SxImageButton::SxImageButton;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** The image fitted inside (w, h) with its proportions, left-aligned, centred vertically. */
    static juce::Rectangle<int> fitLeft (int w, int h, int imageWidth, int imageHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckboxImageButton)
};
