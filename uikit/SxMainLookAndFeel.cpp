/*
 * Draws tooltips and popup-menu items and decides whether a refused click makes a sound. Tooltip
 * sizing and tooltip drawing go through the same text layout, so the box fits the text it was
 * measured for. Menu items take their proportions from the item height, and one colour, chosen
 * early, carries through the text, tick, shortcut and submenu arrow.
 */
#include "uikit/SxMainLookAndFeel.h"

#include "uikit/SxAppContext.h"

#include <algorithm>

namespace
{
// Lines wrap at 300 pixels. The colour has no effect on the measured size, which is why the size
// can be taken with black and the text drawn in white.
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::left);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayout (s, 300.0f);
    return layout;
}
} // namespace

void SxMainLookAndFeel::playAlertSound()
{
    auto* app = SxAppContext::getInstance();

    // Without an app context there is no setting to ask, so the click stays silent.
    if (app != nullptr && app->getBeepOnRefusedClick())
        soundAlert();
}

void SxMainLookAndFeel::soundAlert()
{
    // The class name in the call is needed: a plain playAlertSound() would reach the override
    // above, which calls back here without end.
    juce::LookAndFeel_V2::playAlertSound();
}

juce::Point<int> SxMainLookAndFeel::getTooltipSize (const juce::String& tipText)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // The casts drop fractions, so a layout of 120.7 by 15.2 gives a box of 128 by 23.
    return { (int) (layout.getWidth() + 8.0f), (int) (layout.getHeight() + 8.0f) };
}

juce::Rectangle<int> SxMainLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // Placed beside the pointer as the V2 look places its own, away from the nearer edges.
    const auto size = getTooltipSize (tipText);
    const int w = size.x, h = size.y;
    // In an area 1000 by 800 at the origin, a 128 by 23 tip for a pointer at (900, 100) goes to x
    // 760, left of the pointer, and y 106, below it. A pointer exactly on the centre line counts
    // as the left or upper half. The last step pushes the box back inside the area.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void SxMainLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setOpacity (1.0f);
    g.fillAll (juce::Colour (66, 66, 66));
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height, 1);
    layoutTooltipText (text, juce::Colours::white)
        .draw (g, juce::Rectangle<float> (4.0f, 3.0f, (float) width, (float) height));
}

void SxMainLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    const int w = area.getWidth(), h = area.getHeight();
    const float halfH = (float) h * 0.5f;

    // A separator is a dark line with a light one a pixel below it, which reads as a groove. It
    // returns before the text and icon steps.
    if (isSeparator)
    {
        g.setColour (juce::Colour (0x33000000));
        g.drawLine (5.5f, halfH, (float) w - 5.5f, halfH);
        g.setColour (juce::Colour (0x66ffffff));
        g.drawLine (5.5f, halfH + 1.0f, (float) w - 5.5f, halfH + 1.0f);
        return;
    }

    const auto textColour = textColourToUse != nullptr ? *textColourToUse
                                                       : findColour (juce::PopupMenu::textColourId);

    // The highlight colour wins over a colour passed in for the item.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (1, 1, w - 2, h - 2);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour);
    }

    // This must follow the colour choice, because setColour would replace the reduced opacity. The
    // highlight bar is already filled and stays at full strength.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();

    // The font is limited to the item height divided by 1.3, about 15.4 for an item 20 high.
    if (font.getHeight() > (float) h / 1.3f)
        font.setHeight ((float) h / 1.3f);

    g.setFont (font);
    const int leftBorder = (h * 5) / 4;

    if (icon != nullptr)
    {
        // For an item 200 by 20 the icon box is 16 by 12. The limits at 0 keep very small items
        // from giving a negative size.
        const int iw = std::max (0, std::min (std::max (0, w - 2), (std::max (0, h - 2) * 5) / 4) - 6);
        const int ih = h - 2 <= 6 ? 0 : h - 8;
        icon->drawWithin (g, juce::Rectangle<float> ((float) area.getX() + 4.0f, (float) area.getY() + 4.0f,
                                                     (float) iw, (float) ih),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        const float a = font.getAscent();
        // The tick is as tall as the font's ascent, centred on the item, and ends before the text:
        // at height 20 it fits between 2 and 23, and the text starts at 25.
        g.fillPath (tick, tick.getTransformToScaleToFit (2.0f, halfH - a * 0.5f, (float) (leftBorder - 4), a, true));
    }

    // Long text is squeezed to 70 percent of its width before it is cut short.
    g.drawFittedText (text, leftBorder, 0, w - leftBorder - 4, h, juce::Justification::centredLeft, 1, 0.7f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // The shortcut shares the text's band but is set against its right end, 8 pixels from the
        // item's edge.
        g.drawText (shortcutKeyText, leftBorder, 0, w - leftBorder - 8, h, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the full menu font, not the one limited above. At 200 by 20 its
        // base stands at x 188.
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        const float x = (float) w - (float) h * 0.6f;
        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }
}
