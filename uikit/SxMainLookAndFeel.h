#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** The main component's look: refused clicks beep only while the main component allows it,
    tooltips are small dark boxes with bold white text, and popup-menu items have a fixed
    geometry of their own. Everything else draws as the V2 look does. */
class SxMainLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxMainLookAndFeel() = default;

    void playAlertSound() override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** The tooltip box: the laid-out text plus 4 pixels on every side. */
    static juce::Point<int> getTooltipSize (const juce::String& tipText);

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

protected:
    /** The system's alert sound; reached only when the main component allows a beep. */
    virtual void soundAlert();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainLookAndFeel)
};
