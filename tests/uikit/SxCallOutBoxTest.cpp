/*
 * Checks a call-out bubble and the popover list shown inside one: where the bubble goes, what
 * dismisses it and who is told. The call-out tests build the box and enter the modal state by
 * hand, while the popover tests leave that to showPopover(). Key and mouse input then goes through
 * the host, and recorders count dismissals and choices separately. Results that may arrive by
 * message are read after waitUntilIdle().
 */
#include "KitTestHost.h"

#include "uikit/SxCallOutBox.h"
#include "uikit/SxPopoverComboBox.h"

#include <gtest/gtest.h>

namespace
{
// The number of entries shows whether a box reported more than once. The pointers are compared,
// not followed.
struct DismissalRecorder : public SxControlChangedCallback
{
    void controlChanged (juce::Component* c) override { told.push_back (c); }
    std::vector<juce::Component*> told;
};

// JUCE plays its alert through the look and feel, so overriding it here turns a refused click into
// a number.
struct BeepCounter : public juce::LookAndFeel_V2
{
    void playAlertSound() override { ++beeps; }
    int beeps = 0;
};

struct PopoverRecorder : public SxPopoverComboBoxCallback
{
    void popoverItemChosen (SxPopoverComboBox* box, int index) override
    {
        chosen.push_back (index);

        // The index is stored first because the box may not be touched after this. Deleting it
        // inside its own callback checks that the caller survives losing the box.
        if (deleteOnChoice)
            delete box;
    }

    void popoverClosed (SxPopoverComboBox*) override { ++closed; }
    std::vector<int> chosen;
    int closed = 0;
    bool deleteOnChoice = false;
};

juce::Point<int> inHost (const juce::Component& c, KitTestHost& host)
{
    return host.getLocalPoint (&c, c.getLocalBounds().getCentre());
}

// Returns void because a failing ASSERT leaves through a bare return. Such a failure ends this
// helper but not the calling test.
void clickOn (const juce::Component& c, KitTestHost& host)
{
    const auto where = inHost (c, host);
    host.press (where);
    host.release (where);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
}

/** A host with a button-sized target near its top, where popovers open. */
struct PopoverHost : public KitTestHost
{
    PopoverHost()
    {
        addAndMakeVisible (target);
        target.setBounds (180, 10, 40, 20);
    }

    void show (SxPopoverComboBox& box, PopoverRecorder& recorder, const juce::StringArray& texts)
    {
        box.setCallback (&recorder);

        // The items are added before the list opens, so its height can be checked against the full
        // number of them.
        for (const auto& text : texts)
            box.addItem (text);

        box.showPopover (target);
    }

    juce::Component target;
};
} // namespace

TEST (SxCallOutBox, PlacementPicksTheNearestSideAndVerticalOnlyKeepsAboveOrBelow)
{
    // The order of these values is also the index into points and offTarget below, so the three
    // must change together.
    enum Side { below, right, left, above };
    struct Case { juce::Rectangle<int> target; bool verticalOnly; Side expected; };
    // The target at (360, 140) ends 10 pixels from the host's right edge, so free placement goes
    // left, while vertical-only placement goes below. The one at (185, 270) ends at y 290, which
    // leaves too little room below and sends the bubble above.
    const Case cases[] = {
        { { 180, 10, 40, 20 }, false, below },
        { { 180, 270, 40, 20 }, false, above },
        { { 360, 140, 30, 20 }, false, left },
        { { 5, 140, 30, 20 }, false, right },
        { { 360, 140, 30, 20 }, true, below },
        { { 185, 270, 30, 20 }, true, above },
        { { 5, 140, 30, 20 }, true, below },
    };

    KitTestHost host (400, 300);

    for (const auto& c : cases)
    {
        juce::Component content;
        content.setSize (100, 60);
        SxCallOutBox box (content, c.target, &host, c.verticalOnly);
        // These are the midpoints of the target's edges. For the first target, below gives (180 +
        // 20, 10 + 20) = (200, 30).
        const juce::Point<float> points[] = {
            { (float) c.target.getCentreX(), (float) c.target.getBottom() },
            { (float) c.target.getRight(), (float) c.target.getCentreY() },
            { (float) c.target.getX(), (float) c.target.getCentreY() },
            { (float) c.target.getCentreX(), (float) c.target.getY() },
        };
        EXPECT_EQ (box.getArrowPoint(), points[c.expected]) << c.target.toString() << " " << c.verticalOnly;
        const auto centre = box.getBounds().getCentre();
        // The side is judged by the box's centre, and the entry for the expected side is the one
        // read.
        const bool offTarget[] = { centre.y > c.target.getBottom(), centre.x > c.target.getRight(),
                                   centre.x < c.target.getX(), centre.y < c.target.getY() };
        EXPECT_TRUE (offTarget[c.expected]) << "the bubble lies on the arrow's side of its target";
        EXPECT_TRUE (host.getLocalBounds().contains (box.getBounds())) << c.target.toString();

        // The content moves with the box and keeps its place after a size change.
        content.setSize (120, 80);
        // The border counts on both sides of the content. The arrow's tip has to stay where it was
        // while the bubble grows around it.
        EXPECT_EQ (box.getWidth(), 120 + 2 * box.getBorderSize());
        EXPECT_EQ (box.getArrowPoint(), points[c.expected]);
    }
}

