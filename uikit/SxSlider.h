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

    void setValueTarget (float* target) { slider->setValueTarget (target); }

    /** The row's own slider, a child of this component. */
    SxSliderBase* getSlider() const noexcept { return slider.getComponent(); }
    void updateComponent() override { slider->refreshFromTarget(); }

    virtual void addSliderListener (juce::Slider::Listener* listener);
    virtual void setControlEnabled (bool shouldBeEnabled) { slider->setControlEnabled (shouldBeEnabled); }

    void sliderValueChanged (juce::Slider*) override {}

    /** The set-up every kit slider gets: 0 to 1 in steps of 0.01 starting at 0.5, no text box
        and no wheel, the value bubble in popupParent (or the main component), and a change
        reported only on release. */
    static void setUpSlider (SxSliderBase& slider, juce::Component* popupParent);

protected:
    /** Adds a row label behind the slider: plain 12-pixel near-white text taking no clicks. */
    void addRowLabel (juce::Label* label, juce::Justification justification);

private:
    juce::Component::SafePointer<SxSliderBase> slider; // a child: deleted with the other children

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSlider)
};
