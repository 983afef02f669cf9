/*
 * Checks cropping at two levels: the picture component alone, driven by direct calls, and the
 * program's window, driven by injected mouse events and, where an X server can be reached, key
 * presses. The component tests lay a box out over a source image, set a rectangle in pixels or in
 * fractions of that box, and compare it with numbers worked out by hand. The window tests load a
 * photo, queue steps that run while the modal panel is open, click the crop button and look at the
 * photo once the panel has closed. The swap file holds the unedited photo, so a load must have
 * finished before a test reads or damages it.
 */
#include "AppTestSupport.h"
#include "support/LaterSteps.h"
#include "support/XKeyboard.h"

#include "app/CropController.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxScrollingSegmentController.h"

#include <gtest/gtest.h>

#include <functional>

using namespace apptest;

namespace
{
/** The panel's picture component alone, sized like the panel's and laid out over a source. */
struct InsideFixture
{
    InsideFixture (int photoWidth, int photoHeight, int width, int height)
        : source (new SxImageRgbaBytes (photoWidth, photoHeight)), inside (nullptr, source.get())
    {
        // The reset lays the box out from the component's current size, so the size has to be set
        // first.
        inside.setSize (width, height);
        inside.resetCropRect();
    }

    // Declared before the component, which is given a bare pointer to it: members are built in
    // this order and destroyed in reverse, so the image outlives its user.
    OwnedImage source;
    CropInsideComponent inside;
};

// Compares edge by edge with gtest's float tolerance of a few units in the last place. The checks
// are not fatal, so one failing case reports each wrong edge under its name.
void expectRegion (const PixelRegion& actual, const PixelRegion& expected, const char* what)
{
    EXPECT_FLOAT_EQ (actual.left, expected.left) << what;
    EXPECT_FLOAT_EQ (actual.top, expected.top) << what;
    EXPECT_FLOAT_EQ (actual.right, expected.right) << what;
    EXPECT_FLOAT_EQ (actual.bottom, expected.bottom) << what;
}
} // namespace

TEST (CropInside, PictureBoxStartsInsetAndCentredOrSmallerWhenThePanelIsTooSmall)
{
    const struct
    {
        // The photo's size, then the size given to the component.
        int w, h, vw, vh;
        PixelRegion box;
        // The expected picture is one and a half times the box counted in whole pixels with both
        // edges included, rounded down. The first box counts 352 x 233, giving 528 x 349 (349.5
        // cut); the last counts 34 x 17, giving 51 x 25 (25.5 cut).
        int pictureWidth, pictureHeight;
    } cases[] = {
        // A 400-pixel panel over a 3000 x 2000 photo: the fitted picture is (0, 0, 391, 260).
        { 3000, 2000, 392, 294, { 20.0f, 29.666666f, 371.0f, 262.33334f }, 528, 349 },
        { 400, 300, 392, 294, { 20.0f, 14.5f, 371.0f, 277.5f }, 528, 396 },
        // No room for the margins: 85 % of the fitted picture (0, 0, 39, 19), centred.
        { 400, 200, 40, 40, { 3.0f, 11.0f, 36.0f, 27.0f }, 51, 25 },
    };

    for (const auto& c : cases)
    {
        InsideFixture f (c.w, c.h, c.vw, c.vh);
        expectRegion (f.inside.getPictureBox(), c.box, "picture box");
        // After the first layout the crop rectangle covers the whole box, so both are compared
        // with the same numbers.
        expectRegion (f.inside.getCropPixels(), c.box, "crop rectangle");
        EXPECT_EQ (f.inside.getPicture().getWidth(), c.pictureWidth);
        EXPECT_EQ (f.inside.getPicture().getHeight(), c.pictureHeight);

        // Laid out once: a later reset keeps the box.
        f.inside.setSize (c.vw + 100, c.vh + 100);
        // The component is now 100 pixels larger each way, so a box laid out afresh would differ
        // from the expected one.
        f.inside.resetCropRect();
        expectRegion (f.inside.getPictureBox(), c.box, "after a second reset");
    }
}

