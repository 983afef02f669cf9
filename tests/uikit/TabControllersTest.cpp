/*
 * Exercises the tab row with its page stack, the message bubble that floats above a clicked tab,
 * and the tool strip. Small fakes stand in for the layer and its selection and record what they
 * are told, while the test host supplies the general tools and the pan tool. A click goes from the
 * row to the linked stack, which switches pages and tells the layer. Much of the checking concerns
 * lifetime: pages and tools belong to the tests, bubbles delete themselves, and the controllers
 * must let go of whatever disappears first.
 */
#include "ControlsTestHost.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxTabSegmentController.h"
#include "uikit/SxTabTextAnimationComponent.h"
#include "uikit/SxToolTabController.h"

#include <gtest/gtest.h>

namespace
{
struct TestLayer : SxTabLayer
{
    void setSelectedPageIndex (int index) override { remembered = index; }
    SxTool* getCurrentTool() const override { return current; }
    std::vector<SxTool*> getToolList() const override { return tools; }

    // -1 means that the layer has not been told of a page yet.
    int remembered = -1;
    SxTool* current = nullptr;
    std::vector<SxTool*> tools;
};

struct TestSelection : SxTabLayerSelection
{
    SxTabLayer* getToolStripLayer() override { return layer; }
    // Null by default, which the strip must accept as having no layer.
    SxTabLayer* layer = nullptr;
};

struct PageRecorder : SxMainTabComponentCallback
{
    void pageSelected (SxMainTabComponent* page) override { selected.push_back (page); }
    std::vector<SxMainTabComponent*> selected;
};

/** The main window's wiring: a tab row above a page stack, and an effect's pages shown in it. */
struct TabbedWindow
{
    // Row and stack are linked both ways, because clicks travel from the row to the stack and the
    // tabs are built from the stack's pages. The links must stand before the pages are shown.
    explicit TabbedWindow (ControlsTestHost& host, int pageCount) : tabRow (new SxTabSegmentController()), stack (new SxMainTabController())
    {
        tabRow->setCentred (false);
        host.addAndMakeVisible (tabRow);
        tabRow->setBounds (40, 40, 300, 30);
        host.addAndMakeVisible (stack);
        stack->setBounds (40, 70, 300, 300);
        tabRow->setMainTabController (stack);
        stack->setTabSegments (tabRow);
        showPages (pageCount);
    }

    // The stack holds plain pointers to pages owned by the vector, so it is emptied before they
    // are destroyed. Row and stack are created with new and deleted here, while the layer, a
    // member, is still alive.
    ~TabbedWindow()
    {
        stack->clearPages();
        pages.clear();
        delete tabRow;
        delete stack;
    }

    // Replaces all pages. The order matters: the stack forgets the old pages before they are
    // destroyed, tabs are built only once all the new pages are in, and the first page is selected
    // last. The false keeps this selection from being remembered by the layer.
    void showPages (int count)
    {
        stack->setCurrentLayer (&layer);
        stack->clearPages();
        pages.clear();

        for (int i = 0; i < count; ++i)
        {
            auto page = std::make_unique<SxMainTabComponent> (true, true);
            // The name also becomes the name and the message of the page's tab.
            page->setName (juce::String (i));
            stack->addPage (page.get());
            pages.push_back (std::move (page));
        }

        stack->buildTabs();
        stack->selectIndex (0, false);
    }

    // The index is not checked, so the tab must exist. The result is in the host's coordinates, as
    // its mouse calls expect.
    juce::Point<int> tabCentre (ControlsTestHost& host, int i) const
    {
        auto* tab = tabRow->getTabs()[(size_t) i];
        return host.getLocalPoint (tab, tab->getLocalBounds().getCentre());
    }

