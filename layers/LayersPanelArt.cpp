/*
 * Paints the panel's pictures with vector drawing and keeps each one in a static slot. An accessor
 * picks the slot for the requested state and passes it to a shared helper, which runs the matching
 * draw function on the first request and returns the stored image afterwards. Callers get
 * references to those slots, so a changed drawing shows only in a picture that has not been
 * requested yet.
 */
#include "layers/LayersPanelArt.h"

#include <array>

namespace layerspanelart
{
namespace
{
// Pressed and selected states take their shades from this one colour.
const juce::Colour turquoise (142, 210, 219);

juce::Image blank (int width, int height)
{
    // The last argument clears the pixels to transparent, so whatever lies behind shows around
    // round shapes.
    return juce::Image (juce::Image::ARGB, width, height, true);
}

/** A round button face with a white symbol: plus, minus or two stacked sheets. */
juce::Image drawButton (Button which, bool pressed)
{
    auto image = blank (70, 88);
    juce::Graphics g (image);
    // The 54-pixel face is centred in the picture: 8 + 54 + 8 is 70 and 17 + 54 + 17 is 88, which
    // puts the symbol's centre at (35, 44).
    const auto face = juce::Rectangle<float> (8.0f, 17.0f, 54.0f, 54.0f);
    g.setColour (pressed ? turquoise.darker (0.3f) : juce::Colour (88, 88, 88));
    g.fillEllipse (face);
    g.setColour (pressed ? turquoise : juce::Colour (120, 120, 120));
    // The outline is centred on its path, so reducing by half its thickness keeps it inside the
    // face.
    g.drawEllipse (face.reduced (1.0f), 2.0f);

    g.setColour (juce::Colours::white);
    const auto c = face.getCentre();
    switch (which)
    {
        case Button::addLayer:
        case Button::addSubLayer:
            g.fillRect (c.x - 14.0f, c.y - 2.5f, 28.0f, 5.0f);
            g.fillRect (c.x - 2.5f, c.y - 14.0f, 5.0f, 28.0f);
            // The ring is 36 pixels wide, a radius of 18, and so clears the plus, whose arms reach
            // 14 from the centre.
            if (which == Button::addSubLayer)
                g.drawEllipse (face.reduced (9.0f), 2.0f);
            break;
        case Button::removeLayer:
            g.fillRect (c.x - 14.0f, c.y - 2.5f, 28.0f, 5.0f);
            break;
        case Button::duplicateLayer:
            // Two 18-pixel squares, 8 apart on both axes, span 13 pixels either side of the
            // centre. The filled one is drawn second so that it hides the corner of the outlined
            // one.
            g.drawRect (juce::Rectangle<float> (c.x - 13.0f, c.y - 13.0f, 18.0f, 18.0f), 3.0f);
            g.fillRect (juce::Rectangle<float> (c.x - 5.0f, c.y - 5.0f, 18.0f, 18.0f));
            break;
    }
    return image;
}

juce::Image drawRowBackground (bool selected)
{
    auto image = blank (512, 82);
    juce::Graphics g (image);
    // Both gradient points have x 0, so the colour changes from top to bottom only, over the full
    // height of 82.
    if (selected)
        g.setGradientFill (juce::ColourGradient (turquoise.darker (0.45f), 0.0f, 0.0f, turquoise.darker (0.75f), 0.0f, 82.0f, false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (96, 96, 96), 0.0f, 0.0f, juce::Colour (82, 82, 82), 0.0f, 82.0f, false));
    g.fillAll();
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The dark line at the bottom separates neighbouring rows. It is drawn before the selection
    // bar, which then covers its left end.
    g.fillRect (0, 80, 512, 2);
    if (selected)
    {
        g.setColour (turquoise);
        g.fillRect (0, 0, 8, 82);
    }
    return image;
}

juce::Image drawSubRowBackground (bool selected)
{
    auto image = blank (508, 52);
    juce::Graphics g (image);
    g.fillAll (selected ? turquoise.brighter (0.25f) : juce::Colour (196, 196, 196));
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (0, 50, 508, 2);
    if (selected)
    {
        // The bar is darker than the base colour here because the selected background is already a
        // lightened turquoise.
        g.setColour (turquoise.darker (0.4f));
        g.fillRect (0, 0, 8, 52);
    }
    return image;
}

juce::Image drawSubLayerStyleButton()
{
    auto image = blank (516, 72);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (92, 92, 92), 0.0f, 0.0f, juce::Colour (70, 70, 70), 0.0f, 72.0f, false));
    // Leaves a 2-pixel transparent margin on every side: 2 + 512 + 2 is 516 and 2 + 68 + 2 is 72.
    // The outline sits 1 pixel further in, so its outer edge meets the edge of the fill.
    g.fillRoundedRectangle (2.0f, 2.0f, 512.0f, 68.0f, 12.0f);
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.drawRoundedRectangle (3.0f, 3.0f, 510.0f, 66.0f, 12.0f, 2.0f);
    return image;
}

