#pragma once

#include "uikit/SxComponent.h"

class SxTool;

/** Told by a tool when it is selected or deselected. */
class SxToolCallback
{
public:
    /** Told when a tool changes otherwise; the kit has nothing to do then. */
    virtual void toolChanged (SxTool* tool) { juce::ignoreUnused (tool); }
    virtual void toolSelectionChanged (SxTool* tool, bool selected) = 0;
};

/** A tool button of the top bar. The application's tools derive from it; the kit's tool strip
    shows it, listens to its selection and shows its options panel. */
class SxTool : public juce::ImageButton
{
public:
    explicit SxTool (const juce::String& name);
    ~SxTool() override;

    bool isSelected() const noexcept { return selected; }

    /** Stores the flag, then tells the tool callback, when one is set. */
    virtual void setSelected (bool shouldBeSelected);

    /** Not owned; the tool strip sets itself here. */
    SxToolCallback* toolCallback = nullptr;

    /** The tool's options panel, named "toolUIComponent"; owned by the tool, shown by the strip. */
    std::unique_ptr<SxComponent> toolUIComponent;

private:
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
