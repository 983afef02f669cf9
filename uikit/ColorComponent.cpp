/*
 * Draws nothing but the stored colour, blended over what lies behind.
 */
#include "uikit/ColorComponent.h"

ColorComponent::ColorComponent() : SxComponent (juce::String()) {}

void ColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (color);
}
