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

    /** Told when a pick changed the colour; not owned. */
    void setControlCallback (SxControlChangedCallback* callback) noexcept { controlCallback = callback; }

    /** The colour of the model the row shows and writes. */
    PackedArgb* getColourTarget() const noexcept { return colourTarget; }

    /** The narrowest width that shows the whole label beside the swatch. */
    int getWidthShowingLabel() const;

    /** The row's children. */
    juce::Label* getLabel() const noexcept { return label; }
    SxColorPicker* getPicker() const noexcept { return picker; }

private:
    PackedArgb* colourTarget;
    SxControlChangedCallback* controlCallback = nullptr;
    juce::Label* label;    // a child
    SxColorPicker* picker; // a child

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelColorPicker)
};