TEST (CropInside, FractionsOfTheBoxReadBackAndSquareIsCentredOverEightyPercent)
{
    InsideFixture f (3000, 2000, 392, 294);
    auto& inside = f.inside;
    // A copy, so the later comparisons keep using the starting box while the crop rectangle
    // changes.
    const PixelRegion box = inside.getPictureBox();

    // The box is 351 x 232.67 between its edges: the whole box reads just over 1 downwards.
    expectRegion (inside.getCropRect(), { 0.0f, 0.0f, 1.0f, (262.33334f - 29.666666f) / 232.0f }, "the whole box");
    // Fractions are scaled by one less than the whole-pixel size of the box: the left edge becomes
    // 20 + 0.1 * 351 = 55.1, and the bottom edge 29.666666 + 0.9 * 232 = 238.466666.
    inside.setCropRect ({ 0.1f, 0.25f, 0.7f, 0.9f });
    EXPECT_FLOAT_EQ (inside.getCropPixels().left, box.left + 0.1f * 351.0f) << "box width 352, fractions of 351";
    EXPECT_FLOAT_EQ (inside.getCropPixels().bottom, box.top + 0.9f * 232.0f) << "box height 233, fractions of 232";
    const auto back = inside.getCropRect();
    EXPECT_NEAR (back.left, 0.1f, 1e-6f);
    EXPECT_NEAR (back.top, 0.25f, 1e-6f);
    EXPECT_NEAR (back.right, 0.7f, 1e-6f);
    EXPECT_NEAR (back.bottom, 0.9f, 1e-6f);

    inside.setAspectMode (0);
    EXPECT_NEAR (inside.getCropRect().left, 0.1f, 1e-6f) << "Custom keeps the rectangle";

    // Square discards the rectangle set above. The new one spans the tenths 0.1 to 0.9 of the
    // height, 0.8 * 232 = 185.6 pixels, and its width is made to match within a pixel.
    inside.setAspectMode (1);
    const auto& r = inside.getCropPixels();
    EXPECT_FLOAT_EQ (r.top, box.top + 0.1f * 232.0f);
    EXPECT_FLOAT_EQ (r.bottom, box.top + 0.9f * 232.0f);
    EXPECT_NEAR (r.right - r.left, r.bottom - r.top, 1.0f) << "square";
    EXPECT_NEAR ((r.left + r.right) / 2.0f, (box.left + box.right) / 2.0f, 0.01f) << "centred";
    EXPECT_FLOAT_EQ (inside.getAspectRatio(), 1.0f);
    // Fractions of width and height have different units, so even a square needs converting: half
    // the width is 0.5 * 352 / 233, about 0.755 of the height. Here the full pixel counts are
    // used, not one less.
    EXPECT_NEAR (inside.heightForWidth (DocumentPoint::of (0.5f, 0.0f)).y, 0.5f * 352.0f / 233.0f, 1e-5f);
}

TEST (CropInside, AspectRatiosAndConstrainedSizes)
{
    InsideFixture f (400, 300, 392, 294);
    auto& inside = f.inside;
    inside.setCropRect ({ 0.0f, 0.0f, 0.5f, 0.5f }); // 176 x 132 whole pixels

    // The index is the mode, except that the last entry belongs to the out-of-range mode -3, which
    // falls back to 1. Mode 0 has no fixed ratio and takes that of the current rectangle, 176 /
    // 132 = 1.3333.
    const float ratios[] = { 176.0f / 132.0f, 1.0f, 0.6666667f, 1.5f, 0.75f, 1.25f, 1.777777f, 1.0f, 1.0f };
    for (int mode = 0; mode < 9; ++mode)
    {
        // This setter leaves the rectangle alone, whereas setAspectMode (1) lays out a new one.
        inside.setAspectModeKeepingRectangle (mode == 8 ? -3 : mode);
        EXPECT_FLOAT_EQ (inside.getAspectRatio(), ratios[mode]) << mode;
    }

    // The result fits inside the given size. With mode 3, ratio 1.5, 100 x 50 is limited by its
    // height to 50 * 1.5 = 75 wide; the upright 40 x 100 has the ratio applied the other way round
    // and becomes 40 x 60.
    const struct { int mode; float w, h, cw, ch; } sizes[] = {
        { 0, 100.0f, 50.0f, 100.0f, 50.0f },
        { 1, 100.0f, 50.0f, 50.0f, 50.0f }, { 1, 30.0f, 80.0f, 30.0f, 30.0f }, { 1, 40.0f, 40.0f, 40.0f, 40.0f },
        { 3, 100.0f, 50.0f, 75.0f, 50.0f }, { 3, 40.0f, 100.0f, 40.0f, 60.0f },
    };
    for (const auto& s : sizes)
    {
        inside.setAspectModeKeepingRectangle (s.mode);
        // Not const, because constrainSize changes its argument as well as returning the size;
        // both are checked.
        auto size = DocumentPoint::of (s.w, s.h);
        const auto returned = inside.constrainSize (size);
        EXPECT_FLOAT_EQ (size.x, s.cw) << s.mode << " " << s.w << " x " << s.h;
        EXPECT_FLOAT_EQ (size.y, s.ch) << s.mode << " " << s.w << " x " << s.h;
        EXPECT_FLOAT_EQ (returned.x, size.x);
    }
}

