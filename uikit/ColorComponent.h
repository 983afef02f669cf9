#pragma once

#include "uikit/SxComponent.h"

/** A plain fill in a colour that only the code sets; transparent until set. */
class ColorComponent : public SxComponent
{
public:
    ColorComponent();

    void paint (juce::Graphics& g) override;

    juce::Colour color { juce::Colours::transparentBlack };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorComponent)
};
