/*
 * Checks how the uikit components are positioned, owned and closed, using real framework
 * components. The first tests set bounds from text expressions through the sx functions, then read
 * back both the resulting rectangle and the remembered text. The middle ones cover child
 * ownership, kit overrides reached through a plain reference, and the delegate call. The closing
 * tests drive a KitTestHost with clicks and file drops while a modal component is up. Their
 * effects arrive through the message queue, so each gesture is followed by pumping before results
 * are read.
 */
#include "KitTestHost.h"

#include "uikit/SxComponent.h"
#include "uikit/SxInputCloseComponent.h"

#include <gtest/gtest.h>

namespace
{
struct MouseRecorder : public juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    int downs = 0, ups = 0;
};

struct DropTarget : public juce::Component, public juce::FileDragAndDropTarget
{
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& f, int, int) override { dropped = f; }
    juce::StringArray dropped;
};

// The stored pointers are for counting and comparing. A component that closes itself is already
// deleted when the list is read, so an entry must not be dereferenced then.
struct OutsideRecorder : public SxModelInputCallback
{
    void inputAttemptedOutside (SxComponent* c) override { told.push_back (c); }
    std::vector<SxComponent*> told;
};

// Both overrides record the call and then forward to the base, so a test sees that the override
// ran and also that the real effect took place.
struct CountingKitComponent : public SxComponent
{
    void setEnabled (bool flag) override { enableCalls.push_back (flag); SxComponent::setEnabled (flag); }
    void addAndMakeVisible (juce::Component* child, int z) override { ++addCalls; SxComponent::addAndMakeVisible (child, z); }
    std::vector<bool> enableCalls;
    int addCalls = 0;
};
} // namespace

TEST (SxComponent, ExpressionsResolveAgainstParentAndSiblings)
{
    struct Case { const char* expression; juce::Rectangle<int> expected; };
    // The third and fourth terms are the right and bottom edges, not a size. In the third case top
    // is 33 and bottom is 33 + 200 - 33 = 200, which leaves a height of 167. In the last, left is
    // 300 / 2 + 5 = 155 and right is 155 + 300 - 155 = 300, so the width is 145.
    const Case cases[] = {
        { "0, 0, left + parent.width, top + parent.height", { 0, 0, 300, 200 } },
        { "10, 5, left + 24, top + 24", { 10, 5, 24, 24 } },
        { "0, topBar.bottom, left + parent.width, top + parent.height - topBar.height", { 0, 33, 300, 167 } },
        { "effectControlComponent.left - 50, 0, left + 40, top +parent.height", { 194, 0, 40, 200 } },
        { "(parent.width/2) + 5, 0, left + parent.width - left, top + 20", { 155, 0, 145, 20 } },
    };

    juce::Component parent;
    parent.setSize (300, 200);
    juce::Component topBar, effects;
    // The expressions refer to siblings by component ID, so the IDs must be in place before an
    // expression is applied.
    topBar.setComponentID ("topBar");
    effects.setComponentID ("effectControlComponent");
    parent.addAndMakeVisible (topBar);
    parent.addAndMakeVisible (effects);
    topBar.setBounds (0, 0, 300, 33);
    effects.setBounds (244, 33, 56, 167);

    for (const auto& c : cases)
    {
        // A new child for each case keeps the expression and positioner of the previous case from
        // influencing the result.
        juce::Component child;
        parent.addAndMakeVisible (child);
        sx::setBounds (child, c.expression);
        EXPECT_EQ (child.getBounds(), c.expected) << c.expression;
        EXPECT_EQ (sx::getBoundsExpression (child), juce::String (c.expression));
        parent.removeChildComponent (&child);
    }
}

