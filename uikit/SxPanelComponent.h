#pragma once

#include "uikit/SxComponent.h"

/** The kit's framed panel: a 27-pixel title bar with a centred title, a frame and a dark body,
    laid out by expressions inside one container child. The owner (or a subclass) calls
    buildBody once after construction. */
class SxPanelComponent : public SxComponent
{
public:
    SxPanelComponent (bool noTitle, bool extraBottom);
    ~SxPanelComponent() override;

    /** Stores the title and shows it once the title label exists. */
    void setTitle (const juce::String& text);

    virtual void buildBody();
    virtual void buildTitleBar (juce::Component* container);

    const bool noTitle, extraBottom;
    juce::String title;
    juce::Label* titleLabel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanelComponent)
};

/** The panel used for modal dialogs. */
class SxDialogPanelComponent : public SxPanelComponent
{
public:
    SxDialogPanelComponent();

    /** Adds a plain header strip over the top 27 pixels. */
    virtual void buildHeader();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxDialogPanelComponent)
};
