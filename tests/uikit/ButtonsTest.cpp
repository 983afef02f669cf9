/*
 * Exercises the kit's buttons, check box and tile drawing in three ways. Placement rules are
 * called as plain functions with numbers. Painting goes into transparent images whose pixels are
 * then sampled, so alpha shows what was drawn. Mouse behaviour is driven through a host that sends
 * moves, presses and releases at host coordinates, while recorders collect the reports.
 */
#include "ControlsTestHost.h"
#include "uikit/HorizontalTileComponent.h"
#include "uikit/KitControlsArt.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxMainMenuButton.h"
#include "uikit/SxRoundRectangleButton.h"
#include "uikit/SxScaleToFillImageButton.h"
#include "uikit/SxThreeImageButton.h"

#include <gtest/gtest.h>

namespace
{
// Calls paintButton() with the given flags, so a state can be painted without any mouse activity.
// The image starts fully transparent, and a pixel the button does not paint keeps alpha 0.
template <typename ButtonType>
juce::Image paintButtonState (ButtonType& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, highlighted, down);
    return image;
}

// The host's mouse functions take points in its own coordinates, so the centre is converted from
// the component's.
juce::Point<int> centreIn (ControlsTestHost& host, juce::Component& c)
{
    return host.getLocalPoint (&c, c.getLocalBounds().getCentre());
}
} // namespace

TEST (ImagePlacement, FitLeftAndCoverFollowTheRatioOfPictureToButton)
{
    struct Case
    {
        // Selects the function under test: cover() when true, fitLeft() when false.
        bool cover;
        // Width and height of the button, then of the picture.
        int w, h, iw, ih;
        juce::Rectangle<int> expected;
    };

    const Case cases[] = {
        { false, 190, 31, 32, 32, { 0, 0, 31, 31 } },   // the check box's box, left-aligned
        { false, 100, 100, 200, 100, { 0, 25, 100, 50 } }, // wide picture: full width, centred vertically
        { true, 100, 100, 400, 300, { -16, 0, 133, 100 } }, // overflow cut on both sides
        { true, 100, 100, 300, 400, { 0, -16, 100, 133 } },
        { true, 120, 60, 40, 20, { 0, 0, 120, 60 } },
    };

    // fitLeft() takes the smaller of the two scales and cover() the larger. A 400 x 300 picture
    // covering 100 x 100 is scaled by a third to 133 x 100; the spare 33 pixels are split, and
    // -16.5 becomes -16. A 200 x 100 picture fitted into the same button becomes 100 x 50, placed
    // at y = 25.
    for (const auto& c : cases)
    {
        const auto r = c.cover ? SxScaleToFillImageButton::cover (c.w, c.h, c.iw, c.ih)
                               : SxCheckboxImageButton::fitLeft (c.w, c.h, c.iw, c.ih);
        EXPECT_EQ (r, c.expected) << c.w << "x" << c.h << " picture " << c.iw << "x" << c.ih;
    }
}