TEST (CropInside, PressesGrabCornersWithinTwentyPixelsThenTheRectangle)
{
    // Box and rectangle (20, 14.5, 371, 277.5).
    InsideFixture f (400, 300, 392, 294);
    // Corners are tried before the inside, so a press that lies in the rectangle but near a corner
    // resizes. The reach is a distance, not a square: (385, 290) is about 18.8 from its corner and
    // still grabs it, while (391, 150) is beside the right edge, far from both corners, and grabs
    // nothing.
    const struct { juce::Point<int> at; int mode; } presses[] = {
        { { 20, 15 }, CropInsideComponent::dragTopLeft },
        { { 20, 34 }, CropInsideComponent::dragTopLeft },   // 19.5 away
        { { 20, 35 }, CropInsideComponent::dragMove },      // 20.5 away, inside
        { { 371, 14 }, CropInsideComponent::dragTopRight },
        { { 8, 270 }, CropInsideComponent::dragBottomLeft }, // outside but near
        { { 385, 290 }, CropInsideComponent::dragBottomRight },
        { { 200, 150 }, CropInsideComponent::dragMove },
        { { 200, 5 }, CropInsideComponent::dragNone },
        { { 391, 150 }, CropInsideComponent::dragNone },
    };
    for (const auto& p : presses)
    {
        // No drag follows, so the rectangle stays as it was and the fixture can serve the whole
        // table.
        f.inside.pressAt (p.at);
        EXPECT_EQ (f.inside.getDragMode(), p.mode) << p.at.toString();
    }

    f.inside.setCropPixels ({});
    f.inside.pressAt ({ 100, 100 });
    EXPECT_EQ (f.inside.getDragMode(), CropInsideComponent::dragNone) << "an empty rectangle is not moved";
}

TEST (CropInside, DragsStayInTheBoxKeepTwentyPixelsAndTheAspect)
{
    const PixelRegion box { 20.0f, 14.5f, 371.0f, 277.5f };
    // Worked from the box: 20 + 0.25 * 351 = 107.75 and 14.5 + 0.25 * 263 = 80.25, with the 0.75
    // edges found the same way. It measures 175.5 x 131.5.
    const PixelRegion middle { 107.75f, 80.25f, 283.25f, 211.75f }; // fractions 0.25 .. 0.75
    const struct
    {
        const char* what;
        int aspect;
        PixelRegion start;
        juce::Point<int> press, to;
        // A dragged corner goes to the pointer itself, while the opposite corner stays put and at
        // least 20 pixels away: 371 - 20 = 351. Square takes the shorter side: a pointer at (200,
        // 100) leaves a height of 85.5, so the right edge is 20 + 85.5 = 105.5. A move shifts by
        // the pointer's travel and stops at the box without shrinking: 371 - 175.5 = 195.5.
        PixelRegion expected;
    } drags[] = {
        // The pointer is held to whole pixels of the box: x 20..371, y 14..277.
        { "top-left out of the box", 0, box, { 21, 15 }, { -50, -50 }, { 20.0f, 14.0f, 371.0f, 277.5f } },
        { "top-left past the opposite corner", 0, box, { 21, 15 }, { 500, 500 }, { 351.0f, 257.5f, 371.0f, 277.5f } },
        { "bottom-right inwards", 0, box, { 370, 277 }, { 200, 100 }, { 20.0f, 14.5f, 200.0f, 100.0f } },
        { "bottom-right inwards, square", 1, box, { 370, 277 }, { 200, 100 }, { 20.0f, 14.5f, 105.5f, 100.0f } },
        { "top-right, square", 1, box, { 370, 15 }, { 300, 200 }, { 20.0f, 200.0f, 97.5f, 277.5f } },
        { "bottom-left past the opposite corner", 0, middle, { 108, 211 }, { 400, 0 }, { 263.25f, 80.25f, 283.25f, 100.25f } },
        { "moved against the left edge", 0, middle, { 195, 146 }, { -1000, 146 }, { 20.0f, 80.25f, 195.5f, 211.75f } },
        { "moved against the bottom right", 0, middle, { 195, 146 }, { 1000, 1000 }, { 195.5f, 146.0f, 371.0f, 277.5f } },
        { "moved by a little", 0, middle, { 195, 146 }, { 205, 141 }, { 117.75f, 75.25f, 293.25f, 206.75f } },
        { "pressed outside", 0, middle, { 50, 30 }, { 150, 130 }, middle },
    };

    for (const auto& d : drags)
    {
        // A new component for each case, so no drag starts from the result of the one before.
        InsideFixture f (400, 300, 392, 294);
        f.inside.setAspectModeKeepingRectangle (d.aspect);
        // Set after the aspect mode and in pixels, so the press meets exactly the rectangle in the
        // table, even one that is not square.
        f.inside.setCropPixels (d.start);
        f.inside.pressAt (d.press);
        f.inside.dragTo (d.to);
        expectRegion (f.inside.getCropPixels(), d.expected, d.what);
    }
}

