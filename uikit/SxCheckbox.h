#pragma once

#include "uikit/SxCheckboxImageButton.h"
#include "uikit/SxComponent.h"

/** The kit's check box: a box and a title, both clickable. Its state lives only in the inner
    button's images: it is checked exactly when the normal image is the checked box. */
class SxCheckbox : public SxComponent,
                   public juce::Button::Listener
{
public:
    SxCheckbox (const juce::String& name, const juce::String& text, SxControlChangedCallback* callback);

    bool isChecked() const;

    /** Changes the look only; the callback is not told. */
    void setChecked (bool checked);

    void buttonClicked (juce::Button* button) override;

    /** Told when the user toggles the box; not owned. */
    void setCallback (SxControlChangedCallback* newCallback) noexcept { callback = newCallback; }

    /** The box's button and its title; children of the check box. */
    SxCheckboxImageButton* getImageButton() const noexcept { return imageButton; }
    juce::Label* getTitleLabel() const noexcept { return titleLabel; }

    /** The pictures of the two states. */
    const juce::Image& getUncheckedImage() const noexcept { return uncheckedImage; }
    const juce::Image& getCheckedImage() const noexcept { return checkedImage; }

    /** Other pictures for the two states; the box keeps its state. */
    void setStateImages (const juce::Image& unchecked, const juce::Image& checked);

private:
    juce::Image uncheckedImage, checkedImage;
    SxCheckboxImageButton* imageButton = nullptr;
    SxControlChangedCallback* callback = nullptr;
    juce::Label* titleLabel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckbox)
};
