/*
 * Drives the save panel the way a user does: it opens the panel on a model, finds its controls,
 * chooses formats, types a name, presses Save or Cancel, and then looks at what the completion
 * callback received. The callback gets 1 for Save and 0 for Cancel. Queued messages are delivered
 * while dispatchFor runs the loop, so each opening and each click is followed by such a wait
 * before its outcome is examined.
 */
#include "files/ImageSavePanel.h"
#include "support/TestSupport.h"

#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::findDescendantNamed;

template <typename Type>
Type& part (juce::Component& panel, const juce::String& name)
{
    // A missing component and one of another type both give null here; throwing fails the test at
    // once instead of handing out a bad reference.
    auto* found = dynamic_cast<Type*> (findDescendantNamed (panel, name));
    if (found == nullptr)
        throw std::runtime_error (("no " + name).toStdString());
    return *found;
}

/** A press and release in the middle of the component, through its window's peer. */
void click (juce::Component& c)
{
    auto* peer = c.getPeer();
    // A component outside a window has no peer. The assertion leaves only this function, so the
    // calling test goes on.
    ASSERT_NE (peer, nullptr);
    // The peer expects coordinates of its own top-level component, so the centre is converted from
    // the clicked component's space.
    const auto at = peer->getComponent().getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, 0.0f, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, 0.0f, now + 50);
}

void dispatchFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST (ImageSavePanelWindow, FormatChoicesReachTheControlsAndSaveAsksBeforeReplacing)
{
    testsupport::TemporaryFolder folder;
    ImageSavePanelModel model;
    model.setDirectory (folder.get());
    model.setNameFieldStringValue ("beach.NEF");

    // The -1 matches neither result, so a callback that did not come cannot pass for Cancel.
    int results = 0, lastResult = -1;
    juce::File chosen;
    auto* panel = ImageSavePanel::beginSheetModalForWindow (nullptr, model, [&] (int result, ImageSavePanelModel& m)
    {
        ++results;
        lastResult = result;
        chosen = m.getDirectory().getChildFile (m.getNameFieldStringValue());
    });
    dispatchFor (300);
    ASSERT_TRUE (panel->isShowing());

    auto& formats = part<juce::ComboBox> (*panel, "fileTypes");
    auto& best = part<juce::Label> (*panel, "compressionBestLabel");
    auto& slider = part<juce::Slider> (*panel, "compressionFactor");
    EXPECT_EQ (formats.getText(), "JPEG");
    EXPECT_EQ (panel->getModel().getNameFieldStringValue(), "beach.jpg");
    EXPECT_EQ (slider.getValue(), 80.0);
    EXPECT_TRUE (best.isShowing());

    const struct { int index; const char* label; bool qualityShown; const char* name; } steps[] = {
        { 1, "Lossless", true, "beach.jp2" }, { 2, "Lossless", false, "beach.png" }, { 3, "Lossless", false, "beach.tiff" },
        { 0, "Best", true, "beach.jpg" },
    };
    // Going back to the first format last checks that the slider and the label return after being
    // hidden or changed. The name keeps its stem; its ending follows the format.
    for (const auto& s : steps)
    {
        // Synchronous notification runs the panel's handlers before the next line reads the
        // controls.
        formats.setSelectedItemIndex (s.index, juce::sendNotificationSync);
        EXPECT_EQ (best.getText(), s.label) << s.index;
        EXPECT_EQ (slider.isVisible(), s.qualityShown) << s.index;
        EXPECT_EQ (panel->getModel().getNameFieldStringValue(), s.name) << s.index;
    }

    // The last step left JPEG chosen; PNG makes the name beach.png, the file that is put in the
    // way below.
    formats.setSelectedItemIndex (2, juce::sendNotificationSync);
    dispatchFor (100);
    const auto snapshot = panel->createComponentSnapshot (panel->getLocalBounds());
    juce::PNGImageFormat png;
    juce::FileOutputStream out (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("murovel-save-panel.png"));
    if (out.openedOk())
        png.writeImageToStream (snapshot, out);

    // The file exists: Save asks first, and nothing is chosen until the user agrees.
    folder.get().getChildFile ("beach.png").replaceWithText ("old");
    // Accepting deletes the panel, so the raw pointer must not be used afterwards; this one turns
    // null instead.
    juce::Component::SafePointer<juce::Component> safePanel (panel);
    click (part<juce::TextButton> (*panel, "Save"));
    dispatchFor (300);
    EXPECT_EQ (results, 0);
    auto* question = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (question, nullptr);
    // Closes the question as if its button with value 1 had been pressed; the answer is acted on
    // during the next wait.
    question->exitModalState (1);
    dispatchFor (300);

    EXPECT_EQ (results, 1);
    EXPECT_EQ (lastResult, 1);
    EXPECT_EQ (chosen, folder.get().getChildFile ("beach.png"));
    EXPECT_EQ (safePanel, nullptr); // the dialog went with its panel
}

