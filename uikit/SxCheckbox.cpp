/*
 * Lays one image button over a box picture and its title; a click flips the state and then tells
 * the callback. setChecked gives the button its pictures and isChecked compares against them, so
 * both must be loaded before the first setChecked. The SxComponent destructor deletes the
 * children.
 */
#include "uikit/SxCheckbox.h"

#include "uikit/KitControlsArt.h"

SxCheckbox::SxCheckbox (const juce::String& name, const juce::String& text, SxControlChangedCallback* changeCallback)
    : SxComponent (name), callback (changeCallback)
{
    setBounds (0, 0, 190, 31);
    uncheckedImage = SX_KIT_ART (checkboxUnchecked);
    checkedImage = SX_KIT_ART (checkboxChecked);

    imageButton = new SxCheckboxImageButton (name);
    addAndMakeVisible (imageButton);
    sx::setBounds (*imageButton, "0,0, parent.width, parent.height");
    setChecked (false);
    imageButton->addListener (this);

    const float fontHeight = 11.0f;
    titleLabel = new juce::Label ("SxPanelComponentTitleLabel", text);
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (240, 240, 240));
    titleLabel->setFont (juce::Font (fontHeight));
    titleLabel->setJustificationType (juce::Justification::centredLeft);
    titleLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);
    // The title starts just right of a square as high as the control: at height 31 its left is 32
    // and its top is (15.5 - 1) - (31 - 5) / 2 = 1.5.
    sx::setBounds (*titleLabel, juce::String ("parent.height +1, (parent.height/2-1) - (parent.height - ")
                                    + juce::String ((int) fontHeight / 2) + ")/2 , parent.width - "
                                    + juce::String (uncheckedImage.getWidth()) + ", parent.height");

    // The button lies above the title, so a click on the text toggles the box too.
    imageButton->toFront (false);
}

bool SxCheckbox::isChecked() const
{
    // Image equality means shared pixel data, not equal pixels, so the two states need separate
    // images.
    return imageButton->getNormalImage() == checkedImage;
}

void SxCheckbox::setChecked (bool checked)
{
    const auto& shown = checked ? checkedImage : uncheckedImage;
    const auto& preview = checked ? uncheckedImage : checkedImage;
    // The pressed picture is the opposite state, a preview of the click; the zero alpha threshold
    // keeps transparent parts clickable.
    imageButton->setImages (false, true, true, shown, 1.0f, juce::Colours::transparentBlack, shown, 1.0f,
                            juce::Colours::transparentBlack, preview, 1.0f, juce::Colours::transparentBlack, 0.0f);
}

void SxCheckbox::buttonClicked (juce::Button*)
{
    setChecked (! isChecked());

    if (callback != nullptr)
        callback->controlChanged (this);
}

void SxCheckbox::setStateImages (const juce::Image& unchecked, const juce::Image& checked)
{
    // Read first, because isChecked compares with the checkedImage replaced below.
    const bool wasChecked = isChecked();
    uncheckedImage = unchecked;
    checkedImage = checked;
    setChecked (wasChecked);
}
