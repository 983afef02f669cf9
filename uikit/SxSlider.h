#pragma once

#include "uikit/SxComponent.h"
#include "uikit/SxSliderBase.h"

/** The kit's slider control: owns one bound slider, refreshes it from the model without
    notifying, and lets its owner listen for user changes. */
class SxSlider : public SxComponent,
                 public juce::Slider::Listener
{
public:
    /** The value bubble goes into popupParent, or into the main component when it is null. */
    SxSlider (const juce::String& name, juce::Component* popupParent);

    void setValueTarget (float* target) { slider->valueTarget = target; }
    void updateComponent() override { slider->refreshFromTarget(); }

    virtual void addSliderListener (juce::Slider::Listener* listener);
    virtual void setControlEnabled (bool shouldBeEnabled) { slider->setControlEnabled (shouldBeEnabled); }

    void sliderValueChanged (juce::Slider*) override {}

    SxSliderBase* slider; // a child: deleted with the other children
};
