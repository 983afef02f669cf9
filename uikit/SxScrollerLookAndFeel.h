/*
 * Restyles JUCE scroll bars through five overrides, two that draw and three that give sizes. The
 * class keeps no state between calls, so one object can serve several bars. It must be detached
 * from a component before it is destroyed, as SxScroller does in its destructor.
 */
#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** Thin rounded scroll-bar thumbs on a plain background, with invisible buttons. */
class SxScrollerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxScrollerLookAndFeel() = default;

    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScrollerLookAndFeel)
};