// In the program's window ------------------------------------------------------------------

namespace
{
struct CropWindow : WindowFixture
{
    void inject (juce::Component& on, juce::Point<float> at, bool down)
    {
        auto* peer = window->getPeer();
        // The position is converted from the component to the peer's own component, because the
        // peer takes events relative to its window. Each event is stamped a second after the last,
        // so two quick clicks are not taken for a double click.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->getComponent().getLocalPoint (&on, at),
                                juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time += 1000, {}, 0);
    }

    void click (juce::Component& on)
    {
        const auto centre = on.getLocalBounds().getCentre().toFloat();
        inject (on, centre, true);
        inject (on, centre, false);
    }

    // The button stays down through a halfway point and the end point, so the component sees
    // movement before the release.
    void drag (juce::Component& on, juce::Point<float> from, juce::Point<float> to)
    {
        inject (on, from, true);
        inject (on, (from + to) / 2.0f, true);
        inject (on, to, true);
        inject (on, to, false);
    }

    /** Clicks the crop button; returns when the panel has closed. Escape closes a panel the
        steps left open, so a failing step cannot hang the test. */
    void openCrop (std::vector<std::function<void()>> steps)
    {
        // Added behind the caller's steps, so it runs last. It does nothing if the call-out has
        // already gone, which is the normal case after Apply or Escape.
        steps.push_back ([this]
        {
            if (auto* box = component->getCropCallOut())
                box->inputReleasedWhenModal();
        });
        // Queued before the click because the click does not return until the panel closes; steps
        // queued after it would come too late to act on the panel.
        const testsupport::LaterSteps later (std::move (steps), 80);
        auto* button = component->findControl ("cropButton");
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (button->isEnabled());
        click (*button);
        ASSERT_TRUE (waitUntilIdle (*component));
    }

    // Fetched anew on each call, so a check made after Apply or a load sees the component's
    // current picture.
    SxImageRgbaBytes& photo() { return *component->getSourceImageOfPhoto(); }

    static SxImageRgbaBytes unedited()
    {
        // Read back from disk, so it shows the photo as it was loaded even when the one in memory
        // has been cut.
        SxImageRgbaBytes image;
        image.readSwapFile (GenericAppComponent::swapFileName, false);
        return image;
    }

    void waitForRender() { ASSERT_TRUE (waitUntilIdle (*component)); }

    juce::int64 time = juce::Time::currentTimeMillis();
};

// Compares row by row, since the two images have rows of different lengths; a pixel takes four
// bytes. The caller must make sure that the cut area placed at (x0, y0) lies within the whole
// image.
bool sameRegion (const SxImageRgbaBytes& cut, const SxImageRgbaBytes& whole, int x0, int y0)
{
    for (int y = 0; y < cut.getHeight(); ++y)
        if (std::memcmp (cut.getRowPointer (y), whole.getRowPointer (y0 + y) + 4 * x0, (size_t) cut.getWidth() * 4) != 0)
            return false;
    return true;
}
} // namespace

