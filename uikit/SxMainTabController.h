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

    std::vector<SxMainTabComponent*> pages;
    int currentIndex = -1;
    SxTabSegmentController* tabSegments = nullptr;
    SxTabLayer* currentLayer = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabController)
};