    TestLayer layer;
    SxTabSegmentController* tabRow;
    SxMainTabController* stack;
    std::vector<std::unique_ptr<SxMainTabComponent>> pages;
};

int bubblesOn (ControlsTestHost& host)
{
    int count = 0;

    for (auto* child : host.getChildren())
        count += child->getChildComponent (0) != nullptr && child->getChildComponent (0)->getName() == "SxTabControllerMessageLabel";

    return count;
}

// Calls paint alone, so the children are left out and only what the component draws itself is
// seen. The image starts transparent, and alpha 0 therefore means that nothing was painted there.
juce::Colour paintedAt (juce::Component& c, int x, int y)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paint (g);
    return image.getPixelAt (x, y);
}
} // namespace

TEST (TabRow, HiddenWithOnePageAndHighlightBehindTheSelectedTabWithTwo)
{
    ControlsTestHost host;
    TabbedWindow one (host, 1);
    ASSERT_NE (one.tabRow->getRow(), nullptr);
    EXPECT_FALSE (one.tabRow->getRow()->isVisible());
    EXPECT_EQ (paintedAt (*one.tabRow, 10, 10).getAlpha(), 0);

    TabbedWindow two (host, 2);
    EXPECT_TRUE (two.tabRow->getRow()->isVisible());
    // A tab takes 38 pixels, its 24 pixel button with 7 on either side. Two make 76, and the
    // second button starts at 38 + 7 = 45.
    EXPECT_EQ (two.tabRow->getRow()->getBounds(), juce::Rectangle<int> (0, 0, 76, 30));
    EXPECT_EQ (two.tabRow->getTabs()[0]->getBounds(), juce::Rectangle<int> (7, 3, 24, 24));
    EXPECT_EQ (two.tabRow->getTabs()[1]->getBounds(), juce::Rectangle<int> (45, 3, 24, 24));
    EXPECT_EQ (two.tabRow->getTabs()[1]->getName(), "1");
    EXPECT_EQ (two.tabRow->getTabs()[1]->getMessage(), "1");

    // The highlight is drawn by the tab row itself, behind the buttons, and ends with the first
    // tab's 38 pixels.
    EXPECT_EQ (paintedAt (*two.tabRow, 0, 15), juce::Colour (52, 52, 52)); // tab 0 from x 0 to 37
    EXPECT_EQ (paintedAt (*two.tabRow, 37, 15), juce::Colour (52, 52, 52));
    EXPECT_EQ (paintedAt (*two.tabRow, 38, 15).getAlpha(), 0);

    auto* selected = two.tabRow->getTabs()[0];
    // The selected tab uses its selected image even in the normal state, so it looks selected
    // without the pointer over it.
    EXPECT_TRUE (selected->getNormalImage() == selected->getTabSelectedImage());
    EXPECT_TRUE (two.tabRow->getTabs()[1]->getDownImage() == two.tabRow->getTabs()[1]->getTabPressedImage());
    // Both start as true, so the false found below must have come from the tab.
    bool clicks = true, childClicks = true;
    selected->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST (TabRow, ClickingATabShowsItsPageRemembersItAndFloatsABubble)
{
    ControlsTestHost host;
    TabbedWindow window (host, 3);
    PageRecorder recorder;
    window.pages[2]->setPageCallback (&recorder);
    EXPECT_EQ (window.layer.remembered, -1); // the window's own selection is not remembered
    EXPECT_EQ (window.pages[0]->getAlpha(), 1.0f);

    host.move (window.tabCentre (host, 2));
    host.press (window.tabCentre (host, 2));
    host.release (window.tabCentre (host, 2));

    EXPECT_EQ (window.stack->getCurrentIndex(), 2);
    // Pages are switched through their alpha.
    EXPECT_EQ (window.pages[0]->getAlpha(), 0.0f);
    EXPECT_EQ (window.pages[2]->getAlpha(), 1.0f);
    EXPECT_EQ (window.layer.remembered, 2);
    EXPECT_EQ (recorder.selected, std::vector<SxMainTabComponent*> ({ window.pages[2].get() }));
    EXPECT_EQ (window.tabRow->getSelectedTab(), window.tabRow->getTabs()[2]);
    EXPECT_EQ (bubblesOn (host), 1);

    host.press (window.tabCentre (host, 2)); // the selected tab takes no clicks
    host.release (window.tabCentre (host, 2));
    // Calling the handler directly bypasses the button's refusal of clicks, so the row itself must
    // also ignore its selected tab.
    window.tabRow->buttonClicked (window.tabRow->getTabs()[2]);
    EXPECT_EQ (bubblesOn (host), 1);
    EXPECT_EQ (recorder.selected.size(), 1u);

    // Selecting the current page changes nothing, not even on the tab row.
    window.tabRow->selectTab (0, false, false);
    window.stack->selectIndex (2, true);
    EXPECT_EQ (window.tabRow->getSelectedTab(), window.tabRow->getTabs()[0]);

    // With three pages 3 is just past the end, and -1 lies before the start; neither may move the
    // stack from page 2.
    window.stack->selectIndex (3, true);
    window.stack->selectIndex (-1, true);
    // A page that was never added to the stack must be ignored like an index out of range.
    SxMainTabComponent stranger (false, false);
    window.stack->selectPage (&stranger);
    EXPECT_EQ (window.stack->getCurrentIndex(), 2);
    window.stack->selectPage (window.pages[1].get());
    EXPECT_EQ (window.stack->getCurrentIndex(), 1);

    window.tabRow->setMainTabController (nullptr); // unlinked: clicks are ignored
    window.tabRow->buttonClicked (window.tabRow->getTabs()[0]);
    // Still only the bubble of the first click: selecting a page through the stack did not float
    // another.
    EXPECT_EQ (bubblesOn (host), 1);

    // The main component deleting the bubble before its time takes its animation with it.
    for (auto* child : host.getChildren())
        if (child->getNumChildComponents() > 0 && child->getChildComponent (0)->getName() == "SxTabControllerMessageLabel")
        {
            delete child;
            // The deletion changes the list being walked, so the loop must end here.
            break;
        }

    EXPECT_EQ (bubblesOn (host), 0);
}

TEST (TabBubble, SitsAboveTheTargetInsideTheWindow)
{
    ControlsTestHost host (800, 500);
    auto* bubble = new SxTabTextAnimationComponent();
    bubble->setMessage ("Color");
    // The label's width depends on the font, so the expected positions are computed from it and
    // not written as numbers.
    const int width = bubble->getMessageLabel()->getTextWidth() + 30;

    juce::Component target;
    host.addAndMakeVisible (target);

    // The second target has its centre at 802, beyond the window's 800, and the third at 5, less
    // than half a bubble from the left edge, so these two need the limits.
    const std::pair<juce::Rectangle<int>, int> cases[] = {
        { { 300, 200, 24, 24 }, 312 - width / 2 }, // centred over the target
        { { 790, 200, 24, 24 }, 800 - width },     // ends at the right edge
        { { 0, 200, 10, 24 }, 0 },                 // never left of 0
    };

    for (const auto& [area, left] : cases)
    {
        target.setBounds (area);
        bubble->positionAbove (&target, -5);
        // The bottom edge lies 9 pixels above the target: 200 - 5 - 4 is 191, and the height of 20
        // puts the top at 171.
        EXPECT_EQ (bubble->getBubble()->getBounds(), juce::Rectangle<int> (left, 200 - 5 - 20 - 4, width, 20)) << area.toString();
        EXPECT_EQ (bubble->getMessageLabel()->getBounds().getCentre(), bubble->getBubble()->getLocalBounds().getCentre());
    }

    host.removeChildComponent (&target);
    // The bubble was never shown, so no timer will remove it. Deleting it takes the animation
    // object along, which must not be deleted separately.
    delete bubble->getBubble();
}

TEST (TabBubble, FadesInStaysFadesOutThenDeletesItselfAndItsBubble)
{
    ControlsTestHost host;
    auto* first = new SxTabTextAnimationComponent();
    // Steps the fade by hand, so the test needs no real waiting.
    SteppedClock clock (first->getAnimator());
    // Becomes null when the bubble is deleted, which makes it the one thing that can still be
    // checked after the last tick.
    juce::Component::SafePointer<SxImageComponent> bubble = first->getBubble();

    first->show (300);
    // The time until fading out counts from the call, so it includes the 300 ms of fading in and
    // leaves 1000 ms after it.
    EXPECT_EQ (first->getTimerInterval (SxTabTextAnimationComponent::fadeOutTimer), 1300);
    clock.advance (300);
    EXPECT_EQ (bubble->getAlpha(), 1.0f);

    first->timerCallback (SxTabTextAnimationComponent::fadeOutTimer);
    // The timer serves once: its tick stops it and starts the delete timer, which runs 50 ms
    // longer than the 300 ms given to show.
    EXPECT_FALSE (first->isTimerRunning (SxTabTextAnimationComponent::fadeOutTimer));
    EXPECT_EQ (first->getTimerInterval (SxTabTextAnimationComponent::deleteTimer), 350);
    first->timerCallback (SxTabTextAnimationComponent::deleteTimer);
    EXPECT_EQ (bubble, nullptr);

    // Two bubbles in quick succession, each on its own schedule, on the real loop: the second,
    // shown while the first fades out, goes after it.
    auto* a = new SxTabTextAnimationComponent();
    auto* b = new SxTabTextAnimationComponent();
    // With no display time the two schedules run through quickly on the real message loop.
    a->setDisplayTime (0);
    b->setDisplayTime (0);
    DeletionLog log;
    log.watch (*a->getBubble(), "first");
    log.watch (*b->getBubble(), "second");
    juce::Component::SafePointer<SxTabTextAnimationComponent> fading (a);
    a->show (20);
    // The stopped timer is the sign that the first bubble has begun to fade out; only then is the
    // second one shown.
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return ! fading->isTimerRunning (SxTabTextAnimationComponent::fadeOutTimer); }));
    b->show (20);
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return log.events.size() == 2; }));
    EXPECT_EQ (log.events, (std::vector<std::string> { "first deleted", "second deleted" }));
    EXPECT_EQ (bubblesOn (host), 0);
}

