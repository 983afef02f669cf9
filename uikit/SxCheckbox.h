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

    juce::Image uncheckedImage, checkedImage;
    SxCheckboxImageButton* imageButton = nullptr;
    SxControlChangedCallback* callback = nullptr;
    juce::Label* titleLabel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckbox)
};
