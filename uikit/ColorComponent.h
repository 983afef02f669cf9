#pragma once

#include "uikit/SxComponent.h"

/** A plain fill in a colour that only the code sets; transparent until set. */
class ColorComponent : public SxComponent
{
public:
    ColorComponent();

    void paint (juce::Graphics& g) override;

    /** Stores the colour without repainting; callers repaint. */
    void setColor (juce::Colour newColor) noexcept { color = newColor; }
    juce::Colour getColor() const noexcept { return color; }

private:
    juce::Colour color { juce::Colours::transparentBlack };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorComponent)
};
