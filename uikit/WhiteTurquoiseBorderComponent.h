#pragma once

#include "uikit/SxComponent.h"

/** A white outline with a turquoise one inside it, laid over a thumbnail. */
class WhiteTurquoiseBorderComponent : public SxComponent
{
public:
    explicit WhiteTurquoiseBorderComponent (const juce::String& name = {}, int lineWidth = 1);

    void paint (juce::Graphics& g) override;

    static const juce::Colour turquoise;

private:
    int lineWidth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WhiteTurquoiseBorderComponent)
};

/** The same frame with two-pixel lines. */
class WhiteTurquoiseThickBorderComponent : public WhiteTurquoiseBorderComponent
{
public:
    explicit WhiteTurquoiseThickBorderComponent (const juce::String& name = {});

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WhiteTurquoiseThickBorderComponent)
};
