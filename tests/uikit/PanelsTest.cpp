/*
 * Checks the geometry of SxPanelComponent for each pair of its flags, then the life of
 * SxNamingDialog from opening to deletion. The dialog enters the host and its modal state on
 * construction, slides in for 450 ms, slides out for 400 ms after a button or key, and deletes
 * itself from a later turn of the message loop. The tests drive the slides with a SteppedClock and
 * then pump messages until a SafePointer to the dialog turns null. What the owner was told is read
 * from a NameRecorder.
 */
#include "ControlsTestHost.h"
#include "uikit/SxNamingDialog.h"

#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using testsupport::findDescendantNamed;

// Plays the dialog's owner. Besides the name it notes the state of the dialog at the moment of the
// call, which cannot be looked up later because the dialog is deleted soon after.
struct NameRecorder : SxNamingDialogCallback
{
    void nameEntered (const juce::String& text, SxNamingDialog* dialog) override
    {
        names.add (text);
        yWhenTold = dialog->getY();
        childrenWhenTold = dialog->getNumChildComponents();
    }

    juce::StringArray names;
    // Starting values that differ from the expected -222 and 0, so a callback that never came
    // cannot pass for a correct one.
    int yWhenTold = 0, childrenWhenTold = -1;
};

} // namespace

TEST (SxPanelComponent, TitleFrameAndBodyFollowTheFlags)
{
    struct Case
    {
        bool noTitle, extraBottom;
        juce::Rectangle<int> body, centreInset, topInset;
        bool titleBarShown;
    };

    // The flags interact. Without extraBottom, dropping the title moves the body up from 27 to 23
    // and lets it run down to 196 instead of 173. With extraBottom the body ends at 163 and stays
    // at 27 either way; only the top inset moves.
    const Case cases[] = {
        { false, false, { 5, 27, 290, 146 }, { 3, 27, 294, 146 }, { 3, 30, 294, 27 }, true },
        { true, false, { 5, 23, 290, 173 }, { 3, 23, 294, 173 }, { 3, 23, 294, 27 }, false },
        { false, true, { 5, 27, 290, 136 }, { 3, 27, 294, 136 }, { 3, 30, 294, 27 }, true },
        { true, true, { 5, 27, 290, 136 }, { 3, 27, 294, 136 }, { 3, 23, 294, 27 }, false },
    };

    for (const auto& c : cases)
    {
        SxPanelComponent panel (c.noTitle, c.extraBottom);
        panel.setSize (300, 200);
        panel.buildBody();
        panel.setTitle ("Colors");
        auto* container = findDescendantNamed (panel, "mainContainer");
        ASSERT_NE (container, nullptr);

        // Children in order: [title bar], frame, bottom inset, bottom bar, top inset, centre
        // inset, body.
        const int first = c.titleBarShown ? 1 : 0;
        ASSERT_EQ (container->getNumChildComponents(), first + 6);
        EXPECT_EQ (container->getChildComponent (first + 5)->getBounds(), c.body) << c.noTitle << c.extraBottom;
        EXPECT_EQ (findDescendantNamed (panel, "centerInsetImgComp")->getBounds(), c.centreInset) << c.noTitle << c.extraBottom;
        EXPECT_EQ (findDescendantNamed (panel, "topInsetImgComp")->getBounds(), c.topInset) << c.noTitle << c.extraBottom;
        EXPECT_EQ (container->getChildComponent (first + 1), findDescendantNamed (panel, "bottomInsetImgComp"));
        EXPECT_EQ (findDescendantNamed (panel, "bottomInsetImgComp")->getBounds(), juce::Rectangle<int> (3, 160, 294, 27));
        EXPECT_EQ (container->getChildComponent (first + 2)->getBounds(), juce::Rectangle<int> (0, 173, 300, 27));

        // The label exists and takes the title even when no title bar is shown; it is then just
        // not a child of the panel.
        ASSERT_NE (panel.getTitleLabel(), nullptr);
        EXPECT_EQ (panel.getTitleLabel()->getText(), "Colors");
        EXPECT_EQ (panel.getTitleLabel()->getParentComponent() == &panel, c.titleBarShown);

        if (c.titleBarShown)
        {
            EXPECT_EQ (panel.getTitleLabel()->getBounds(), juce::Rectangle<int> (55, 3, 190, 23));
        }
    }
}