TEST (SxComponent, RemembersLastExpressionAcrossNumericMoves)
{
    juce::Component parent, child;
    parent.setSize (100, 80);
    parent.addAndMakeVisible (child);
    EXPECT_TRUE (sx::getBoundsExpression (child).isEmpty());

    sx::setBounds (child, "0, 0, left + parent.width, top + 10");
    // Giving the same text a second time must change nothing.
    sx::setBounds (child, "0, 0, left + parent.width, top + 10");
    // The remembered text does not depend on the positioner: it survives both the positioner's
    // removal and the numeric move that follows.
    sx::removePositioner (child);
    child.setBounds (1, 2, 3, 4);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (sx::getBoundsExpression (child), "0, 0, left + parent.width, top + 10");

    // Text that cannot be parsed is still remembered, and leaves the bounds alone.
    for (auto* bad : { "nonsense((", "1, 2, 3, +", "(5" })
    {
        sx::setBounds (child, bad);
        EXPECT_EQ (sx::getBoundsExpression (child), juce::String (bad));
        EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (1, 2, 3, 4)) << bad;
    }
}

TEST (SxComponent, DynamicExpressionFollowsParentUntilNumericExpressionReplacesIt)
{
    juce::Component parent, child;
    parent.setSize (100, 80);
    parent.addAndMakeVisible (child);

    sx::setBounds (child, "0, 0, left + parent.width, top + parent.height");
    parent.setSize (120, 90);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 120, 90));

    // Right and bottom are 25, so the size is 25 - 5 = 20 each way. Nothing here depends on the
    // parent, and the old parent-following expression must be gone, or the resize to 200 by 200
    // would stretch the child again.
    sx::setBounds (child, "5, 5, 25, 25");
    parent.setSize (200, 200);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (5, 5, 20, 20));
    child.setBounds (7, 7, 7, 7);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (7, 7, 7, 7));
}

TEST (SxComponent, DeletesTheChildrenItHoldsButNotOnesTakenOut)
{
    auto* owner = new SxComponent ("owner");
    // A SafePointer turns null when its component is deleted, which lets the test observe the
    // deletion without touching freed memory.
    juce::Component::SafePointer<juce::Component> first (new juce::Component()), second (new juce::Component());
    auto taken = std::make_unique<juce::Component>();
    owner->addAndMakeVisible (first.getComponent());
    owner->addAndMakeVisible (second.getComponent());
    owner->addAndMakeVisible (taken.get());
    // Taking the child out before the owner dies leaves the unique_ptr as its sole owner. Left
    // inside, it would be deleted twice.
    owner->removeChildComponent (taken.get());

    delete owner;
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (second.getComponent(), nullptr);
    EXPECT_EQ (taken->getParentComponent(), nullptr);
}

TEST (SxComponent, EnablingAndAddingReachTheKitClassThroughAPlainComponent)
{
    CountingKitComponent kit;
    // The framework's setEnabled and addAndMakeVisible are not virtual, so calling them directly
    // on this reference would bypass the kit overrides. The sx functions have to find the kit
    // class at run time.
    juce::Component& plain = kit;
    sx::setEnabled (plain, false);
    // Declared after kit, so it is destroyed first and detaches itself. Otherwise kit would try to
    // delete a stack object as one of its children.
    juce::Component child;
    sx::addAndMakeVisible (plain, &child);

    EXPECT_EQ (kit.enableCalls, std::vector<bool> { false });
    EXPECT_FALSE (kit.isEnabled());
    EXPECT_EQ (kit.addCalls, 1);
    EXPECT_TRUE (child.isVisible());

    juce::Component other;
    sx::setEnabled (other, false); // a framework component keeps the framework's behaviour
    EXPECT_FALSE (other.isEnabled());
}

TEST (SxComponent, ReleaseWithoutDelegateDoesNothing)
{
    SxComponent c;
    // With no delegate set, the call must simply return. The same call after setDelegate passes
    // the component itself.
    c.inputReleasedWhenModal();
    OutsideRecorder recorder;
    c.setDelegate (&recorder);
    c.inputReleasedWhenModal();
    EXPECT_EQ (recorder.told, std::vector<SxComponent*> { &c });
}

