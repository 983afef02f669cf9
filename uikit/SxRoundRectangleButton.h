#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/SxComponent.h"

/** A flat rounded-rectangle button in four colours, with an optional centred label; hover does
    not change it. */
class SxRoundRectangleButton : public juce::Button,
                               public SxUpdateComponent
{
public:
    SxRoundRectangleButton (const juce::String& name, const juce::String& text, const juce::String& tooltip,
                            int cornerRadius, PackedArgb outlineColour, PackedArgb pressedOutlineColour,
                            PackedArgb fillColour, PackedArgb pressedFillColour);
    ~SxRoundRectangleButton() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void updateComponent() override {}

    /** Null for a button made without text. */
    juce::Label* getLabel() const noexcept { return label.getComponent(); }
    int getCornerRadius() const noexcept { return cornerRadius; }
    PackedArgb getOutlineColour() const noexcept { return outlineColour; }

private:
    const int cornerRadius;
    const PackedArgb outlineColour, pressedOutlineColour, fillColour, pressedFillColour;
    juce::Component::SafePointer<juce::Label> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRoundRectangleButton)
};
