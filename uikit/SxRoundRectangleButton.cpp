/*
 * Paints a button as a filled rounded rectangle with an outline, picking the colours and the line
 * width from the pressed state at each paint. The colours and radius are fixed at construction, so
 * a different look needs a new button.
 */
#include "uikit/SxRoundRectangleButton.h"

#include "foundation/PackedArgbColour.h"
#include "uikit/SxThreeImageButton.h"

SxRoundRectangleButton::SxRoundRectangleButton (const juce::String& name, const juce::String& buttonText,
                                                const juce::String& tooltip, int radius, PackedArgb outline,
                                                PackedArgb pressedOutline, PackedArgb fill, PackedArgb pressedFill)
    : juce::Button (name), cornerRadius (radius), outlineColour (outline),
      pressedOutlineColour (pressedOutline), fillColour (fill), pressedFillColour (pressedFill)
{
    setComponentID (name);
    setTooltip (tooltip);

    if (buttonText.isNotEmpty())
        label = makeButtonLabel (*this, buttonText);
}

SxRoundRectangleButton::~SxRoundRectangleButton()
{
    // Whatever is still a child at this point is deleted, so a child added from outside must not
    // have another owner.
    deleteAllChildren();
}

void SxRoundRectangleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setOpacity (1.0f);
    const auto area = getLocalBounds().toFloat();
    g.setColour (argb::toColour (down ? pressedFillColour : fillColour));
    g.fillRoundedRectangle (area, (float) cornerRadius);
    g.setColour (argb::toColour (down ? pressedOutlineColour : outlineColour));
    // Drawn after the fill, which would otherwise cover the inner half of the line.
    g.drawRoundedRectangle (area, (float) cornerRadius, down ? 1.5f : 1.0f);
}
