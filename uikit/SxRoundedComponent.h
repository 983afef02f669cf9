#pragma once

#include "uikit/SxComponent.h"

/** The kit's dark rounded panel, with an optional header strip, footer band, square bottom
    corners and drop shadow. */
class SxRoundedComponent : public SxComponent
{
public:
    /** The corner radius is accepted for callers' sake; the outlines use a corner size of 10. */
    SxRoundedComponent (const juce::String& name, bool header, bool squareBottom, bool shadow, bool footer,
                        float cornerRadius);

    virtual void rebuildPaths();

    void paint (juce::Graphics& g) override;
    void resized() override;

    const bool header, squareBottom, shadow, footer;
    float strokeWidth = 3.0f;
    int footerHeight = 30;
    juce::Path bodyPath, headerPath, footerPath;
    juce::Image shadowImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRoundedComponent)
};
