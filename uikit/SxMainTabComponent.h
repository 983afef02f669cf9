#pragma once

#include "uikit/SxLayoutComponent.h"
#include "uikit/SxMainTabComponentCallback.h"
#include "uikit/SxTabSegmentButton.h"
#include "uikit/SxTool.h"

/** One control page of an effect, with the tab button that stands for it. The tab row takes the
    button over when the page is added to a main tab controller. */
class SxMainTabComponent : public SxLayoutComponent,
                           public SxToolCallback,
                           public SxControlChangedCallback
{
public:
    SxMainTabComponent (bool fullWidth, bool scrollable);
    ~SxMainTabComponent() override;

    /** The name is also the page's name and its tab's bubble text. */
    void setName (const juce::String& newName) override;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void inputReleasedWhenModal() override {}
    void toolSelectionChanged (SxTool*, bool) override {}

    /** Called by the main tab controller when it takes the tab button over. */
    void handOverTabButton() noexcept { tabButtonHandedOver = true; }

    /** The page's tab: owned by the page until the tab row takes it over; null once gone. */
    SxTabSegmentButton* getTabButton() const noexcept { return tabButton.getComponent(); }

    /** The name the page was last given. */
    const juce::String& getPageName() const noexcept { return pageName; }

    /** Told when the page is selected; not owned. */
    void setPageCallback (SxMainTabComponentCallback* callback) noexcept { pageCallback = callback; }
    SxMainTabComponentCallback* getPageCallback() const noexcept { return pageCallback; }

private:
    juce::Component::SafePointer<SxTabSegmentButton> tabButton;
    juce::String pageName;
    SxMainTabComponentCallback* pageCallback = nullptr;
    bool tabButtonHandedOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabComponent)
};
