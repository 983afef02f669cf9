#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** A tab of the tab row; the row hands its images to the framework button. */
class SxTabSegmentButton : public juce::ImageButton
{
public:
    explicit SxTabSegmentButton (const juce::String& name) : juce::ImageButton (name) {}

    juce::Image normalImage, pressedImage, selectedImage;

    /** The text of the bubble shown when the tab is clicked. */
    juce::String message;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabSegmentButton)
};