TEST_F (CropWindow, DraggedSquareIsAppliedReopenedAndEscapeOrALoadLeaveThePhoto)
{
    loadPhoto (320, 200);
    testsupport::XKeyboard keyboard;
    if (keyboard.available())
        keyboard.focus (*window->getPeer());

    // Open: a modal call-out holding the 400-pixel panel; Square, then the bottom-right corner
    // dragged in; Apply.
    bool modal = false, focused = false;
    // Filled in by the steps while the panel exists and checked after openCrop returns, when the
    // panel is gone.
    juce::Rectangle<int> panelBounds, insideBounds;
    PixelRegion chosen;
    int chosenAspect = -1;
    openCrop ({
        [&]
        {
            auto* panel = component->getCropController();
            // A fatal check inside a step leaves that step only, not the test.
            ASSERT_NE (panel, nullptr);
            modal = component->getCropCallOut()->isCurrentlyModal (false);
            // The focus comes when the X server has given the call-out's window the input.
            focused = keyboard.available() && pumpUntil ([panel] { return panel->hasKeyboardFocus (true); });
            panelBounds = panel->getBounds().withPosition (0, 0);
            insideBounds = panel->getInside()->getBounds();
            // Segment positions match the aspect modes, so the second segment is Square, mode 1.
            click (*panel->getAspectControl()->getSegmentButtons()[1]);
        },
        [&]
        {
            auto& inside = *component->getCropController()->getInside();
            const auto& r = inside.getCropPixels();
            // Two pixels inside the corner is well within its 20-pixel reach. The pointer travels
            // further across than up, so the width decides the size of the square.
            drag (inside, { r.right - 2.0f, r.bottom - 2.0f }, { r.right - 90.0f, r.bottom - 40.0f });
            // Returns the rectangle as fractions and writes the aspect mode into the argument.
            chosen = component->getCropController()->getCrop (chosenAspect);
            if (const auto folder = juce::SystemStats::getEnvironmentVariable ("MUROVEL_SNAPSHOT_DIR", {}); folder.isNotEmpty())
            {
                juce::FileOutputStream out (juce::File (folder).getChildFile ("crop-panel.png"));
                // JUCE opens an existing file for appending, so the old snapshot has to be rewound
                // and cut off before the new one is written.
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out);
            }
        },
        [&] { click (*component->getCropController()->getApplyButton()); },
    });

    EXPECT_TRUE (modal);
    const int side = std::min ((int) (window->getWidth() / 1.5f), (int) (window->getHeight() / 1.5f));
    EXPECT_EQ (panelBounds, juce::Rectangle<int> (0, 0, side, side)) << "two thirds of the window";
    // With a 400-pixel panel this gives 392 x 294, the size used by most of the component tests
    // above.
    EXPECT_EQ (insideBounds, juce::Rectangle<int> (4, 27, side - 8, side - 106));
    EXPECT_TRUE (focused || ! keyboard.available());
    EXPECT_EQ (chosenAspect, 1);
    EXPECT_EQ (component->getCropController(), nullptr);
    EXPECT_EQ (component->getCropCallOut(), nullptr);

    const auto original = unedited();
    ASSERT_EQ (original.getWidth(), 320) << "the unedited photo is never cut";
    const int x0 = (int) (320.0f * chosen.left), y0 = (int) (200.0f * chosen.top);
    // The size is rounded down from the difference of the fractions, not taken between rounded
    // edges, and the check must follow the same order to agree to the pixel.
    ASSERT_EQ (photo().getWidth(), (int) (320.0f * (chosen.right - chosen.left)));
    ASSERT_EQ (photo().getHeight(), (int) (200.0f * (chosen.bottom - chosen.top)));
    EXPECT_NEAR (photo().getWidth(), photo().getHeight(), 2) << "square in the photo's pixels too";
    EXPECT_LT (photo().getWidth(), 250);
    EXPECT_TRUE (sameRegion (photo(), original, x0, y0));
    EXPECT_EQ (component->getStoredCrop(), chosen);
    EXPECT_EQ (component->getStoredCropAspect(), 1);
    // The render that follows holds the interface modal while it runs; then nothing is modal.
    waitForRender();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (component->getDocument()->getSourceImage()->getWidth(), component->getWorkingImage()->getWidth());
    EXPECT_EQ (component->getUndo().getIndex(), 0) << "editing starts over as for a new photo";
    EXPECT_TRUE (component->areControlsEnabled());

    // Reopened: the whole unedited photo with the stored rectangle and Square chosen; Escape
    // closes it and nothing is cut.
    const int cutWidth = photo().getWidth(), cutHeight = photo().getHeight();
    PixelRegion reopened;
    int reopenedAspect = -1, selectedSegment = -1;
    openCrop ({
        [&]
        {
            auto* panel = component->getCropController();
            ASSERT_NE (panel, nullptr);
            reopened = panel->getCrop (reopenedAspect);
            selectedSegment = panel->getAspectControl()->getSegmentButtons().indexOf (panel->getAspectControl()->getSelectedButton());
            // Without a keyboard to drive, the closing step that openCrop adds shuts the panel
            // instead, and the checks below hold either way.
            if (keyboard.available())
            {
                keyboard.key (testsupport::XKeyboard::escape, true);
                keyboard.key (testsupport::XKeyboard::escape, false);
            }
        },
    });
    // Near rather than equal: the stored fractions have been turned into pixels of the box and
    // back.
    EXPECT_NEAR (reopened.left, chosen.left, 1e-5f);
    EXPECT_NEAR (reopened.bottom, chosen.bottom, 1e-5f);
    EXPECT_EQ (reopenedAspect, 1);
    EXPECT_EQ (selectedSegment, 1);
    EXPECT_EQ (component->getCropController(), nullptr);
    EXPECT_EQ (photo().getWidth(), cutWidth);
    EXPECT_EQ (photo().getHeight(), cutHeight);

    // Another photo: the rectangle is forgotten, and Apply on the whole box keeps the full size.
    loadPhoto (300, 240);
    EXPECT_EQ (component->getStoredCrop(), PixelRegion {});
    EXPECT_EQ (component->getStoredCropAspect(), 0);
    // Copied before the panel opens, because photo() will give whatever picture is current after
    // Apply.
    OwnedImage loaded (photo().clone());
    openCrop ({ [&] { click (*component->getCropController()->getApplyButton()); } });
    EXPECT_TRUE (sameBytes (photo(), *loaded));
    // Apply stores the whole box even though nothing was dragged; it does not leave the empty
    // value that the load put there.
    EXPECT_EQ (component->getStoredCrop(), (PixelRegion { 0.0f, 0.0f, 1.0f, 1.0f }));
    waitForRender();
}

