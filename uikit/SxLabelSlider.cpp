/*
 * Lays out a named slider row, with the slider below the label's top or beside its text.
 */
#include "uikit/SxLabelSlider.h"

SxLabelSlider::SxLabelSlider (const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                              bool compact)
    : SxSlider (name, popupParent), label (new SxLabel ("SxLabelSliderLabel", labelText))
{
    sx::setBounds (*this, compact ? "0, 0, left + parent.width, top + 34" : "0, 0, left + parent.width, top + 44");
    addRowLabel (label, juce::Justification::left);
    label->setBounds (0, compact ? 5 : 0, 190, 23);

    // Compact text 45 wide in a row of 300 puts the slider from 45 to 300. The measured width is
    // written into the expression as a number, so a later text change does not move the slider.
    if (compact)
        sx::setBounds (*getSlider(), juce::String (label->getTextWidth()) + ", 2, left + parent.width - left, top + 34");
    else
        sx::setBounds (*getSlider(), "5, 10, left + parent.width - 5, top + 34");
}
