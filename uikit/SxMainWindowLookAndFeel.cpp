/*
 * Paints the main window's call-out bubbles, popup menus and menu bar in flat dark greys with
 * near-white text. The framework calls each draw method by itself and nothing is kept between
 * calls, so the order of calls does not matter. Colours come from the class constants, apart from
 * a few looked up by the framework's colour ids or written in place. A popup row takes its icon
 * column, text start, arrow position and largest font from the row's height, so these parts must
 * change together.
 */
#include "uikit/SxMainWindowLookAndFeel.h"

float SxMainWindowLookAndFeel::bubbleArrowBase (const juce::Rectangle<float>& body) noexcept
{
    // A fifth of the shorter side keeps the arrow in proportion to a small bubble: a 200 by 40
    // body gives min (15, 40, 8) = 8. Once both sides reach 75 the base stays at 15.
    return juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);
}

void SxMainWindowLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                          const juce::Rectangle<float>& body)
{
    // Moves each edge in by half a pixel, so a body from 10 to 110 gives a path from 10.5 to
    // 109.5. The jmax stops a body thinner than one pixel from getting a negative size.
    const juce::Rectangle<float> inner (body.getX() + 0.5f, body.getY() + 0.5f, juce::jmax (0.0f, body.getWidth() - 1.0f),
                                        juce::jmax (0.0f, body.getHeight() - 1.0f));
    // addBubble draws an arrow only to a tip inside this outer area. The one-pixel square keeps
    // the tip strictly inside even on the right and bottom edges, which a Rectangle does not count
    // as its own.
    const auto outer = inner.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f));

    juce::Path bubble;
    bubble.addBubble (inner, outer, tip, 5.0f, bubbleArrowBase (inner));

    g.setColour (juce::Colour::greyLevel (0.23f));
    g.fillPath (bubble);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.strokePath (bubble, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SxMainWindowLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (popupBackground);
}

void SxMainWindowLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                 const juce::String& text, const juce::String& shortcutKeyText,
                                                 const juce::Drawable* icon, const juce::Colour*)
{
    const float width = (float) area.getWidth();
    const float height = (float) area.getHeight();

    // A dark line with a light one directly below reads as an engraved groove. A separator carries
    // nothing else, hence the early return.
    if (isSeparator)
    {
        const float y = height / 2.0f;
        g.setColour (juce::Colour (0x33000000));
        g.drawLine (5.5f, y, width - 5.5f, y);
        g.setColour (juce::Colour (0x66ffffff));
        g.drawLine (5.5f, y + 1.0f, width - 5.5f, y + 1.0f);
        return;
    }

    if (isHighlighted)
    {
        g.setColour (highlightedItem);
        g.fillRect (area);
    }

    g.setColour (isActive ? whitesmoke : whitesmoke.withMultipliedAlpha (0.3f));
    // setOpacity replaces the colour's alpha instead of multiplying it, so a disabled row is drawn
    // at 0.3 and not at 0.09.
    g.setOpacity (isActive ? 1.0f : 0.3f);

    // The font may fill at most 1/1.3 of the row: a 26-pixel row caps it at 20, and a smaller menu
    // font is left alone.
    auto font = getPopupMenuFont();
    if (font.getHeight() > height / 1.3f)
        font.setHeight (height / 1.3f);
    g.setFont (font);

    // In a 200 by 22 row the reduced area is 198 by 20, the column becomes min (25, 198) = 25
    // wide, and the last inset leaves 19 by 14 at (4, 4). That ends at 23, clear of the text,
    // which starts at 27.
    const auto iconArea = area.reduced (1).toFloat().withWidth (juce::jmin (1.25f * (height - 2.0f), width - 2.0f)).reduced (3.0f);
    // An icon takes the tick's place, so a ticked item with an icon shows no tick.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          isActive ? 1.0f : 0.3f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        const float h = font.getAscent() * 0.6f;
        const float x = width - height * 0.6f;
        juce::Path arrow;
        arrow.addTriangle (x, (height - h) / 2.0f, x + h * 0.6f, height / 2.0f, x, (height + h) / 2.0f);
        g.fillPath (arrow);
    }

    // Leaves the icon column free whether or not it is used, so the texts of equally high rows
    // line up.
    const int textLeft = (int) (1.25f * height);
    g.drawFittedText (text, textLeft, 0, (int) (width - 1.25f * height - 4.0f), (int) height,
                      juce::Justification::centredLeft, 1, 0.7f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font.withHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutText (shortcutKeyText), textLeft, 0, (int) (width - 1.25f * height - 8.0f), (int) height,
                    juce::Justification::centredRight, true);
    }
}

juce::String SxMainWindowLookAndFeel::shortcutText (const juce::String& keyDescription)
{
    juce::StringArray parts;
    auto rest = keyDescription;
    // The search starts at index 1, so a part has at least one character and each pass shortens
    // the rest. "ctrl + +" splits into "ctrl" and "+", which gives "Ctrl++".
    while (rest.isNotEmpty())
    {
        // " + " joins the parts; a "+" key on its own is a part too.
        const int join = rest.indexOf (1, " + ");
        parts.add (join < 0 ? rest : rest.substring (0, join));
        rest = join < 0 ? juce::String() : rest.substring (join + 3);
    }
    for (auto& part : parts)
        if (part.length() > 1)
            part = part.substring (0, 1).toUpperCase() + part.substring (1);
    return parts.joinIntoString ("+");
}

void SxMainWindowLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const float w = (float) width, h = (float) height;
    // Solid from the outer edge to the middle, then fading out towards the menu's items, so the
    // rows seem to slide under the arrow.
    g.setGradientFill (juce::ColourGradient (background, 0.0f, h * 0.5f, background.withAlpha (0.0f), 0.0f,
                                             isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    // With a height of 20 the up arrow has its base at 12 and its tip at 6; the down arrow swaps
    // the two.
    const float halfWidth = h * 0.3f;
    const float baseY = isScrollUpArrow ? h * 0.6f : h * 0.3f;
    const float tipY = isScrollUpArrow ? h * 0.3f : h * 0.6f;
    juce::Path arrow;
    arrow.addTriangle (w * 0.5f - halfWidth, baseY, w * 0.5f + halfWidth, baseY, w * 0.5f, tipY);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.5f));
    g.fillPath (arrow);
}

void SxMainWindowLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (menuBarBackground);
}

void SxMainWindowLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                               const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                               bool, juce::MenuBarComponent& menuBar)
{
    if (! menuBar.isEnabled())
    {
        g.setColour (menuBar.findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        // The same grey as the popup background, so an open title joins up with its menu.
        g.fillAll (popupBackground);
        g.setColour (whitesmoke);
    }
    else
    {
        g.setColour (whitesmoke);
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}
