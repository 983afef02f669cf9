/*
 * Holds a stack of pages that all fill the same area and shows one by raising its alpha to 1. A
 * page's position in the list is also its tab's index, so the tab row should be set before pages
 * are added, and the tabs built after them.
 */
#include "uikit/SxMainTabController.h"

#include "uikit/SxTabSegmentController.h"

#include <algorithm>

void SxMainTabController::setTabSegments (SxTabSegmentController* row)
{
    tabSegments = row;
}

SxTabSegmentController* SxMainTabController::getTabSegments() const noexcept
{
    return static_cast<SxTabSegmentController*> (tabSegments.getComponent());
}

SxMainTabController::SxMainTabController() : SxComponent (juce::String())
{
}

void SxMainTabController::clearPages()
{
    // Pages are detached, not deleted, so their owner must still free them.
    removeAllChildren();
    pages.clear();

    if (auto* row = getTabSegments())
        row->clearTabs();

    // With no current index, choosing page 0 after a refill is not mistaken for a repeat.
    currentIndex = -1;
}

void SxMainTabController::addPage (SxMainTabComponent* page)
{
    pages.push_back (page);
    addAndMakeVisible (page);
    // Giving the page its own name again passes the text on to its tab button.
    page->setName (page->getPageName());
    sx::setBounds (*page, "0, 0, parent.width, parent.height");
    page->setAlpha (0.0f);

    if (auto* row = getTabSegments())
    {
        row->addTab (page->getTabButton());
        page->handOverTabButton();
    }
}

void SxMainTabController::buildTabs()
{
    if (auto* row = getTabSegments())
        row->build();
}

void SxMainTabController::selectPage (SxMainTabComponent* page)
{
    if (currentIndex >= 0 && currentIndex < (int) pages.size() && pages[(size_t) currentIndex] == page)
        return;

    const auto found = std::find (pages.begin(), pages.end(), page);

    // A page that is not in the list is ignored.
    if (found != pages.end())
        selectIndex ((int) (found - pages.begin()), true);
}

void SxMainTabController::selectIndex (int index, bool remember)
{
    if (index == currentIndex || index < 0 || index >= (int) pages.size())
        return;

    if (auto* row = getTabSegments())
        row->selectTab (index, false, true);

    if (currentIndex >= 0 && currentIndex < (int) pages.size())
        pages[(size_t) currentIndex]->setAlpha (0.0f);

    auto* page = pages[(size_t) index];
    page->setAlpha (1.0f);
    // The index is updated before the callback, so a callback that selects the same page again
    // returns at once.
    currentIndex = index;

    if (remember && currentLayer != nullptr)
        currentLayer->setSelectedPageIndex (index);

    if (auto* callback = page->getPageCallback())
        callback->pageSelected (page);
}
