#pragma once

#include "foundation/PackedArgb.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ColorComponent;
class PresetSegmentController;

/** The owner of a tab row hears of clicks on tabs other than the selected one. */
class PresetSegmentControllerCallback
{
public:
    virtual void segmentClicked (int /*tabIndex*/, PresetSegmentController* /*controller*/, juce::Button* /*tab*/) {}

protected:
    ~PresetSegmentControllerCallback() = default;
};

/** A row of image tabs with a text label on each; exactly one is selected and shows its down
    image and its own label colour. The owner supplies every tab's images.
*/
class PresetSegmentController : public juce::Component,
                                public juce::Button::Listener
{
public:
    explicit PresetSegmentController (bool centreTabs);
    ~PresetSegmentController() override;

    /** Adds one tab; the art is drawn at twice the pixel size, so a tab is half as wide. */
    void createTabButton (const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                          const juce::String& name);

    /** Places the tabs and their labels and selects tab 0. */
    void build();

    /** Marks a tab as selected without telling the callback; invalid indices are ignored. */
    void setSelectedIndex (int index);

    /** The component's enablement; a disabled row also ignores clicks that reach it. */
    void setEnabled (bool shouldBeEnabled);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics&) override {}

    int getTabWidth() const noexcept { return tabWidth; }
    int getNumTabs() const noexcept { return tabButtons.size(); }
    juce::ImageButton* getTab (int index) const noexcept { return tabButtons[index]; }
    juce::ImageButton* getSelectedTab() const noexcept { return selectedTab; }
    int getSelectedIndex() const noexcept { return tabButtons.indexOf (selectedTab); }
    const juce::StringArray& getTabNames() const noexcept { return tabNames; }
    juce::Component* getBackground() const noexcept;

    PresetSegmentControllerCallback* callback = nullptr;
    PackedArgb selectedLabelColour = argb::pack (255, 24, 24, 24);
    PackedArgb normalLabelColour = argb::pack (255, 0, 0, 0);

private:
    static void setTabImages (juce::ImageButton& tab, const juce::Image& normal, const juce::Image& over,
                              const juce::Image& down);
    void setLabelColour (juce::ImageButton& tab, PackedArgb colour);

    bool centre;
    int tabWidth = 0;
    int tabHeight = 0;
    juce::Array<juce::ImageButton*> tabButtons;
    juce::OwnedArray<juce::ImageButton> ownedTabs;
    juce::OwnedArray<juce::Label> labels;
    juce::StringArray tabNames;
    juce::ImageButton* selectedTab = nullptr;
    juce::Image savedNormal, savedOver, savedDown;
    bool enabledFlag = true;
    std::unique_ptr<ColorComponent> background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSegmentController)
};
