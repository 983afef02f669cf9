/*
 * Draws one piece of a segmented control by stretching image slices over its area. For each paint,
 * paintButton gets the pictures for the piece's kind, height and fill from currentSlices and the
 * dimming from currentOpacity, then puts a cap at each end and fills the space between. Selection
 * is shared state: setSelected stores it, and both helpers read it.
 */
#include "uikit/SxSegmentButton.h"

#include "uikit/KitControlsArt.h"

SxSegmentButton::SxSegmentButton (const juce::String& name, Kind pieceKind) : juce::Button (name), kind (pieceKind)
{
    repaint();
}

SxSegmentButton::~SxSegmentButton()
{
    // A juce parent only detaches its children when it goes, so the labels put on a piece are
    // deleted here and must be heap-allocated.
    deleteAllChildren();
}

void SxSegmentButton::setSelected (bool isSelected)
{
    selected = isSelected;
    // Light text on the light accent fill would not read.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setColour (juce::Label::textColourId, selected ? juce::Colour (24, 24, 24) : juce::Colour (250, 250, 250));
}

SxSegmentButton::Slices SxSegmentButton::currentSlices (bool down) const
{
    // A height of 26 still takes the small art; 27 takes the large.
    const bool small = getHeight() < 27;
    const bool fill = down || selected;

    auto pick = [small, fill] (juce::Image smallOutline, juce::Image smallFilled, juce::Image largeOutline,
                               juce::Image largeFilled)
    { return small ? (fill ? smallFilled : smallOutline) : (fill ? largeFilled : largeOutline); };

    const auto edges = pick (SX_KIT_ART (segmentEdgesSmall), SX_KIT_ART (segmentEdgesSmallFilled),
                             SX_KIT_ART (segmentEdgesLarge), SX_KIT_ART (segmentEdgesLargeFilled));
    const auto divider = pick (SX_KIT_ART (segmentDividerSmall), SX_KIT_ART (segmentDividerSmallFilled),
                               SX_KIT_ART (segmentDividerLarge), SX_KIT_ART (segmentDividerLargeFilled));

    // Each piece brings only the separator on its right, so neighbours never draw two. The right
    // piece ends the row with a rounded cap instead.
    switch (kind)
    {
        case Kind::left:
            return { pick (SX_KIT_ART (segmentRoundLeftSmall), SX_KIT_ART (segmentRoundLeftSmallFilled),
                           SX_KIT_ART (segmentRoundLeftLarge), SX_KIT_ART (segmentRoundLeftLargeFilled)),
                     edges, divider };
        case Kind::centre:
            return { edges, edges, divider };
        case Kind::right:
        default:
            return { edges, edges,
                     pick (SX_KIT_ART (segmentRoundRightSmall), SX_KIT_ART (segmentRoundRightSmallFilled),
                           SX_KIT_ART (segmentRoundRightLarge), SX_KIT_ART (segmentRoundRightLargeFilled)) };
    }
}

float SxSegmentButton::currentOpacity() const
{
    if (kind == Kind::right && selected)
        return 1.0f;

    return owner != nullptr && ! owner->isEnabled() ? 0.4f : 1.0f;
}

void SxSegmentButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto slices = currentSlices (down);
    const int w = getWidth(), h = getHeight();
    g.setOpacity (currentOpacity());

    auto draw = [&g, h] (const juce::Image& image, int x, int width)
    {
        if (image.isValid() && width > 0)
            g.drawImage (image, x, 0, width, h, 0, 0, image.getWidth(), image.getHeight());
    };

    // At a width of 50 the middle covers 6 to 44 and the caps 0 to 6 and 44 to 50. At 12 or less
    // the middle has no width and draw skips it.
    draw (slices.middle, 6, w - 12);
    draw (slices.left, 0, 6);
    draw (slices.right, w - 6, 6);
}