TEST (SxCallOutBox, EscapeWithAnyModifierDismissesAndReportsOnce)
{
    for (const auto modifiers : { 0, (int) juce::ModifierKeys::shiftModifier, (int) juce::ModifierKeys::commandModifier })
    {
        KitTestHost host;
        juce::Component content;
        content.setSize (80, 40);
        DismissalRecorder owner;
        SxCallOutBox box (content, { 150, 20, 40, 20 }, &host, false);
        box.setOwner (&owner);
        host.enterModalComponent (&box, false);

        // Sent through the peer, as a real key press is, so the routing to the modal box is tested
        // too. A true result means the key was consumed.
        EXPECT_TRUE (host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, modifiers, 0)));
        EXPECT_TRUE (box.isDismissed());
        EXPECT_FALSE (box.isVisible());
        EXPECT_FALSE (box.isCurrentlyModal());
        EXPECT_TRUE (host.controlsEnabled);
        ASSERT_EQ (owner.told.size(), 1u);
        EXPECT_EQ (owner.told[0], &box);

        // A second Escape and a show followed by a hide are both ways to dismiss an open box, so
        // they would add a report if the first dismissal were not remembered.
        host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, modifiers, 0));
        box.setVisible (true);
        box.setVisible (false);
        ASSERT_TRUE (KitTestHost::waitUntilIdle());
        EXPECT_EQ (owner.told.size(), 1u) << "a dismissed box reports nothing more";
        // Returning false leaves other keys unconsumed, so JUCE can offer them elsewhere.
        EXPECT_FALSE (box.keyPressed (juce::KeyPress ('a')));
    }
}

TEST (SxCallOutBox, PressOutsideIsSilentAndItsReleaseDismisses)
{
    KitTestHost host;
    BeepCounter look;
    host.setLookAndFeel (&look);
    juce::Component content;
    content.setSize (80, 40);
    DismissalRecorder owner;
    SxCallOutBox box (content, { 150, 20, 40, 20 }, &host, false);
    box.setOwner (&owner);
    host.enterModalComponent (&box, false);

    host.move ({ 20, 280 });
    host.press ({ 20, 280 });
    // A beep or dismissal that was merely queued gets the chance to happen before the checks, so
    // the press is judged on its full effect.
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (look.beeps, 0);
    EXPECT_FALSE (box.isDismissed()) << "the press alone keeps the box";

    host.release ({ 20, 280 });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_TRUE (box.isDismissed());
    EXPECT_EQ (owner.told.size(), 1u);
    EXPECT_FALSE (box.isCurrentlyModal());

    // A click inside a box does not dismiss it.
    SxCallOutBox second (content, { 150, 20, 40, 20 }, &host, false);
    host.enterModalComponent (&second, false);
    clickOn (content, host);
    EXPECT_FALSE (second.isDismissed());
    // The click inside left this box open and modal, so the modal state is ended before the box
    // goes out of scope.
    host.exitModalComponent (&second);
    // The look was declared after the host and is destroyed first, so the host has to let go of it
    // here.
    host.setLookAndFeel (nullptr);
}

TEST (SxCallOutBox, HidingDismissesOnceAndAQuitReportsNothing)
{
    KitTestHost host;
    juce::Component content;
    content.setSize (80, 40);
    DismissalRecorder owner;

    {
        SxCallOutBox box (content, { 150, 20, 40, 20 }, &host, false);
        box.setOwner (&owner);
        host.enterModalComponent (&box, false);
        box.setVisible (false);
        EXPECT_TRUE (box.isDismissed());
        EXPECT_FALSE (box.isCurrentlyModal());
        EXPECT_EQ (owner.told.size(), 1u);
    }

    // The first box has already left its scope with one report made. The owner's count must
    // therefore still be 1 at the end.
    host.quitting = true;
    SxCallOutBox box (content, { 150, 20, 40, 20 }, &host, false);
    box.setOwner (&owner);
    host.enterModalComponent (&box, false);
    // Calls the release handler directly; no mouse event is needed to trigger the dismissal.
    box.inputReleasedWhenModal();
    EXPECT_TRUE (box.isDismissed());
    EXPECT_EQ (owner.told.size(), 1u);
    EXPECT_TRUE (box.isCurrentlyModal()) << "during a quit the box neither leaves the modal state nor reports";
    // The dismissal left the box modal, so the test ends that state itself before the box is
    // destroyed.
    box.exitModalState (0);
}