juce::Image drawSubLayerStyleDivider()
{
    auto image = blank (294, 2);
    // clear writes the translucent white straight into the pixels, with no blending.
    image.clear (image.getBounds(), juce::Colours::white.withAlpha (0.25f));
    return image;
}

juce::Image drawCheckbox (Check which)
{
    auto image = blank (40, 40);
    juce::Graphics g (image);
    const auto box = juce::Rectangle<float> (4.0f, 4.0f, 32.0f, 32.0f);
    g.setColour (juce::Colour (50, 50, 50));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colours::white.withAlpha (which == Check::dimmedOn ? 0.4f : 0.85f));
    g.drawRoundedRectangle (box.reduced (1.5f), 6.0f, 3.0f);
    // Ticked and dimmed boxes share one tick shape and differ in opacity only; an unticked box
    // ends with its frame.
    if (which != Check::off)
    {
        juce::Path tick;
        tick.startNewSubPath (11.0f, 21.0f);
        tick.lineTo (18.0f, 28.0f);
        tick.lineTo (30.0f, 12.0f);
        g.setColour (which == Check::dimmedOn ? turquoise.withAlpha (0.4f) : turquoise);
        g.strokePath (tick, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    return image;
}

juce::Image drawPinnedBadge()
{
    auto image = blank (40, 40);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillEllipse (10.0f, 4.0f, 20.0f, 20.0f);
    juce::Path pin;
    // The triangle starts at y 20, inside the circle that reaches down to 24, so head and point
    // join without a gap.
    pin.addTriangle (14.0f, 20.0f, 26.0f, 20.0f, 20.0f, 37.0f);
    g.fillPath (pin);
    g.setColour (juce::Colour (65, 65, 65));
    // Shares the head's centre, (20, 14), and is painted as opaque grey rather than cut out.
    g.fillEllipse (16.0f, 10.0f, 8.0f, 8.0f);
    return image;
}

juce::Image drawNameBackground()
{
    auto image = blank (184, 36);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (2.0f, 2.0f, 180.0f, 32.0f, 8.0f);
    return image;
}

juce::Image drawDragShadow()
{
    auto image = blank (82, 16);
    juce::Graphics g (image);
    // Fades from just over half-opaque black at the top edge to nothing at y 16, so the shadow has
    // no visible lower edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, 16.0f, false));
    g.fillAll();
    return image;
}

// A default-constructed image is invalid, which marks a slot as not drawn yet; draw runs only in
// that case.
template <typename Draw>
const juce::Image& once (juce::Image& slot, Draw draw)
{
    if (! slot.isValid())
        slot = draw();
    return slot;
}
} // namespace

const juce::Image& button (Button which, bool pressed)
{
    // Two slots for each of the four buttons, normal then pressed: removeLayer is 2, so its
    // pressed picture is at 2 * 2 + 1 = 5. Another Button value needs two more slots.
    static std::array<juce::Image, 8> images;
    const auto index = (size_t) which * 2 + (pressed ? 1 : 0);
    return once (images[index], [=] { return drawButton (which, pressed); });
}

const juce::Image& rowBackground (bool selected)
{
    static std::array<juce::Image, 2> images;
    return once (images[selected ? 1 : 0], [=] { return drawRowBackground (selected); });
}

const juce::Image& checkbox (Check which)
{
    // The enum value is the index, so the array must be as long as Check has values.
    static std::array<juce::Image, 3> images;
    return once (images[(size_t) which], [=] { return drawCheckbox (which); });
}

const juce::Image& pinnedBadge()
{
    static juce::Image image;
    return once (image, drawPinnedBadge);
}

const juce::Image& nameBackground()
{
    static juce::Image image;
    return once (image, drawNameBackground);
}

const juce::Image& subRowBackground (bool selected)
{
    static std::array<juce::Image, 2> images;
    return once (images[selected ? 1 : 0], [=] { return drawSubRowBackground (selected); });
}

const juce::Image& subLayerStyleButton()
{
    static juce::Image image;
    return once (image, drawSubLayerStyleButton);
}

const juce::Image& subLayerStyleDivider()
{
    static juce::Image image;
    return once (image, drawSubLayerStyleDivider);
}

const juce::Image& dragShadow()
{
    static juce::Image image;
    return once (image, drawDragShadow);
}
} // namespace layerspanelart
