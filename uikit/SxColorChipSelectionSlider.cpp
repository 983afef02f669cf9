/*
 * Joins a slider and a colour picker in one row. A pick goes to the target, then to
 * controlCallback, and last updateComponent refreshes both parts from the model, so a value the
 * callback changes is what shows. The target must not be null once a pick or update comes.
 */
#include "uikit/SxColorChipSelectionSlider.h"

SxColorChipSelectionSlider::SxColorChipSelectionSlider (const juce::String& name, juce::Component* popupParent,
                                                        const juce::String& labelText, PackedArgb* target,
                                                        bool dialogLayout, bool compact)
    : SxSlider (name, popupParent), colourTarget (target), label (new juce::Label ("SxLabelSliderLabel", labelText)),
      picker (new SxColorPicker (name + "Color", juce::Colours::white, juce::Colours::white, dialogLayout))
{
    sx::setBounds (*this, "0, 0, left + parent.width, top + 44");
    addRowLabel (label, juce::Justification::left);
    label->setBounds (0, compact ? 5 : 0, 190, 23);
    // In a row 300 wide the slider ends at 240 when compact, else at 5 + 300 - 55 = 250; the chip
    // starts at 255.
    sx::setBounds (*getSlider(), compact ? "60, 0, parent.width - 5 - 55, top + 34"
                                    : "5, 10, left + parent.width - 5 - 50, top + 34");

    addAndMakeVisible (picker);
    sx::setBounds (*picker, compact ? "parent.width - 1 - 44, 6, left + 44, top + 23"
                                    : "parent.width - 1 - 44, 16, left + 44, top + 23");
    picker->setCallback (this);
    // Shown until updateComponent reads the target.
    picker->setColor (0xface87ffu);
}

void SxColorChipSelectionSlider::colorPickerChanged (SxColorPicker*, PackedArgb colour)
{
    // Written and reported even when unchanged: the owner records each pick.
    *colourTarget = colour;

    if (controlCallback != nullptr)
        controlCallback->controlChanged (this);

    updateComponent();
}

void SxColorChipSelectionSlider::updateComponent()
{
    getSlider()->refreshFromTarget();
    // setColor does not notify, so this cannot loop back into colorPickerChanged.
    picker->setColor (*colourTarget);
    picker->repaint();
}
