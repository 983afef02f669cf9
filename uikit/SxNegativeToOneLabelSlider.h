#pragma once

#include "uikit/SxImageComponent.h"
#include "uikit/SxSlider.h"

/** A signed adjustment from -1 to 1: a label at each end and a tick marking the centre. */
class SxNegativeToOneLabelSlider : public SxSlider
{
public:
    SxNegativeToOneLabelSlider (const juce::String& name, juce::Component* popupParent, const juce::String& leftText,
                                const juce::String& rightText);

    juce::Label* leftLabel;            // a child
    juce::Label* rightLabel = nullptr; // a child; none when the right text is empty
    SxImageComponent* centreTick;      // a child

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNegativeToOneLabelSlider)
};
