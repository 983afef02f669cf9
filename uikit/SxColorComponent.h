#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/SxComponent.h"

/** A plain fill in a colour bound to the model. */
class SxColorComponent : public SxComponent
{
public:
    SxColorComponent();

    /** Stores the colour without repainting; callers repaint. */
    virtual void setColor (PackedArgb newColor);

    void paint (juce::Graphics& g) override;

    PackedArgb getColor() const noexcept { return color; }

private:
    PackedArgb color = argb::pack (255, 255, 255, 255);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorComponent)
};