TEST (ImagePlacement, ScaleToFillButtonDrawsItsPictureCoveringAndWholeWhenProportionsAreFree)
{
    SxScaleToFillImageButton button ("presetThumb");
    button.setSize (100, 100);
    juce::Image picture (juce::Image::ARGB, 400, 300, true);
    picture.clear (picture.getBounds(), juce::Colours::red);

    // The first false keeps the button at 100 x 100 instead of taking the picture's size. The
    // third flag preserves proportions and is the only one that changes in the second call.
    button.setImages (false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
    // Painted before the bounds are read, so they describe a drawing made with the images just
    // set.
    paintButtonState (button, false, false);
    EXPECT_EQ (button.getDrawnImageBounds(), juce::Rectangle<int> (-16, 0, 133, 100));

    button.setImages (false, true, false, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
    paintButtonState (button, false, false);
    EXPECT_EQ (button.getDrawnImageBounds(), juce::Rectangle<int> (0, 0, 100, 100));
}

TEST (ImageDrops, OnlyImageNameEndingsAreAcceptedAndOnlyWhenSwitchedOn)
{
    struct Receiver : SxImageDropCallback
    {
        void imageDropped (juce::File file) override { files.add (file.getFullPathName()); }
        juce::StringArray files;
    } receiver;

    SxScaleToFillImageButton button ("presetThumb");
    EXPECT_FALSE (button.isInterestedInFileDrag ({ "/tmp/a.jpg" })); // drops are off by default

    button.setAcceptsImageDrops (true);
    // Letter case is ignored, and the ending needs no dot, so "photojpg" passes. One matching name
    // is enough for the whole list, and an empty list is refused.
    const std::pair<juce::StringArray, bool> cases[] = {
        { { "/tmp/scan.Tiff" }, true },
        { { "/tmp/notes.txt" }, false },
        { { "/tmp/photojpg" }, true },
        { { "/tmp/notes.txt", "/tmp/raw.CR2" }, true },
        { {}, false },
    };

    for (const auto& [files, accepted] : cases)
        EXPECT_EQ (button.isInterestedInFileDrag (files), accepted) << files.joinIntoString (",");

    button.filesDropped ({ "/tmp/a.png" }, 0, 0); // no receiver: nothing happens
    button.setDropCallback (&receiver);
    // Of several dropped files only the first is handed on.
    button.filesDropped ({ "/tmp/a.png", "/tmp/b.png" }, 0, 0);
    EXPECT_EQ (receiver.files, juce::StringArray ({ "/tmp/a.png" }));
}

TEST (TextButtons, EmptyTextMakesNoLabelAndTextMakesANamedCentredLabel)
{
    SxThreeImageButton plain ("savePreferenceDoneButton", {}, false);
    EXPECT_EQ (plain.getLabel(), nullptr);
    EXPECT_EQ (plain.getNumChildComponents(), 0);

    SxThreeImageButton done ("savePreferenceDoneButton", "Done", false);
    SxRoundRectangleButton ok ("savePresetDoneButton", "Ok", "tip", 3, 0, 0, 0, 0);
    EXPECT_EQ (ok.getComponentID(), "savePresetDoneButton");
    EXPECT_EQ (ok.getTooltip(), "tip");

    for (auto* label : { done.getLabel(), ok.getLabel() })
    {
        ASSERT_NE (label, nullptr);
        // The label's name is the button's name with "label" added, so it can be looked up from
        // the button's name.
        EXPECT_EQ (label->getName(), label->getParentComponent()->getName() + "label");
        EXPECT_EQ (label->getFont().getHeight(), 12.0f);
        // Both start as true, so the false expected below can only come from the label. A label
        // that took clicks would keep them from the button beneath it.
        bool clicks = true, childClicks = true;
        label->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
    }

    // The label was made before the button had this size, so it has to follow the resize.
    done.setSize (80, 27);
    EXPECT_EQ (done.getLabel()->getBounds(), juce::Rectangle<int> (0, 0, 80, 27));
}

TEST (TextButtons, ThreeSliceButtonDimsWhenNotHoveredAndFillsWhilePressed)
{
    SxThreeImageButton button ("done", "Done", false);
    button.setSize (60, 27);
    // Makes sure the outline is strong enough to measure; on a nearly clear pixel the comparison
    // of dimmed and full alpha below would prove nothing.
    const auto artAlpha = button.getNormalMiddle().getPixelAt (6, 1).getAlpha(); // the outline's top edge
    ASSERT_GT (artAlpha, 200);

    const auto hovered = paintButtonState (button, true, false);
    const auto idle = paintButtonState (button, false, false);
    const auto pressed = paintButtonState (button, true, true);

    EXPECT_EQ (hovered.getPixelAt (30, 13).getAlpha(), 0); // outlined: the middle is clear
    // The idle state is drawn at 0.9 of the hovered one: an alpha of 255 would become about 230.
    // The slack of 2 allows for rounding.
    EXPECT_NEAR (idle.getPixelAt (30, 0).getAlpha(), hovered.getPixelAt (30, 0).getAlpha() * 0.9, 2.0);
    // The pressed state was painted with the highlight flag set as well, so being pressed wins
    // over being hovered and dims the art.
    EXPECT_NEAR (pressed.getPixelAt (30, 13).getAlpha(), 255 * 0.9, 2.0); // filled, at 0.9
}

TEST (TextButtons, AlternateArtLooksFilledOnlyWhileEnabled)
{
    SxThreeImageButton alternate ("done", {}, true);
    SxThreeImageButton plain ("done", {}, false);
    // Comparing two images with == asks whether they share the same pixel data, not whether they
    // look alike. The button must therefore hold the very same image for both states.
    EXPECT_TRUE (alternate.getNormalMiddle() == alternate.getPressedMiddle());
    EXPECT_FALSE (plain.getNormalMiddle() == plain.getPressedMiddle());

    // Disabling has to give the alternate button separate images for the two states, and enabling
    // it again must bring the shared one back.
    alternate.setEnabled (false);
    plain.setEnabled (false);
    EXPECT_FALSE (alternate.getNormalMiddle() == alternate.getPressedMiddle());
    EXPECT_FALSE (plain.getNormalMiddle() == plain.getPressedMiddle());

    alternate.setEnabled (true);
    EXPECT_TRUE (alternate.getNormalMiddle() == alternate.getPressedMiddle());
}

TEST (TextButtons, RoundRectangleIgnoresHoverAndSwapsColoursAndOutlineWhilePressed)
{
    // The colours come in pairs of normal and pressed, first for the outline and then for the
    // fill.
    SxRoundRectangleButton button ("darkButton", {}, {}, 0, argb::pack (255, 79, 195, 212), argb::pack (255, 129, 129, 129),
                                   argb::pack (255, 39, 39, 39), argb::pack (255, 49, 49, 49));
    button.setSize (40, 20);
    const auto idle = paintButtonState (button, false, false);
    const auto hovered = paintButtonState (button, true, false);
    const auto pressed = paintButtonState (button, false, true);

    // Samples a corner, the top edge, the row below it and the inside, so a hover effect on either
    // outline or fill would show.
    for (int x : { 0, 20 })
        for (int y : { 0, 1, 10 })
            EXPECT_EQ (idle.getPixelAt (x, y), hovered.getPixelAt (x, y));

    EXPECT_EQ (idle.getPixelAt (20, 10), juce::Colour (39, 39, 39));
    EXPECT_EQ (pressed.getPixelAt (20, 10), juce::Colour (49, 49, 49));
    // The 1-pixel outline covers half of the edge pixels; the 1.5-pixel one three quarters.
    EXPECT_NEAR (idle.getPixelAt (20, 0).getGreen(), (195 + 39) / 2, 3);
    // Green is used because outline and fill differ most clearly there. Idle gives (195 + 39) / 2
    // = 117, pressed (129 * 3 + 49) / 4 = 109.
    EXPECT_NEAR (pressed.getPixelAt (20, 0).getGreen(), (129 * 3 + 49) / 4, 3);
}

TEST (TileComponent, CapsTakeHalfTheirPixelWidthAndTheMiddleStretches)
{
    auto solid = [] (int w, juce::Colour c)
    {
        juce::Image image (juce::Image::ARGB, w, 10, true);
        image.clear (image.getBounds(), c);
        return image;
    };

    // Each 52-pixel cap is drawn 26 wide. On a width of 100 the left cap covers x 0 to 25, the
    // right one 74 to 99, and the 4-pixel middle is stretched over the 48 columns between them.
    HorizontalTileComponent tile (solid (52, juce::Colours::red), solid (4, juce::Colours::green),
                                  solid (52, juce::Colours::blue));
    tile.setSize (100, 27);
    juce::Image out (juce::Image::ARGB, 100, 27, true);
    juce::Graphics g (out);
    tile.paint (g);

    // The samples sit on both sides of each seam, so a cap one pixel too wide or too narrow fails.
    EXPECT_EQ (out.getPixelAt (25, 13), juce::Colours::red);
    EXPECT_EQ (out.getPixelAt (26, 13), juce::Colours::green);
    EXPECT_EQ (out.getPixelAt (73, 13), juce::Colours::green);
    EXPECT_EQ (out.getPixelAt (74, 13), juce::Colours::blue);
    EXPECT_EQ (out.getPixelAt (97, 13), juce::Colours::blue);
}

TEST (Checkbox, ClicksOnBoxOrTextToggleAndReportWhileSetCheckedStaysSilent)
{
    ControlsTestHost host;
    ControlRecorder recorder;
    auto* box = new SxCheckbox ("shouldCloseImageList", "Close after choosing", &recorder);
    host.addAndMakeVisible (box);
    box->setTopLeftPosition (10, 40);

    EXPECT_EQ (box->getBounds().getWidth(), 190);
    EXPECT_FALSE (box->isChecked());
    box->setChecked (true);
    EXPECT_TRUE (box->isChecked());
    box->setChecked (false);
    // Lets pending messages run first; otherwise a report sent late would be missed and the check
    // for silence would pass too early.
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_TRUE (recorder.reports.empty());

    // The box component stands at (10, 40) and both points are 15 pixels down. An offset of 10
    // hits the square at the left, 120 lies on the text.
    const juce::Point<int> onBox (10 + 10, 40 + 15), onText (10 + 120, 40 + 15);
    host.press (onText);
    EXPECT_TRUE (box->getImageButton()->currentImage() == box->getCheckedImage()); // held: previews the next state
    host.release (onText);
    EXPECT_TRUE (box->isChecked());
    host.press (onBox);
    host.release (onBox);
    EXPECT_FALSE (box->isChecked());
    // Two clicks give two reports, each naming the check box itself and not the part that was
    // clicked.
    EXPECT_EQ (recorder.reports, std::vector<juce::Component*> ({ box, box }));

    box->setCallback (nullptr); // a box with no callback toggles silently
    host.press (onBox);
    host.release (onBox);
    EXPECT_TRUE (box->isChecked());
    // The check box was added last, so it is the last child. Its destructor also takes it out of
    // the host.
    delete host.getChildComponent (host.getNumChildComponents() - 1);
}

TEST (MainMenuButton, ReportsPressReleaseAndTheFirstExitAfterAPress)
{
    ControlsTestHost host;
    juce::Image icon (juce::Image::ARGB, 40, 40, true);
    auto* button = new SxMainMenuButton ("originalButton", icon, "Before/After");
    host.addAndMakeVisible (button);
    sx::setBounds (*button, "16, 1, left + 50, top + 30");

    EXPECT_EQ (button->getName(), "originalButton");
    ASSERT_EQ (button->getNumChildComponents(), 1);
    // The icon is shown at 20 x 20 in the middle of the 50 x 30 button: (50 - 20) / 2 = 15 and (30
    // - 20) / 2 = 5.
    EXPECT_EQ (button->getChildComponent (0)->getBounds(), juce::Rectangle<int> (15, 5, 20, 20));

    const auto inside = centreIn (host, *button);
    const juce::Point<int> outside (300, 300);

    host.move (inside);
    host.press (inside);
    host.release (inside);
    EXPECT_TRUE (host.controlsChanged.empty()); // only when told to report

    // The counts below run on from each other: press 1, release 2, first exit 3. Entering and
    // leaving again adds nothing, because the exit report is used up until the next press.
    button->setReportsPressAndRelease (true);
    host.press (inside);
    EXPECT_EQ (host.controlsChanged.size(), 1u);
    EXPECT_TRUE (button->isDown());
    host.release (inside);
    EXPECT_EQ (host.controlsChanged.size(), 2u);
    host.move (outside);
    EXPECT_EQ (host.controlsChanged.size(), 3u);
    host.move (inside);
    host.move (outside);
    EXPECT_EQ (host.controlsChanged.size(), 3u); // no press since the last exit report

    host.move (inside);
    host.press (inside);
    // Leaving with the mouse held is the exit report for this press, and the release outside still
    // counts, which takes the total from 3 to 6.
    host.drag (outside);
    host.release (outside);
    EXPECT_EQ (host.controlsChanged.size(), 6u); // press, exit while held, release outside
    // The exit has cleared the pending press, so a later exit without a new press would stay
    // silent.
    EXPECT_FALSE (button->isPressReported());

    // The total must stay at 6: a disabled button reports neither press nor release, even with
    // reporting switched on.
    button->setEnabled (false);
    host.move (inside);
    host.press (inside);
    host.release (inside);
    EXPECT_EQ (host.controlsChanged.size(), 6u);
    delete host.getChildComponent (host.getNumChildComponents() - 1);
}