TEST (ToolStrip, ShowsGeneralThenLayerToolsAndFallsBackWhenTheLayerChanges)
{
    ControlsTestHost host;
    SxTool pan ("pan"), zoom ("zoom"), brushA ("brushA"), eraserA ("eraserA"), brushB ("brushB");
    host.generalTools = { &pan, &zoom };
    TestLayer layerA, layerB;
    layerA.tools = { &brushA, &eraserA };
    layerA.current = &eraserA;
    layerB.tools = { &brushB };
    TestSelection selection;
    selection.layer = &layerA;

    auto* strip = new SxToolTabController (&selection);
    host.addAndMakeVisible (strip);
    strip->setBounds (4, 0, 600, 30);
    strip->build (true, true);

    // Tools stand 39 pixels apart, general ones first: pan at 0, zoom at 39, then the layer's,
    // which puts its second tool, eraserA, at 3 x 39 = 117.
    EXPECT_EQ (pan.getBounds(), juce::Rectangle<int> (0, 3, 24, 24));
    EXPECT_EQ (zoom.getBounds(), juce::Rectangle<int> (39, 3, 24, 24));
    EXPECT_EQ (eraserA.getBounds(), juce::Rectangle<int> (117, 3, 24, 24));
    EXPECT_EQ (pan.getToolCallback(), strip);
    EXPECT_EQ (strip->getToolInsideUIComponent()->getBounds(), juce::Rectangle<int> (179, 0, 600, 27));
    EXPECT_EQ (strip->getCurrentTool(), &eraserA);
    EXPECT_EQ (host.selectedTools.back(), &eraserA);
    EXPECT_EQ (eraserA.getToolUIComponent()->getParentComponent(), strip->getToolInsideUIComponent());

    // A layer tool selected by the user shows its panel but does not become the strip's tool.
    brushA.setSelected (true);
    EXPECT_EQ (brushA.getToolUIComponent()->getParentComponent(), strip->getToolInsideUIComponent());
    EXPECT_EQ (strip->getCurrentTool(), &eraserA);
    // Zoom is a general tool, and unlike the layer's brush it does become the strip's own when
    // selected.
    zoom.setSelected (true);
    EXPECT_EQ (strip->getCurrentTool(), &zoom);
    zoom.setSelected (false);
    EXPECT_EQ (strip->getToolInsideUIComponent()->getNumChildComponents(), 0);

    // Another layer: its current tool wins over a deselected one; without one, the pan tool.
    selection.layer = &layerB;
    host.panTool = &pan;
    // Leaves a tool of the previous layer as the current one, so the rebuild has a stale choice to
    // replace.
    strip->setCurrentTool (&eraserA);
    strip->build (true, true);
    EXPECT_EQ (strip->getCurrentTool(), &pan);
    EXPECT_EQ (eraserA.getParentComponent(), nullptr);
    layerB.current = &brushB;
    // The layer's current tool is taken up even though the layer's tools are not placed in the
    // strip.
    strip->build (false, true);
    EXPECT_EQ (strip->getCurrentTool(), &brushB);
    EXPECT_EQ (brushB.getParentComponent(), nullptr); // layer tools not shown

    // Disabled twice and then rebuilt: the second call must not add another overlay, and the
    // rebuild must leave the overlay last among the children, in front of the tools, so that it
    // covers them.
    strip->setEnabled (false);
    strip->setEnabled (false);
    strip->build (true, true);
    int overlays = 0;

    for (auto* child : strip->getChildren())
        overlays += child->getName() == "blockingComponent";

    EXPECT_EQ (overlays, 1);
    EXPECT_EQ (strip->getChildren().getLast()->getName(), "blockingComponent");
    strip->setEnabled (true);
    EXPECT_EQ (strip->getBlockingComponent(), nullptr);
    EXPECT_TRUE (strip->isEnabled());

    // The strip goes; the tools and their panels, which it never owned, stay whole.
    delete strip;
    EXPECT_EQ (pan.getParentComponent(), nullptr);
    EXPECT_EQ (brushB.getToolUIComponent()->getParentComponent(), nullptr);
    EXPECT_EQ (pan.getToolCallback(), nullptr);
    // The tools are locals declared after the host and are destroyed before it, so the host's list
    // is emptied while its pointers are still valid.
    host.generalTools.clear();
}

