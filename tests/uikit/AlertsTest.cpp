/*
 * Tests the sliding alerts from construction to their own deletion. An alert is created modal
 * above the host, slides in, takes a button click, slides out, reports to its callback and then
 * deletes itself. The animation is moved by a stepped clock, while the report and deletion arrive
 * through the message loop, which pumpUntil() runs. The tests hold alerts through SafePointer,
 * which turns null on deletion, so that moment can be waited for and nothing is deleted by hand.
 */
#include "ControlsTestHost.h"
#include "uikit/SxAlertComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** Logs an alert's reports beside its deletion, in the order they happen. */
struct AlertEvents : SxControlChangedCallback
{
    // Notes whether anything was still modal at the moment of the report, so the text in the log
    // also proves the order of the two.
    void controlChanged (juce::Component* control) override
    {
        const bool modal = juce::Component::getCurrentlyModalComponent() != nullptr;
        log.events.push_back (control == alert ? (modal ? "report while modal" : "report") : "other report");
    }

    DeletionLog log;
    // Filled in after construction, because the alert takes this recorder as a constructor
    // argument. A report made before that would be logged as "other report".
    juce::Component* alert = nullptr;
};
} // namespace

TEST (SxAlertComponent, SlidesInModalStaysCentredAndReportsThenGoes)
{
    ControlsTestHost host (800, 500);
    AlertEvents recorder;
    juce::Component::SafePointer<SxAlertComponent> alert (
        new SxAlertComponent ("tooManyLayersAlert", "Too Many Layers", "Remove a layer first.", &recorder));
    recorder.alert = alert.getComponent();
    recorder.log.watch (*alert, "alert");
    SteppedClock clock (alert->getAnimator());

    // Centred across the host: (800 - 600) / 2 = 100. At y = -201 and 200 high, the alert starts
    // just above the visible area.
    EXPECT_EQ (alert->getBounds(), juce::Rectangle<int> (100, -201, 600, 200));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), alert.getComponent());
    EXPECT_TRUE (host.beepOnRefusedClick);

    auto* done = dynamic_cast<juce::Button*> (KitTestHost::childNamed (*alert, "sxAlertDoneButton"));
    ASSERT_NE (done, nullptr);
    EXPECT_EQ (done->getBounds(), juce::Rectangle<int> (251, 149, 97, 31));
    EXPECT_EQ (done->getChildComponent (0)->getName(), "doneLabel");
    EXPECT_EQ (alert->getChildComponent (3)->getBounds(), juce::Rectangle<int> (150, 55, 435, 90)); // the message

    // One step short of the 300 the slide takes, so the click below comes while the alert is still
    // moving and must be ignored.
    clock.advance (299);
    alert->buttonClicked (done); // still sliding in
    EXPECT_FALSE (alert->isTimerRunning (SxSlidingAlertComponent::reportTimer));
    clock.advance (1);
    EXPECT_EQ (alert->getY(), -25);

    // The timer callback is called directly, which saves waiting for the real timer. The host is
    // then widened, and (1000 - 600) / 2 gives the new x of 200.
    alert->timerCallback (SxSlidingAlertComponent::anchorTimer);
    host.setSize (1000, 500);
    EXPECT_EQ (alert->getBounds(), juce::Rectangle<int> (200, -25, 600, 200)); // anchored: follows the width

    alert->buttonClicked (done);
    // The second click must not lead to a second report; the log compared at the end holds exactly
    // one.
    alert->buttonClicked (done); // during the slide-out
    EXPECT_FALSE (alert->isTimerRunning (SxSlidingAlertComponent::anchorTimer));
    clock.advance (300);
    // With a height of 200 the bottom edge is now at -72, fully out of view, yet the alert stays
    // modal until it reports.
    EXPECT_EQ (alert->getY(), -272);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), alert.getComponent()); // until the report
    EXPECT_TRUE (recorder.log.events.empty()) << "never from inside the click";

    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return alert == nullptr; }));
    // A plain "report" means the modal state had already ended when the callback ran, so a
    // callback can open another modal component.
    EXPECT_EQ (recorder.log.events, (std::vector<std::string> { "report", "alert deleted" }))
        << "one report once the modal state has ended, then the alert goes";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
}

