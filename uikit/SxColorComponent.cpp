/*
 * Fills its area with one stored colour, scaling channels from 0-255 to 0-1; a translucent colour
 * blends over what lies behind.
 */
#include "uikit/SxColorComponent.h"

SxColorComponent::SxColorComponent() : SxComponent (juce::String()) {}

void SxColorComponent::setColor (PackedArgb newColor)
{
    color = newColor;
}

void SxColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromFloatRGBA (argb::red (color) / 255.0f, argb::green (color) / 255.0f,
                                            argb::blue (color) / 255.0f, argb::alpha (color) / 255.0f));
}