TEST (SxPopoverComboBox, ListHeightIsItemsTimesThirtyFiveUpToTheMaximum)
{
    struct Case { int items; int listHeight; bool scrollBar; };
    // Three items need 3 * 35 = 105 pixels, below the maximum of 150. Nine need 315, so the
    // scroller stops at 150 and shows its bar while the content keeps the full 315.
    const Case cases[] = { { 3, 105, false }, { 9, 150, true } };

    for (const auto& c : cases)
    {
        PopoverHost host;
        PopoverRecorder recorder;
        SxPopoverComboBox box ("openChoice", 100, 150, true);
        juce::StringArray texts;

        for (int i = 0; i < c.items; ++i)
            texts.add ("Item " + juce::String (i));

        host.show (box, recorder, texts);
        ASSERT_NE (box.getScroller(), nullptr);
        EXPECT_EQ (box.getScroller()->getHeight(), c.listHeight);
        EXPECT_EQ (box.getContent()->getHeight(), 35 * c.items);
        EXPECT_EQ (box.getScroller()->getVerticalScrollBar().isVisible(), c.scrollBar);
        EXPECT_TRUE (box.getCallOutBox()->isCurrentlyModal());
        EXPECT_FALSE (host.getBeepOnRefusedClick());

        auto* third = box.getItems()[2].getButton();
        EXPECT_EQ (third->getName(), "2");
        // The third row starts at 2 * 35 = 70. The button is 32 high, which leaves 3 pixels of the
        // row free.
        EXPECT_EQ (third->getBounds(), juce::Rectangle<int> (0, 70, 100, 32));
        ASSERT_EQ (third->getNumChildComponents(), 1);
        auto* label = third->getChildComponent (0);
        EXPECT_EQ (label->getName(), "popovercomboBoxLabel2");
        EXPECT_EQ (label->getBounds(), third->getLocalBounds());
        // The popover is still open at this point, so its call-out leaves the modal state before
        // the box and host are destroyed.
        host.exitModalComponent (box.getCallOutBox());
    }
}

TEST (SxPopoverComboBox, ClickingAnItemReportsItsIndexAndClosesTheCallOut)
{
    PopoverHost host;
    PopoverRecorder recorder;
    SxPopoverComboBox box ("openChoice", 100, 150, true);
    host.show (box, recorder, { "Open Image", "Open Project" });
    clickOn (*box.getItems()[1].getButton(), host);

    EXPECT_EQ (recorder.chosen, std::vector<int> { 1 });
    EXPECT_EQ (recorder.closed, 0) << "a choice is not a dismissal";
    // The box outlives its call-out, and the accessor returns null once the list has closed.
    EXPECT_EQ (box.getCallOutBox(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
}

TEST (SxPopoverComboBox, DismissalReportsClosedAndTheOwnerMayDeleteTheBoxWhenChoosing)
{
    PopoverHost host;
    PopoverRecorder recorder;
    SxPopoverComboBox kept ("saveChoice", 100, 150, true);
    host.show (kept, recorder, { "Save Image" });
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (recorder.closed, 1);
    EXPECT_TRUE (recorder.chosen.empty());

    recorder.deleteOnChoice = true;
    // The recorder deletes this box from inside popoverItemChosen(). The pointer dangles after the
    // click, so the checks below read just the recorder and JUCE's modal state.
    auto* deleted = new SxPopoverComboBox ("saveChoice", 100, 150, true);
    host.show (*deleted, recorder, { "Save Image", "Save Project" });
    clickOn (*deleted->getItems()[0].getButton(), host);
    EXPECT_EQ (recorder.chosen, std::vector<int> { 0 });
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (SxPopoverComboBox, SetItemEnabledChangesOnlyMatchingItems)
{
    // No popover is shown here: the buttons exist once addItem() has returned, so items can be
    // disabled before the list opens.
    SxPopoverComboBox box ("choice", 100, 150, true);
    box.addItem ("Open Image");
    box.addItem ("Open Project", juce::Image (juce::Image::ARGB, 8, 8, true));
    // A text that matches no item changes nothing, and both items stay enabled.
    box.setItemEnabled ("Nothing", false);
    EXPECT_TRUE (box.getItems()[0].getButton()->isEnabled());
    EXPECT_TRUE (box.getItems()[1].getButton()->isEnabled());
    box.setItemEnabled ("Open Project", false);
    EXPECT_TRUE (box.getItems()[0].getButton()->isEnabled());
    EXPECT_FALSE (box.getItems()[1].getButton()->isEnabled());
}
