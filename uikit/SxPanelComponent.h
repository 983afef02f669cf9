#pragma once

#include "uikit/SxComponent.h"

#include <memory>

/** The kit's framed panel: a 27-pixel title bar with a centred title, a frame and a dark body,
    laid out by expressions inside one container child. The owner (or a subclass) calls
    buildBody once after construction. */
class SxPanelComponent : public SxComponent
{
public:
    SxPanelComponent (bool noTitle, bool extraBottom);

    /** Stores the title and shows it once the title label exists. */
    void setTitle (const juce::String& text);
    const juce::String& getTitle() const noexcept { return title; }
    /** Null before buildBody; without a title bar the label exists but is never shown. */
    juce::Label* getTitleLabel() const noexcept { return titleLabel.getComponent(); }

    virtual void buildBody();
    virtual void buildTitleBar (juce::Component* container);

private:
    const bool noTitle, extraBottom;
    juce::String title;
    SafePointer<juce::Label> titleLabel;
    // Without a title bar no parent holds the label, so the panel keeps it.
    std::unique_ptr<juce::Label> unshownTitleLabel;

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
