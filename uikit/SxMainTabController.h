#pragma once

#include "uikit/SxComponent.h"
#include "uikit/SxMainTabComponent.h"
#include "uikit/SxTabLayer.h"

#include <vector>

class SxTabSegmentController;

/** The stack of the current effect's control pages; exactly one is visible once one has been
    selected. The layer that built the pages deletes them. */
class SxMainTabController : public SxComponent
{
public:
    SxMainTabController();

    /** Takes the pages out without deleting them and empties the tab row. */
    virtual void clearPages();
    virtual void addPage (SxMainTabComponent* page);
    virtual void buildTabs();

    /** A page that is not in the list is ignored. */
    virtual void selectPage (SxMainTabComponent* page);

    /** The current index or one outside the pages is ignored. */
    virtual void selectIndex (int index, bool remember);

    /** The pages, in tab order; not owned. */
    const std::vector<SxMainTabComponent*>& getPages() const noexcept { return pages; }

    /** The visible page's index; -1 before one was selected. */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** The tab row that shows a tab per page; watched, not owned. */
    void setTabSegments (SxTabSegmentController* row);
    SxTabSegmentController* getTabSegments() const noexcept;

    /** The layer told which page the user picked; not owned. */
    void setCurrentLayer (SxTabLayer* layer) noexcept { currentLayer = layer; }
    SxTabLayer* getCurrentLayer() const noexcept { return currentLayer; }

private:
    std::vector<SxMainTabComponent*> pages;
    int currentIndex = -1;
    juce::Component::SafePointer<juce::Component> tabSegments;
    SxTabLayer* currentLayer = nullptr;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabController)
};
