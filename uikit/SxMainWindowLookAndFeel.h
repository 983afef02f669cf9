#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's own look: dark call-out bubbles, popup menus and menu bar. (The main
    component and its children use SxMainLookAndFeel.) */
class SxMainWindowLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxMainWindowLookAndFeel() = default;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    /** A key as desktop menus write it: the framework's "ctrl + shift + S" reads "Ctrl+Shift+S",
        "tab" reads "Tab". */
    static juce::String shortcutText (const juce::String& keyDescription);

    /** The arrow base of a bubble with this body: min(15, a fifth of the body's width and height). */
    static float bubbleArrowBase (const juce::Rectangle<float>& body) noexcept;

    static inline const juce::Colour whitesmoke { 245, 245, 245 };
    static inline const juce::Colour popupBackground { 64, 64, 64 };
    static inline const juce::Colour highlightedItem { 94, 94, 94 };
    static inline const juce::Colour menuBarBackground { 40, 40, 40 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainWindowLookAndFeel)
};