TEST (SxNamingDialog, SlidesInModalIgnoresReturnUntilOpenThenDeliversTheNameAfterSlidingOut)
{
    ControlsTestHost host (800, 500);
    NameRecorder recorder;
    // Nothing here deletes the dialog, as it does that itself after sliding out; the SafePointer
    // lets the test see it happen.
    juce::Component::SafePointer<SxNamingDialog> dialog (new SxNamingDialog ("PresetSaveDialog", &recorder, "Save Preset"));
    SteppedClock clock (dialog->getAnimator());

    EXPECT_EQ (dialog->getParentComponent(), &host);
    // Centred at (800 - 400) / 2 = 200 and, being 150 high, parked with its lower edge one pixel
    // above the window.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (200, -151, 400, 150));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), dialog.getComponent());
    EXPECT_TRUE (host.beepOnRefusedClick);
    EXPECT_FALSE (host.controlsEnabled);
    EXPECT_EQ (dialog->getOkButton()->getBounds(), juce::Rectangle<int> (205, 97, 71, 22));
    EXPECT_EQ (dialog->getCancelButton()->getBounds(), juce::Rectangle<int> (124, 97, 71, 22));
    EXPECT_EQ (dialog->getNameBox()->getBounds(), juce::Rectangle<int> (125, 60, 150, 25));
    EXPECT_EQ (findDescendantNamed (*dialog, "savePresetLabel")->getBounds().getCentre(), juce::Point<int> (200, 45));

    dialog->getNameBox()->setText ("Warm Sepia");
    // One millisecond short of the 450 ms slide, so that the key arrives at the last moment at
    // which it must be ignored.
    clock.advance (449);
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (dialog->getClickedButton(), nullptr); // still sliding in: the key is swallowed, nothing else
    clock.advance (1);
    EXPECT_EQ (dialog->getY(), -25);

    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr); // modal ends at the click
    EXPECT_TRUE (host.controlsEnabled);
    // Must not replace the first choice: the name is still delivered below although Cancel was
    // clicked after OK.
    dialog->buttonClicked (dialog->getCancelButton()); // a second click while sliding out
    EXPECT_FALSE (dialog->keyPressed (juce::KeyPress ('a')));

    clock.advance (399);
    EXPECT_TRUE (dialog->getAnimator().isAnimating (dialog));
    clock.advance (1);
    EXPECT_EQ (dialog->getY(), -222);
    EXPECT_TRUE (recorder.names.isEmpty()); // only from a later turn of the message loop

    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return dialog == nullptr; }));
    EXPECT_EQ (recorder.names, juce::StringArray ({ "Warm Sepia" }));
    EXPECT_EQ (recorder.yWhenTold, -222);
    // The dialog's children are already gone when the owner is called, so the name has to be taken
    // from the box before that.
    EXPECT_EQ (recorder.childrenWhenTold, 0);
}

TEST (SxNamingDialog, EscapeClosesWithoutTellingTheOwner)
{
    ControlsTestHost host (800, 500);
    NameRecorder recorder;
    juce::Component::SafePointer<SxNamingDialog> dialog (new SxNamingDialog ("ProjectSaveDialog", &recorder, "Save Project"));
    SteppedClock clock (dialog->getAnimator());
    // Completes the slide in, since keys may be ignored before that.
    clock.advance (450);

    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    clock.advance (400);
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return dialog == nullptr; }));
    // Checked once the dialog is gone, when a late report would already have arrived.
    EXPECT_TRUE (recorder.names.isEmpty());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (SxNamingDialog, OwnerDeletedWhileItSlidesAwayIsNeverTold)
{
    ControlsTestHost host (800, 500);
    // Held by pointer so that the owner can be destroyed in mid-slide, 200 ms into the 400.
    auto recorder = std::make_unique<NameRecorder>();
    juce::Component::SafePointer<SxNamingDialog> dialog (new SxNamingDialog ("PresetSaveDialog", recorder.get(), "Save Preset"));
    SteppedClock clock (dialog->getAnimator());
    clock.advance (450);

    dialog->getNameBox()->setText ("Orphan");
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    clock.advance (200);
    recorder.reset(); // the owner goes while the dialog is still on its way out
    // The dialog must lose its callback as soon as the owner is destroyed, not just when it is
    // about to call it.
    EXPECT_EQ (dialog->getCallback(), nullptr);
    clock.advance (200);

    // A call to the deleted owner would crash here, or stop an AddressSanitizer run.
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return dialog == nullptr; }));
}

TEST (SxNamingDialog, NameBoxTakesTwentyLettersDigitsUnderscoresHyphensAndSpaces)
{
    ControlsTestHost host (800, 500);
    auto* dialog = new SxNamingDialog ("PresetSaveDialog", nullptr, "Save Preset");
    auto& box = *dialog->getNameBox();

    // Refused characters are dropped one by one and the rest is kept; the 26 letters are cut after
    // the twentieth, t.
    const std::pair<const char*, const char*> cases[] = {
        { "My preset_2-b", "My preset_2-b" },
        { "v1.0/final!", "v10final" },
        { "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst" },
    };

    for (const auto& [typed, kept] : cases)
    {
        box.clear();
        // JUCE applies a text editor's input restrictions to inserted text but not to setText, so
        // the text has to go in this way. The box is emptied first because earlier text would
        // count towards the limit.
        box.insertTextAtCaret (typed);
        EXPECT_EQ (box.getText(), juce::String (kept)) << typed;
    }

    // This dialog is never closed, so it does not delete itself and has to be removed before the
    // host goes.
    delete dialog;
}