TEST (SxAlertComponent, MessageWrapsIntoLinesOfSeventeenPixelText)
{
    SxAlertPaintComponent text;
    text.setSize (435, 90);
    text.setText ("This photo has too many layers to add another one. Remove a layer or flatten the picture first, then try again.");
    juce::Image image (juce::Image::ARGB, 435, 90, true);
    juce::Graphics g (image);
    text.paint (g);

    auto rowHasInk = [&image] (int y0, int y1)
    {
        // Only pixels more than half opaque count as ink, so faint antialiasing does not make a
        // row look used.
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    return true;

        return false;
    };

    EXPECT_TRUE (rowHasInk (0, 17));
    EXPECT_TRUE (rowHasInk (17, 34)); // wrapped, not squashed onto one line
    // Three lines of 17 pixels end at row 51, so this text may not need a fourth.
    EXPECT_FALSE (rowHasInk (51, 90));
}

TEST (SxPluginAlertComponent, ButtonsStandInARowAndEachChoiceReportsItsOwnWay)
{
    struct Case
    {
        const char* button;
        // True when the callback has to run inside the click itself, not after the slide-out.
        bool reportsAtOnce;
        // The name of the component handed to the callback. Cancel reports the alert itself, the
        // other two report their button.
        const char* reported;
    };

    const Case cases[] = {
        { "pluginQuitAlertApplyButton", true, "pluginQuitAlertApplyButton" },
        { "pluginQuitAlertQuitButton", false, "pluginQuitAlertQuitButton" },
        { "pluginQuitAlertCancelButton", false, "pluginQuitAlert" },
    };

    for (const auto& c : cases)
    {
        ControlsTestHost host (800, 500);
        // A new recorder for each button. It is declared before the alert and the alert is waited
        // for below, so the callback outlives its user.
        struct : SxControlChangedCallback
        {
            void controlChanged (juce::Component* control) override { names.add (control->getName()); }
            juce::StringArray names;
        } recorder;
        juce::Component::SafePointer<SxPluginAlertComponent> alert (new SxPluginAlertComponent (
            "pluginQuitAlert", "Quit or Apply?", "Plugin is active, would you like to Quit or Apply?", &recorder));
        SteppedClock clock (alert->getAnimator());

        // Apply and Quit are 10 pixels apart (366 + 97 + 10 = 473); Cancel stands further to the
        // left.
        EXPECT_EQ (alert->getApplyButton()->getBounds(), juce::Rectangle<int> (473, 135, 97, 31));
        EXPECT_EQ (alert->getQuitButton()->getBounds(), juce::Rectangle<int> (366, 135, 97, 31));
        EXPECT_EQ (alert->getCancelButton()->getBounds(), juce::Rectangle<int> (194, 135, 97, 31));

        clock.advance (300);
        auto* button = dynamic_cast<juce::Button*> (KitTestHost::childNamed (*alert, c.button));
        ASSERT_NE (button, nullptr);
        alert->buttonClicked (button);
        // Unlike SxAlertComponent, which stays modal through its slide-out, this alert gives up
        // the modal state at once.
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << c.button; // modal ends at the click
        EXPECT_EQ (recorder.names.size(), c.reportsAtOnce ? 1 : 0) << c.button;

        ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return alert == nullptr; })) << c.button;
        // Checked again after the alert has gone: Apply, which reported during the click, must not
        // report a second time.
        EXPECT_EQ (recorder.names, juce::StringArray (c.reported)) << c.button;
    }
}

TEST (SxPluginAlertComponent, WithoutCallbackItOnlySlidesOutAndGoes)
{
    ControlsTestHost host (800, 500);
    juce::Component::SafePointer<SxPluginAlertComponent> alert (new SxPluginAlertComponent ("pluginQuitAlert", "t", "m", nullptr));
    SteppedClock clock (alert->getAnimator());
    clock.advance (300);
    // With a null callback the click must still start the slide-out, and the alert must still
    // delete itself.
    alert->buttonClicked (alert->getCancelButton());
    EXPECT_TRUE (KitTestHost::pumpUntil ([&] { return alert == nullptr; }));
}
