#pragma once

#include "uikit/SxColorPicker.h"
#include "uikit/SxSlider.h"

/** A strength slider with a colour chip right of it, bound to a colour of the model (the tone
    strength with its tone colour). A slider change is reported through the slider listener, a
    colour change through controlCallback. */
class SxColorChipSelectionSlider : public SxSlider,
                                   public SxColorPickerCallback
{
public:
    /** colourTarget must stay valid while the row exists. */
    SxColorChipSelectionSlider (const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                                PackedArgb* colourTarget, bool dialogLayout, bool compact);

    void updateComponent() override;
    virtual void colorPickerChanged (SxColorPicker* picker, PackedArgb colour) override;

    /** Told when a pick changed the colour; not owned. */
    void setControlCallback (SxControlChangedCallback* callback) noexcept { controlCallback = callback; }

    /** The colour of the model the row shows and writes. */
    PackedArgb* getColourTarget() const noexcept { return colourTarget; }

    /** The row's children. */
    juce::Label* getLabel() const noexcept { return label; }
    SxColorPicker* getPicker() const noexcept { return picker; }

private:
    SxControlChangedCallback* controlCallback = nullptr;
    PackedArgb* colourTarget;
    juce::Label* label;     // a child
    SxColorPicker* picker;  // a child

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorChipSelectionSlider)
};
