/*
 * Checks the dialog form of a colour picker at two host widths: 900 gives a modal call-out and 300
 * gives a panel laid over the host. In the wide form the opening click does not return until the
 * dialog closes, so whatever must happen meanwhile is queued first with runLater(). In the narrow
 * form the click returns at once and the test goes on step by step. The number of recorded colours
 * tells live picks from reports made on closing, and the last test deletes the picker while it is
 * open.
 */
#include "KitTestHost.h"

#include "uikit/SxColorPicker.h"

#include <gtest/gtest.h>

namespace
{
struct DialogColourRecorder : public SxColorPickerCallback
{
    void colorPickerChanged (SxColorPicker*, PackedArgb c) override { colours.push_back (c); }
    std::vector<PackedArgb> colours;
};

struct DialogHost : public KitTestHost
{
    DialogHost (int width, int height) : KitTestHost (width, height)
    {
        picker = new SxColorPicker ("toneColor", juce::Colours::white, juce::Colours::white, true);
        addAndMakeVisible (picker);
        picker->setBounds (width - 30, 5, 23, 23);
        picker->setCallback (&recorder);
    }

    // The safe pointer is null if a test has already deleted the picker, and deleting null does
    // nothing. The body runs before the members are destroyed, so the recorder still exists while
    // the picker goes.
    ~DialogHost() override { delete picker.getComponent(); }

    juce::Point<int> centreOf (juce::Component& c) { return getLocalPoint (&c, c.getLocalBounds().getCentre()); }

    void click (juce::Point<int> where)
    {
        move (where);
        press (where);
        release (where);
    }

    /** A point in the selector's colour square (its largest child). */
    juce::Point<int> inColourSpace (juce::Point<float> relative)
    {
        juce::Component* square = nullptr;

        for (auto* child : picker->getSelector()->getChildren())
            if (square == nullptr || child->getWidth() * child->getHeight() > square->getWidth() * square->getHeight())
                square = child;

        // The relative point runs from 0 to 1 along both sides. On a side of 200 pixels, 0.8 gives
        // 160, and toInt() cuts any fraction.
        const auto local = square->getLocalBounds().toFloat();
        return getLocalPoint (square, juce::Point<float> (local.getWidth() * relative.x,
                                                          local.getHeight() * relative.y).toInt());
    }

    juce::Component::SafePointer<SxColorPicker> picker;
    DialogColourRecorder recorder;
};

} // namespace

TEST (SxColorPickerDialog, WideFormIsAModalCallOutThatReportsLiveAndClosesSilentlyOnEscape)
{
    DialogHost host (900, 600);
    auto& picker = *host.picker;

    // Filled in while the dialog is open, because the panel and call-out are gone by the time the
    // opening click returns.
    juce::Rectangle<int> panelBounds, selectorBounds;
    bool modal = false, doneHidden = false, panelInCallOut = false;
    juce::String title;

    // Queued before the click, which blocks, and listed in the order the steps must run: inspect
    // and pick a colour, then close.
    const auto later = KitTestHost::runLater ({
        [&]
        {
            auto* panel = picker.getDialogPanel();
            // Passing false asks whether the call-out is modal at all, not whether it is the
            // foremost modal component.
            modal = picker.getCallOut() != nullptr && picker.getCallOut()->isCurrentlyModal (false);
            panelInCallOut = panel != nullptr && panel->getParentComponent() == picker.getCallOut();
            panelBounds = panel->getLocalBounds();
            selectorBounds = picker.getSelector()->getBounds();
            doneHidden = picker.getDoneButton() != nullptr && ! picker.getDoneButton()->isVisible();
            title = panel->getTitle();
            // The pick comes last in this step, so the values above describe the dialog as it
            // opened.
            host.click (host.inColourSpace ({ 0.8f, 0.3f }));
        },
        [&] { host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); },
        [&] { host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); }, // never hang
    });

    host.click (host.centreOf (picker)); // returns once the dialog has closed
    ASSERT_TRUE (KitTestHost::waitUntilIdle());

    EXPECT_TRUE (modal);
    EXPECT_TRUE (panelInCallOut);
    EXPECT_EQ (title, "Select Color");
    EXPECT_EQ (panelBounds, juce::Rectangle<int> (0, 0, 320, 405));
    // The side margins are 15 pixels, so the width is 320 - 30 = 290. The selector ends at 45 +
    // 320 = 365, leaving 40 pixels of the panel below it.
    EXPECT_EQ (selectorBounds, juce::Rectangle<int> (15, 45, 290, 320));
    EXPECT_TRUE (doneHidden) << "the wide form closes by its call-out only";

    ASSERT_EQ (host.recorder.colours.size(), 1u) << "one live report; the dismissal reports nothing";
    // The picker started out white, so a colour other than white proves that the click reached the
    // square.
    EXPECT_NE (host.recorder.colours[0], argb::pack (255, 255, 255, 255));
    EXPECT_EQ (argb::alpha (host.recorder.colours[0]), 255);
    EXPECT_EQ (picker.getPackedColor(), host.recorder.colours[0]);
    EXPECT_EQ (picker.getDialogPanel(), nullptr);
    EXPECT_EQ (picker.getCallOut(), nullptr);
    EXPECT_EQ (picker.getDoneButton(), nullptr);
    EXPECT_EQ (picker.getSelector()->getParentComponent(), nullptr) << "the picker keeps its selector";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
}

