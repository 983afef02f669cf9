#pragma once

#include "uikit/SxLabel.h"
#include "uikit/SxSlider.h"

/** A slider row with its name above the slider (compact: left of it). */
class SxLabelSlider : public SxSlider
{
public:
    SxLabelSlider (const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                   bool compact);

    SxLabel* getLabel() const noexcept { return label.getComponent(); }

private:
    SafePointer<SxLabel> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelSlider)
};
