/*
 * Runs a row of image tabs that switches the pages of a main tab controller. Tabs are added first
 * and build then lays them out and selects the first; clearTabs has to come before another build,
 * which does nothing while a row exists. A click goes through buttonClicked to selectTab, which
 * swaps the pictures and passes the index on. paint relies on the same selected tab to place the
 * highlight behind it.
 */
#include "uikit/SxTabSegmentController.h"

#include "foundation/PackedArgbColour.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxTabTextAnimationComponent.h"

namespace
{
void giveImages (SxTabSegmentButton& tab, const juce::Image& normal, const juce::Image& over, const juce::Image& down)
{
    // The first flag keeps the button's size as it is, so a tab must be sized by whoever creates
    // it. The zero alpha threshold makes transparent parts clickable too.
    tab.setImages (false, true, true, normal, 1.0f, juce::Colours::transparentBlack, over, 1.0f,
                   juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack, 0.0f);
}
} // namespace

void SxTabSegmentController::setMainTabController (SxMainTabController* controller)
{
    mainTabController = controller;
}

SxMainTabController* SxTabSegmentController::getMainTabController() const noexcept
{
    return static_cast<SxMainTabController*> (mainTabController.getComponent());
}

SxTabSegmentController::SxTabSegmentController() : SxComponent (juce::String())
{
}

SxTabSegmentController::~SxTabSegmentController()
{
    clearTabs();
}

void SxTabSegmentController::addTab (SxTabSegmentButton* tab)
{
    tab->addListener (this);
    // The name holds the tab's index, "0" for the first, and buttonClicked reads it back; renaming
    // a tab would break its selection.
    tab->setName (juce::String ((int) tabs.size()));
    tabs.push_back (tab);
}

void SxTabSegmentController::clearTabs()
{
    // A deleted component leaves its parent, so the row no longer holds any tabs when it is
    // deleted below.
    for (auto* tab : tabs)
        delete tab;

    tabs.clear();
    selectedTab = nullptr;
    delete row;
    row = nullptr;
}

void SxTabSegmentController::build()
{
    if (tabs.empty() || row != nullptr)
        return;

    // The tab pictures hold two pixels per point: one 120 wide makes a 60-wide tab. Three such
    // tabs with a spacing of 10 need a row of 210. Only the first tab is measured, so the others
    // should be equally wide.
    const int tabWidth = tabs.front()->getTabSelectedImage().getWidth() / 2;
    const int rowWidth = (int) tabs.size() * (tabWidth + spacing);

    row = new SxComponent (juce::String());
    addAndMakeVisible (row);
    sx::setBounds (*row, centred ? sx::format ("(parent.width / 2) - (%d), 0, left + %d, top + parent.height", rowWidth / 2, rowWidth)
                                 : sx::format ("0, 0, left + %d, top + parent.height", rowWidth));

    // Half the spacing goes before the first tab and half after the last: in that row the tabs
    // start at 5, 75 and 145.
    int x = spacing / 2;

    for (auto* tab : tabs)
    {
        row->addAndMakeVisible (tab);
        tab->setTopLeftPosition (x, (int) ((row->getHeight() - tab->getHeight()) * 0.5));
        x += tab->getWidth() + spacing;
    }

    if (selectedTab == nullptr)
        selectedTab = tabs.front();

    // A lone tab is hidden but still selected, so its page is shown.
    row->setVisible (tabs.size() >= 2);
    selectTab (0, true, false);
}

void SxTabSegmentController::selectTab (int index, bool notify, bool remember)
{
    // A negative index turns into a huge unsigned number, so this one comparison rejects both
    // ends.
    if ((size_t) (unsigned) index >= tabs.size())
        return;

    // The old tab is reset before the new one is set, so selecting the same tab again still leaves
    // it with its selected pictures.
    if (selectedTab != nullptr)
    {
        giveImages (*selectedTab, selectedTab->getTabNormalImage(), selectedTab->getTabNormalImage(),
                    selectedTab->getTabPressedImage());
        selectedTab->setInterceptsMouseClicks (true, true);
    }

    selectedTab = tabs[(size_t) index];
    giveImages (*selectedTab, selectedTab->getTabSelectedImage(), selectedTab->getTabSelectedImage(),
                selectedTab->getTabSelectedImage());
    selectedTab->setInterceptsMouseClicks (false, false);

    if (auto* stack = getMainTabController(); notify && stack != nullptr)
        stack->selectIndex (index, remember);

    repaint();
}

void SxTabSegmentController::buttonClicked (juce::Button* button)
{
    if (mainTabController == nullptr || button == selectedTab)
        return;

    auto* tab = dynamic_cast<SxTabSegmentButton*> (button);

    if (tab == nullptr)
        return;

    auto* bubble = new SxTabTextAnimationComponent();
    bubble->setMessage (tab->getMessage());
    bubble->positionAbove (tab, -5);
    bubble->show (300);
    selectTab (button->getName().getIntValue(), true, true);
}

void SxTabSegmentController::paint (juce::Graphics& g)
{
    g.fillAll (argb::toColour (backgroundColour));

    if (selectedTab != nullptr && tabs.size() >= 2 && row != nullptr)
    {
        g.setColour (argb::toColour (highlightColour));
        // The tab's x is relative to the row, hence the row's own x. With the row at 100, a tab at
        // 75, 60 wide, and a spacing of 10, the band starts at 170 and is 70 wide, reaching half
        // the spacing past each side.
        g.fillRect (selectedTab->getX() + row->getX() - spacing / 2, 0, selectedTab->getWidth() + spacing,
                    row->getHeight());
    }
}