TEST_F (CropWindow, AnUnreadableUneditedPhotoOpensNothingAndKeepsThePhoto)
{
    loadPhoto (320, 200);
    const auto swap = SxImageRgbaBytes::swapFileFor (GenericAppComponent::swapFileName);
    ASSERT_TRUE (swap.existsAsFile());
    juce::MemoryBlock bytes;
    swap.loadFileAsData (bytes);
    // Half of the bytes are kept, so the file still exists but cannot be read as a complete image.
    swap.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    OwnedImage before (photo().clone());

    // No steps of its own: only the closing step is queued, and it finds no call-out to close.
    openCrop ({});
    EXPECT_EQ (component->getCropController(), nullptr);
    EXPECT_TRUE (sameBytes (photo(), *before));
}

TEST_F (CropWindow, ALoadWritesTheSwapFileOnlyAfterTheFirstPictureIsPainted)
{
    int calledBack = 0;
    component->callWhenFirstPictureShown ([&] { ++calledBack; });

    const auto file = writeGradientPhoto (folder.get(), 300, 240);
    // Called directly instead of through loadPhoto, so the state can be checked before the message
    // loop has run and the picture has been painted.
    ASSERT_TRUE (component->loadImageFile (file, false));
    EXPECT_TRUE (component->isSwapFilePending());
    EXPECT_FALSE (SxImageRgbaBytes::swapFileFor (GenericAppComponent::swapFileName).existsAsFile());
    EXPECT_EQ (calledBack, 0);

    // Runs the message loop until both have happened, since the callback and the writing of the
    // file are separate events.
    ASSERT_TRUE (pumpUntil ([&] { return calledBack > 0 && ! component->isSwapFilePending(); }));
    EXPECT_TRUE (component->isFirstPictureShown());
    EXPECT_FALSE (renders.isEmpty()) << "the render came first";
    EXPECT_TRUE (sameBytes (unedited(), photo()));

    // Later callers are called back at once (from the message loop).
    bool lateCall = false;
    component->callWhenFirstPictureShown ([&] { lateCall = true; });
    EXPECT_TRUE (pumpUntil ([&] { return lateCall; }));
    // A second load shows another picture, yet the callback registered at the start must not run
    // again.
    loadPhoto (320, 200);
    EXPECT_EQ (calledBack, 1) << "only the session's first picture";
}
