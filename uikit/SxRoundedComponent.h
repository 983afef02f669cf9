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

    const juce::Path& getBodyPath() const noexcept { return bodyPath; }
    const juce::Path& getHeaderPath() const noexcept { return headerPath; }
    const juce::Path& getFooterPath() const noexcept { return footerPath; }
    /** Null until the panel first has a size; then kept and stretched. */
    const juce::Image& getShadowImage() const noexcept { return shadowImage; }

private:
    const bool header, squareBottom, shadow, footer;
    juce::Path bodyPath, headerPath, footerPath;
    juce::Image shadowImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRoundedComponent)
};
