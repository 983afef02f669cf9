#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** A tab of the tab row; the row hands its images to the framework button. */
class SxTabSegmentButton : public juce::ImageButton
{
public:
    explicit SxTabSegmentButton (const juce::String& name) : juce::ImageButton (name) {}

    /** The pictures the row gives the framework button: at rest, pressed, and while selected. */
    void setTabImages (const juce::Image& normal, const juce::Image& pressed, const juce::Image& selected)
    {
        normalImage = normal;
        pressedImage = pressed;
        selectedImage = selected;
    }

    const juce::Image& getTabNormalImage() const noexcept { return normalImage; }
    const juce::Image& getTabPressedImage() const noexcept { return pressedImage; }
    const juce::Image& getTabSelectedImage() const noexcept { return selectedImage; }

    /** The text of the bubble shown when the tab is clicked. */
    void setMessage (const juce::String& text) { message = text; }
    const juce::String& getMessage() const noexcept { return message; }

private:
    juce::Image normalImage, pressedImage, selectedImage;
    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabSegmentButton)
};