TEST (ToolStrip, AToolThatGoesIsNotTheStripsToolAnyMore)
{
    ControlsTestHost host;
    SxTool pan ("pan");
    // Held by a pointer so that it can be destroyed while the strip still has it as its current
    // tool.
    auto zoom = std::make_unique<SxTool> ("zoom");
    host.generalTools = { &pan, zoom.get() };
    host.panTool = &pan;
    TestSelection selection;
    SxToolTabController strip (&selection);
    strip.build (true, true);
    zoom->setSelected (true);
    ASSERT_EQ (strip.getCurrentTool(), zoom.get());

    // Taken off the host's list before it is destroyed, because the next build goes through that
    // list.
    host.generalTools = { &pan };
    zoom.reset();
    // The strip drops the tool as soon as it is destroyed, without a rebuild. The build after it
    // then falls back to the pan tool.
    EXPECT_EQ (strip.getCurrentTool(), nullptr);
    strip.build (true, true);
    EXPECT_EQ (strip.getCurrentTool(), &pan);
    host.generalTools.clear();
}

// No general tools, no pan tool and a null layer: the build must get through with nothing to place
// and nothing to select.
TEST (ToolStrip, WithNoToolsAtAllShowsNothing)
{
    ControlsTestHost host;
    TestSelection selection;
    SxToolTabController strip (&selection);
    strip.build (true, true);
    EXPECT_EQ (strip.getNumChildComponents(), 0);
    EXPECT_EQ (strip.getCurrentTool(), nullptr);
}
