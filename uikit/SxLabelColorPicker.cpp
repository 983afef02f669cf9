/*
 * Ties a labelled swatch to a colour held elsewhere. The picker reports a pick to the row, which
 * writes it through the target pointer, tells the owner and then refreshes the swatch from the
 * target.
 */
#include "uikit/SxLabelColorPicker.h"

SxLabelColorPicker::SxLabelColorPicker (const juce::String& name, const juce::String& labelText, PackedArgb* target,
                                        bool tall, bool dialogLayout)
    : SxComponent (name), colourTarget (target), label (new juce::Label ("SxLabelColorPickerLabel", labelText)),
      picker (new SxColorPicker (name + "Color", juce::Colours::white, juce::Colours::white, dialogLayout))
{
    sx::setBounds (*this, tall ? "0, 0, left + parent.width, top + 60" : "0, 0, left + parent.width, top + 35");

    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::right);
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    // Label and swatch hang from the row's right edge. In a low row 300 wide the label spans 83 to
    // 273 and the swatch 276 to 299.
    sx::setBounds (*label, tall ? "parent.width - 50 - 10 - 150, (parent.height / 2) - 5, left + 150, top + 23"
                                : "parent.width - (23  - 1) - 5 - 190, 0, left + 190, top + 23");

    addAndMakeVisible (picker);
    sx::setBounds (*picker, tall ? "parent.width - 50 - 1, 10, left + 50, top + 50"
                                 : "parent.width - 23 - 1, 0, left + 23, top + 23");
    picker->setCallback (this);
    picker->setColor (*colourTarget);
}

int SxLabelColorPicker::getWidthShowingLabel() const
{
    const auto border = label->getBorderSize();
    const int text = (int) std::ceil (label->getFont().getStringWidthFloat (label->getText()));
    // The last term is the space right of the label, 27 in a low row. With text 80.2 wide, rounded
    // up to 81, and borders totalling 10, the result is 118.
    return text + border.getLeftAndRight() + (getWidth() - label->getRight());
}

void SxLabelColorPicker::colorPickerChanged (SxColorPicker*, PackedArgb colour)
{
    // Picking the colour already stored ends here, so the owner hears only of real changes.
    if (colour == *colourTarget)
        return;

    *colourTarget = colour;

    if (controlCallback != nullptr)
        controlCallback->controlChanged (this);

    // Runs after the owner was told and reads the target again, so a colour the owner adjusted in
    // its callback is the one shown.
    updateComponent();
}

void SxLabelColorPicker::buttonClicked (juce::Button*)
{
    if (controlCallback != nullptr)
        controlCallback->controlChanged (this);
}

void SxLabelColorPicker::updateComponent()
{
    picker->setColor (*colourTarget);
    picker->repaint();
}
