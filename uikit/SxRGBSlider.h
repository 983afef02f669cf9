#pragma once

#include "uikit/SxSlider.h"

/** The red, green and blue filter strengths side by side, each with a caption above it. The
    row's own slider is the red one. */
class SxRGBSlider : public SxSlider
{
public:
    /** The caption is accepted and not shown. */
    SxRGBSlider (const juce::String& name, juce::Component* popupParent, const juce::String& caption, bool compact);

    void setRedTarget (float* target) { getSlider()->setValueTarget (target); }
    void setGreenTarget (float* target) { greenSlider->setValueTarget (target); }
    void setBlueTarget (float* target) { blueSlider->setValueTarget (target); }

    /** One listener hears all three sliders; each report carries the slider that changed. */
    void addSliderListener (juce::Slider::Listener* listener) override;

    void updateComponent() override;

    SxSliderBase* getGreenSlider() const noexcept { return greenSlider.getComponent(); }
    SxSliderBase* getBlueSlider() const noexcept { return blueSlider.getComponent(); }

private:
    juce::Component::SafePointer<SxSliderBase> blueSlider;  // a child
    juce::Component::SafePointer<SxSliderBase> greenSlider; // a child

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRGBSlider)
};