TEST (SxColorPickerDialog, NarrowFormCoversTheMainComponentAndOnlyDoneOrEscapeCloseIt)
{
    DialogHost host (300, 500);
    auto& picker = *host.picker;
    host.click (host.centreOf (picker)); // not modal: returns at once

    auto* panel = picker.getDialogPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (panel->getParentComponent(), &host);
    EXPECT_EQ (host.getIndexOfChildComponent (panel), host.getNumChildComponents() - 1) << "on top";
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 300, 500));
    // The same 15-pixel margins give 300 - 30 = 270. The selector ends at 405, which leaves 95
    // pixels for the Done button.
    EXPECT_EQ (picker.getSelector()->getBounds(), juce::Rectangle<int> (15, 45, 270, 360));
    EXPECT_TRUE (panel->hasKeyboardFocus (true));

    auto* done = picker.getDoneButton();
    ASSERT_NE (done, nullptr);
    EXPECT_EQ (done->getName(), "sxAlertDoneButton");
    EXPECT_TRUE (done->isShowing());
    // Both sizes are checked as one number: 97 * 1000 + 31.
    EXPECT_EQ (done->getBounds().getWidth() * 1000 + done->getHeight(), 97031) << "97 x 31";
    // The bottom is at 464 and the button is 31 high, so its top is at 433, which is 500 - 67.
    EXPECT_EQ (done->getBottom(), 500 - 36) << "its top 67 pixels above the panel's bottom";
    // An odd width of 97 cannot sit exactly in the middle of 300, hence the tolerance of one
    // pixel.
    EXPECT_NEAR (done->getBounds().getCentreX(), 150, 1);
    auto* label = dynamic_cast<juce::Label*> (done->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getName(), "doneLabel");
    EXPECT_EQ (label->getText(), "Done");

    // The panel covers the swatch, so a mouse click could not reach it and the handler is called
    // directly.
    picker.buttonClicked (&picker); // the swatch, while open: nothing
    EXPECT_EQ (picker.getDialogPanel(), panel);

    host.click (host.inColourSpace ({ 0.2f, 0.6f }));
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    ASSERT_EQ (host.recorder.colours.size(), 1u) << "live report";

    // Closing is finished when the release returns, so the checks follow without waiting.
    host.click (host.centreOf (*done));
    EXPECT_EQ (picker.getDialogPanel(), nullptr);
    EXPECT_EQ (picker.getDoneButton(), nullptr);
    ASSERT_EQ (host.recorder.colours.size(), 2u) << "Done reports the colour once more";
    EXPECT_EQ (host.recorder.colours[1], host.recorder.colours[0]);

    // Escape acts as Done.
    host.click (host.centreOf (picker));
    ASSERT_NE (picker.getDialogPanel(), nullptr);
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (picker.getDialogPanel(), nullptr);
    // No colour was picked since the panel reopened, so the third report comes from Escape alone.
    EXPECT_EQ (host.recorder.colours.size(), 3u);
    EXPECT_FALSE (picker.keyPressed (juce::KeyPress ('a'), nullptr));
}

TEST (SxColorPickerDialog, DeletedWhileOpenLeavesNothingBehind)
{
    // The two widths select the two forms: 900 the call-out, 300 the panel.
    for (const int width : { 900, 300 })
    {
        DialogHost host (width, 500);
        // This count includes the picker, so deleting it must leave exactly one child fewer. A
        // panel left behind would make the numbers equal.
        const int childrenBefore = host.getNumChildComponents();

        const auto later = KitTestHost::runLater ({ [&] { delete host.picker.getComponent(); } });
        host.click (host.centreOf (*host.picker));
        // In the wide form the picker is deleted while the click is still blocked. In the narrow
        // form the click may return first, so the test pumps messages until the pointer turns
        // null.
        ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return host.picker == nullptr; })) << width;
        ASSERT_TRUE (KitTestHost::waitUntilIdle());

        EXPECT_EQ (host.picker.getComponent(), nullptr) << width;
        EXPECT_EQ (host.getNumChildComponents(), childrenBefore - 1) << "no panel left behind: " << width;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << width;
        EXPECT_TRUE (host.controlsEnabled) << width;
    }
}