TEST (ImageSavePanelWindow, CancelReportsZeroOnce)
{
    int results = 0, lastResult = -1;
    auto* panel = ImageSavePanel::beginSheetModalForWindow (nullptr, ImageSavePanelModel(),
                                                            [&] (int result, ImageSavePanelModel&) { ++results; lastResult = result; });
    dispatchFor (300);
    click (part<juce::TextButton> (*panel, "Cancel"));
    dispatchFor (300);
    EXPECT_EQ (results, 1);
    EXPECT_EQ (lastResult, 0);
}

// An empty name becomes Untitled with the ending of the current format, PNG at first because of
// photo.png. A relative path goes below the shown folder, a full one replaces it, and choosing a
// format afterwards still changes the ending: dunes.png becomes dunes.tiff.
TEST (ImageSavePanelWindow, APathTypedAsTheNameIsWhereThePictureGoes)
{
    testsupport::TemporaryFolder shown, elsewhere;
    ASSERT_TRUE (shown.get().getChildFile ("prints").createDirectory());
    // formatIndex: the format chosen after typing (-1: none).
    const struct { juce::String typed; int formatIndex; juce::File expected; } cases[] = {
        { "beach.png", -1, shown.get().getChildFile ("beach.png") },
        { "", -1, shown.get().getChildFile ("Untitled.png") },
        { "", 3, shown.get().getChildFile ("Untitled.tiff") },
        { "prints/beach.png", -1, shown.get().getChildFile ("prints/beach.png") },
        { elsewhere.get().getChildFile ("beach.png").getFullPathName(), -1, elsewhere.get().getChildFile ("beach.png") },
        { elsewhere.get().getChildFile ("dunes.png").getFullPathName(), 3, elsewhere.get().getChildFile ("dunes.tiff") },
    };
    for (const auto& c : cases)
    {
        ImageSavePanelModel model;
        model.setDirectory (shown.get());
        model.setNameFieldStringValue ("photo.png");
        juce::File chosen;
        auto* panel = ImageSavePanel::beginSheetModalForWindow (nullptr, model, [&] (int result, ImageSavePanelModel& m)
        {
            if (result == 1)
                chosen = m.getDirectory().getChildFile (m.getNameFieldStringValue());
        });
        dispatchFor (200);
        // The field is recognised by the text it starts with, so it has to be found before that
        // text is replaced.
        auto* nameField = dynamic_cast<juce::TextEditor*> (testsupport::findDescendant (*panel, [] (juce::Component& c) {
            auto* editor = dynamic_cast<juce::TextEditor*> (&c);
            return editor != nullptr && editor->getText() == "photo.png";
        }));
        ASSERT_NE (nameField, nullptr);
        nameField->setText (c.typed, true);
        if (c.formatIndex >= 0)
            part<juce::ComboBox> (*panel, "fileTypes").setSelectedItemIndex (c.formatIndex, juce::sendNotificationSync);
        click (part<juce::TextButton> (*panel, "Save"));
        dispatchFor (200);
        EXPECT_EQ (chosen.getFullPathName(), c.expected.getFullPathName()) << c.typed;
    }
}
