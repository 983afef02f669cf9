#pragma once

#include "uikit/SxSliderLookAndFeel.h"

/** A framework slider bound to one float of the model: the value is written when the user
    releases a drag that changed it, and shown in the bubble as a whole-number percentage for
    ranges narrower than 3. */
class SxSliderBase : public juce::Slider
{
public:
    explicit SxSliderBase (const juce::String& name);
    ~SxSliderBase() override;

    /** Shows the bound value without notifying anybody and without writing. */
    void refreshFromTarget();

    virtual void setControlEnabled (bool shouldBeEnabled);

    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    /** The float of the model the slider shows and writes; not owned, may be null. */
    void setValueTarget (float* target) noexcept { valueTarget = target; }
    float* getValueTarget() const noexcept { return valueTarget; }

    SxSliderLookAndFeel* getSliderLookAndFeel() const noexcept { return lookAndFeel; }

private:
    SxSliderLookAndFeel* lookAndFeel;
    float* valueTarget = nullptr;

    bool showsPercent() const { return getMaximum() - getMinimum() < 3.0; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSliderBase)
};
