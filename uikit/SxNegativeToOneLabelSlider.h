#pragma once

#include "uikit/SxImageComponent.h"
#include "uikit/SxSlider.h"

/** A signed adjustment from -1 to 1: a label at each end and a tick marking the centre. */
class SxNegativeToOneLabelSlider : public SxSlider
{
public:
    SxNegativeToOneLabelSlider (const juce::String& name, juce::Component* popupParent, const juce::String& leftText,
                                const juce::String& rightText);

    /** Null when the right text is empty. */
    juce::Label* getRightLabel() const noexcept { return rightLabel.getComponent(); }
    SxImageComponent* getCentreTick() const noexcept { return centreTick.getComponent(); }

private:
    juce::Component::SafePointer<juce::Label> rightLabel;
    juce::Component::SafePointer<SxImageComponent> centreTick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNegativeToOneLabelSlider)
};