TEST (SxInputCloseComponent, ReleaseOverBlockedPanelClosesItAndNeverReachesThePanel)
{
    KitTestHost host;
    MouseRecorder panel;
    host.addAndMakeVisible (panel);
    panel.setBounds (0, 0, 200, 300);

    // Allocated on the heap because it deletes itself on closing; the SafePointer shows when that
    // has happened.
    juce::Component::SafePointer<SxInputCloseComponent> box (new SxInputCloseComponent ("aboutBox"));
    OutsideRecorder recorder;
    box->setDelegate (&recorder);
    // Adding the box to the host is enough to make it modal. The test never enters a modal state
    // itself, yet the host's beep flag and controls are switched off afterwards.
    host.addAndMakeVisible (box.getComponent());
    box->setBounds (250, 50, 100, 100);
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_FALSE (host.beepOnRefusedClick);
    EXPECT_FALSE (host.controlsEnabled);

    // (50, 50) lies inside the panel, which spans x 0 to 200, and outside the box, which starts at
    // x 250.
    host.move ({ 50, 50 });
    host.press ({ 50, 50 });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_NE (box.getComponent(), nullptr); // the press alone is only refused
    host.release ({ 50, 50 });
    // The box goes away through the message loop, so the test pumps until the pointer is null
    // instead of expecting it right after the release.
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return box == nullptr; }));
    ASSERT_TRUE (KitTestHost::waitUntilIdle());

    EXPECT_EQ (box.getComponent(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (recorder.told.size(), 1u);
    EXPECT_TRUE (host.beepOnRefusedClick);
    EXPECT_TRUE (host.controlsEnabled);
    // Closing the box uses up the click: neither half of it may be passed on to the panel that was
    // blocked.
    EXPECT_EQ (panel.downs, 0);
    EXPECT_EQ (panel.ups, 0);

    // With no modal component left, clicks reach the panel again.
    host.press ({ 50, 50 });
    host.release ({ 50, 50 });
    EXPECT_EQ (panel.downs, 1);
    EXPECT_EQ (panel.ups, 1);
}

TEST (SxInputCloseComponent, ClickInsideItKeepsItOpen)
{
    KitTestHost host;
    juce::Component::SafePointer<SxInputCloseComponent> box (new SxInputCloseComponent ("aboutBox"));
    host.addAndMakeVisible (box.getComponent());
    box->setBounds (250, 50, 100, 100);

    host.move ({ 260, 60 });
    // (260, 60) is 10 pixels inside the box's top left corner.
    host.press ({ 260, 60 });
    host.release ({ 260, 60 });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    ASSERT_NE (box.getComponent(), nullptr);
    EXPECT_TRUE (box->isCurrentlyModal());
    // The box is still open here, so the test has to end its modal state and delete it.
    host.exitModalComponent (box.getComponent());
    delete box.getComponent();
}

TEST (SxInputCloseComponent, FileDropClosesItAndIsThenDelivered)
{
    KitTestHost host;
    DropTarget target;
    host.addAndMakeVisible (target);
    target.setBounds (0, 0, 200, 300);
    juce::Component::SafePointer<SxInputCloseComponent> box (new SxInputCloseComponent ("aboutBox"));
    host.addAndMakeVisible (box.getComponent());
    box->setBounds (250, 50, 100, 100);

    // The drop point is over the target, which the box blocks at that moment. The drop first
    // closes the box and reaches the target later, hence the wait before the checks.
    EXPECT_TRUE (host.dropFiles ({ 40, 40 }, { "/tmp/a.jpg" }));
    ASSERT_TRUE (KitTestHost::waitUntilIdle());

    EXPECT_EQ (box.getComponent(), nullptr);
    EXPECT_EQ (target.dropped, juce::StringArray { "/tmp/a.jpg" });
}

TEST (SxInputCloseComponent, DropStaysDiscardedWhileAnotherModalPanelBlocksTheTarget)
{
    KitTestHost host;
    DropTarget target;
    host.addAndMakeVisible (target);
    target.setBounds (0, 0, 200, 300);
    SxComponent dialog ("dialog"); // a kit panel that ignores releases outside it
    host.addAndMakeVisible (dialog);
    dialog.setBounds (250, 50, 100, 100);
    host.enterModalComponent (&dialog, true);

    // Same drop as in the previous test, but this dialog stays modal, so the files must not arrive
    // even after the queue has drained.
    host.dropFiles ({ 40, 40 }, { "/tmp/a.jpg" });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_TRUE (target.dropped.isEmpty());
    EXPECT_TRUE (dialog.isCurrentlyModal());
    // The dialog is a local variable, so its modal state is ended before it goes out of scope.
    host.exitModalComponent (&dialog);
}
