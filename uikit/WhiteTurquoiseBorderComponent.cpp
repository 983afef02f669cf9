/*
 * Draws two nested outlines of equal thickness inside the component's bounds, leaving the middle
 * unpainted; the thick variant only fixes that thickness at 2.
 */
#include "uikit/WhiteTurquoiseBorderComponent.h"

const juce::Colour WhiteTurquoiseBorderComponent::turquoise (78, 191, 208);

WhiteTurquoiseBorderComponent::WhiteTurquoiseBorderComponent (const juce::String& name, int width)
    : SxComponent (name), lineWidth (width)
{
}

void WhiteTurquoiseBorderComponent::paint (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, getWidth(), getHeight(), lineWidth);
    g.setColour (turquoise);
    // Inset by one line width per side, so it meets the white ring without covering it: width 2 in
    // 100x60 gives 96x56 at (2, 2).
    g.drawRect (lineWidth, lineWidth, getWidth() - 2 * lineWidth, getHeight() - 2 * lineWidth, lineWidth);
}

WhiteTurquoiseThickBorderComponent::WhiteTurquoiseThickBorderComponent (const juce::String& name)
    : WhiteTurquoiseBorderComponent (name, 2)
{
}
