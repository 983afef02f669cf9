#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/SxColorPicker.h"
#include "uikit/SxComponent.h"
#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;
class SxLabel;
class SxCheckbox;
class SxLabelColorPicker;

/** The preferences panel that slides down over the document: where the save panel starts,
    tooltips, the colour behind the picture, and rebuilding the built-in presets. Every change
    is written to the settings file at once; "Done" only closes the panel. */
class SxPreferenceComponent : public SxComponent,
                              public juce::Button::Listener,
                              public SxControlChangedCallback,
                              public SxColorPickerCallback
{
public:
    explicit SxPreferenceComponent (GenericAppComponent& owner);
    ~SxPreferenceComponent() override;

    void controlChanged (juce::Component* control) override;
    void buttonClicked (juce::Button* button) override;
    void colorPickerChanged (SxColorPicker*, PackedArgb) override {}

    SxCheckbox* getUseImageLocationBox() const noexcept { return useImageLocationBox; }
    SxCheckbox* getUseSaveLocationBox() const noexcept { return useSaveLocationBox; }
    SxCheckbox* getTooltipsBox() const noexcept { return tooltipsBox; }
    SxLabelColorPicker* getBackgroundChip() const noexcept { return backgroundChip; }
    juce::ImageButton* getRebuildButton() const noexcept { return rebuildButton; }
    PackedArgb getBackgroundColour() const noexcept { return backgroundColour; }

private:
    SxCheckbox* useImageLocationBox = nullptr;
    SxCheckbox* useSaveLocationBox = nullptr;
    SxCheckbox* tooltipsBox = nullptr;
    SxLabelColorPicker* backgroundChip = nullptr;
    juce::ImageButton* rebuildButton = nullptr;

    /** The colour behind the picture, bound to the colour chip. */
    PackedArgb backgroundColour = 0;

    GenericAppComponent& owner;

    /** The rebuild button's caption. It sits inside the button, which does not delete its
        children, so the panel keeps it. */
    std::unique_ptr<SxLabel> rebuildLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPreferenceComponent)
};
