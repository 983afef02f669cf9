#pragma once

#include "uikit/SxColorPicker.h"
#include "uikit/SxComponent.h"

/** A right-aligned label and a colour swatch bound to one colour of the model; a pick that
    changes the colour is written and reported to controlCallback. */
class SxLabelColorPicker : public SxComponent,
                           public juce::Button::Listener,
                           public SxColorPickerCallback
{
public:
    /** colourTarget must stay valid while the row exists. */
    SxLabelColorPicker (const juce::String& name, const juce::String& labelText, PackedArgb* colourTarget, bool tall,
                        bool dialogLayout);

    void updateComponent() override;
    virtual void colorPickerChanged (SxColorPicker* picker, PackedArgb colour) override;
    void buttonClicked (juce::Button*) override;

    PackedArgb* colourTarget;
    SxControlChangedCallback* controlCallback = nullptr;
    juce::Label* label;    // a child
    SxColorPicker* picker; // a child

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelColorPicker)
};
