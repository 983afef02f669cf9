#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/SxComponent.h"
#include "uikit/SxTabSegmentButton.h"

#include <vector>

class SxMainTabController;

/** The row of tab buttons above the pages, with a dark highlight behind the selected tab; shown
    only when there are at least two tabs. It owns the tabs added to it. */
class SxTabSegmentController : public SxComponent,
                               public juce::Button::Listener
{
public:
    SxTabSegmentController();
    ~SxTabSegmentController() override;

    void paint (juce::Graphics& g) override;

    /** Names the tab with its index and takes it over. */
    virtual void addTab (SxTabSegmentButton* tab);

    /** An index outside the tabs is ignored. */
    virtual void selectTab (int index, bool notify, bool remember);
    void buttonClicked (juce::Button* button) override;

    /** Deletes the tabs and the row. */
    virtual void clearTabs();

    /** Lays the tabs out in a row and selects the first; nothing while a row exists. */
    virtual void build();

    /** Whether the row is centred (true) or starts at the left; set before building. */
    void setCentred (bool shouldBeCentred) noexcept { centred = shouldBeCentred; }
    bool isCentred() const noexcept { return centred; }

    /** The page stack a clicked tab selects; watched, not owned. Null ignores clicks. */
    void setMainTabController (SxMainTabController* controller);
    SxMainTabController* getMainTabController() const noexcept;

    /** The built row of tabs (null before building), the selected tab and all tabs. */
    SxComponent* getRow() const noexcept { return row; }
    SxTabSegmentButton* getSelectedTab() const noexcept { return selectedTab; }
    const std::vector<SxTabSegmentButton*>& getTabs() const noexcept { return tabs; }

private:
    bool centred = true;
    int spacing = 14;
    PackedArgb highlightColour = argb::pack (255, 52, 52, 52);
    PackedArgb backgroundColour = argb::pack (0, 255, 255, 255);
    juce::Component::SafePointer<juce::Component> mainTabController;
    SxComponent* row = nullptr;
    SxTabSegmentButton* selectedTab = nullptr;
    std::vector<SxTabSegmentButton*> tabs;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabSegmentController)
};
