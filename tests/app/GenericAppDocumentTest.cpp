/*
 * Exercises the picture view: zoom steps, offsets, coordinate conversion, pixel lookup, the mask
 * tint, mouse routing and the zoom animation. The geometry tests put a picture at a chosen scale
 * and offset and compare the result with arithmetic on offset + picture point * scale. Tests that
 * need real pointer events or the animation place the view on the desktop and pump messages until
 * it settles. Tools and intercepts are replaced by counters, so a test can tell who received an
 * event and what the view had recorded by then.
 */
#include "AppTestSupport.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxImageAlphaByte.h"
#include "uikit/GenericAppDocumentMouseInterceptCallback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace apptest;

namespace
{
/** A view of the size with a picture of the size, at scale s and offsets (x, y). */
struct ViewFixture
{
    ViewFixture (int viewWidth, int viewHeight, int pictureWidth, int pictureHeight, float s = 1.0f,
                 float x = 0.0f, float y = 0.0f)
        : picture (makePhoto (pictureWidth, pictureHeight))
    {
        // The size comes before the offsets, because resizing a view that already has a size
        // shifts them. Scale and offsets are written last, so a test starts from exactly the
        // values it passed in.
        view.setSize (viewWidth, viewHeight);
        view.setSourceImage (picture.get());
        view.setScale (s);
        view.setOffsetX (x);
        view.setOffsetY (y);
    }

    // Declared before the view and therefore destroyed after it, so the picture still has its
    // owner while the view lets go of its reference.
    OwnedImage picture;
    GenericAppDocument view;
};

/** A tool that counts what the view hands it. */
struct CountingTool : SxTool
{
    CountingTool() : SxTool ("countingTool") {}
    // The pressed list is read during the call, not afterwards: this shows whether the view
    // records a press before it tells the tool. A tool that has seen no press keeps
    // lastPressedCount at -1, which cannot be mistaken for an empty list.
    void mouseDown (const juce::MouseEvent& e) override { ++downs; lastPressedCount = (int) GenericAppDocument::of (getDocument())->getPressedMouseEvents().size(); lastPosition = e.position; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    void mouseDrag (const juce::MouseEvent&) override { ++drags; }
    void documentViewChanged() override { ++viewChanges; }

    int downs = 0, ups = 0, drags = 0, viewChanges = 0, lastPressedCount = -1;
    juce::Point<float> lastPosition;
};

// Stands in for the eyedropper when it holds the view; it counts presses and releases to compare
// with the tool's own counts.
struct CountingIntercept : GenericAppDocumentMouseInterceptCallback
{
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    int downs = 0, ups = 0;
};

/** The view alone in a window on the desktop, with real pointer events through its peer. */
struct ViewWindow
{
    ViewWindow()
    {
        // The window sits at (30, 30) on the desktop, but event() passes positions relative to the
        // peer, so { 60, 40 } reaches the view as (60, 40) and not as (30, 10).
        view.setBounds (30, 30, 500, 400);
        view.addToDesktop (0);
        view.setVisible (true);
    }
    // Runs before the view member is destroyed, so the peer is gone by the time the component is.
    ~ViewWindow() { view.removeFromDesktop(); }

    // A negative finger sends a mouse event; zero or more sends a touch with that index. The peer
    // is told the button state rather than a kind of event: a change from up to down becomes a
    // press, a new position while still down becomes a drag, and down to up becomes a release. Two
    // calls with down = true at different places are therefore a press and a drag.
    void event (juce::Point<int> where, bool down, int finger = -1)
    {
        const bool touch = finger >= 0;
        view.getPeer()->handleMouseEvent (touch ? juce::MouseInputSource::InputSourceType::touch
                                                : juce::MouseInputSource::InputSourceType::mouse,
                                          where.toFloat(),
                                          juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation,
                                          juce::Time::currentTimeMillis(), {}, touch ? finger : 0);
    }

    GenericAppDocument view;
};
} // namespace

TEST (GenericAppDocument, ZoomSteps)
{
    // The expected steps are 0.125, 0.25, 0.5, 0.75, 1, 2, 4 and 8, and a scale between two of
    // them goes to its neighbour: 0.6 goes in to 0.75 and out to 0.5. Beyond the ends the answers
    // are not symmetric. Zooming in from 12, 16 or 20 comes back to 8, while zooming out from 20
    // stops at 16 first. Below the bottom step, 0.1 goes to 0.125 in both directions.
    const struct { float from, in, out; } steps[] = {
        { 8.0f, 8.0f, 4.0f },      { 0.125f, 0.25f, 0.125f }, { 12.0f, 8.0f, 8.0f },  { 20.0f, 8.0f, 16.0f },
        { 0.6f, 0.75f, 0.5f },     { 1.0f, 2.0f, 0.75f },     { 0.1f, 0.125f, 0.125f }, { 3.0f, 4.0f, 2.0f },
        { 0.75f, 1.0f, 0.5f },     { 16.0f, 8.0f, 8.0f },     { 0.3f, 0.5f, 0.25f },
    };
    for (const auto& t : steps)
    {
        EXPECT_EQ (GenericAppDocument::nextZoomInStep (t.from), t.in) << t.from;
        EXPECT_EQ (GenericAppDocument::nextZoomOutStep (t.from), t.out) << t.from;
    }
    // A scale that is not a number passes through both functions. It needs isnan, since NaN
    // compares unequal even to itself and would fail EXPECT_EQ.
    EXPECT_TRUE (std::isnan (GenericAppDocument::nextZoomInStep (std::nanf (""))));
    EXPECT_TRUE (std::isnan (GenericAppDocument::nextZoomOutStep (std::nanf (""))));
}

TEST (GenericAppDocument, ZoomingInAndOutKeepsThePointUnderTheCentre)
{
    ViewFixture f (500, 400, 300, 200, 1.0f, 40.0f, 60.0f);
    const auto centre = DocumentPoint::of (250.0f, 200.0f);
    // At scale 1 with offset (40, 60) the view centre (250, 200) lies over picture point (210,
    // 140).
    const auto before = f.view.viewToImage (centre);

    f.view.zoomIn();
    EXPECT_EQ (f.view.getScale(), 2.0f);
    // The distance from the centre to the picture's corner doubles with the scale: x = 250 - 420 =
    // -170 and y = 200 - 280 = -80. Converting the centre back gives (250 + 170) / 2 = 210 and
    // (200 + 80) / 2 = 140, the same picture point as before.
    EXPECT_FLOAT_EQ (f.view.getOffsetX(), 250.0f + (40.0f - 250.0f) * 2.0f);
    EXPECT_FLOAT_EQ (f.view.getOffsetY(), 200.0f + (60.0f - 200.0f) * 2.0f);
    const auto after = f.view.viewToImage (centre);
    EXPECT_FLOAT_EQ (after.x, before.x);
    EXPECT_FLOAT_EQ (after.y, before.y);

    // The anchor is the offset that the given scale would need, computed without applying it. It
    // is asked for scale 1 because that is the step zoomOut takes from 2, so the two results can
    // be compared directly.
    const auto anchor = f.view.getZoomAnchor (1.0f);
    EXPECT_EQ (f.view.getScale(), 2.0f) << "the anchor changes nothing";
    f.view.zoomOut();
    EXPECT_EQ (f.view.getScale(), 1.0f);
    EXPECT_FLOAT_EQ (f.view.getOffsetX(), anchor.x);
    EXPECT_FLOAT_EQ (f.view.getOffsetY(), anchor.y);
}

TEST (GenericAppDocument, UnanimatedZoomToStepsUpThenClamps)
{
    // Scale 1.0 asked: 2 is set. The picture's left edge lies at 250 + (400 - 250) * 2 = 550,
    // beyond 500 - 45: it is clamped to 455; the top at 200 + (-300 - 200) * 2 = -800 puts the
    // bottom at -800 + 200 * 2 = -400 <= 45: the top becomes 45 - 400.
    ViewFixture f (500, 400, 300, 200, 1.0f, 400.0f, -300.0f);
    f.view.zoomTo (false, 1.0f);
    EXPECT_EQ (f.view.getScale(), 2.0f);
    EXPECT_FLOAT_EQ (f.view.getOffsetX(), 455.0f);
    EXPECT_FLOAT_EQ (f.view.getOffsetY(), 45.0f - 400.0f);

    // Not animated, zooming about a point is the same unanimated zoom.
    ViewFixture g (500, 400, 300, 200, 1.0f, 400.0f, -300.0f);
    g.view.zoomAboutPoint (DocumentPoint::of (10.0f, 10.0f), false, 1.0f);
    EXPECT_EQ (g.view.getScale(), 2.0f);
    EXPECT_FLOAT_EQ (g.view.getOffsetX(), 455.0f);
}

TEST (GenericAppDocument, FitAndActualSize)
{
    const struct { int vw, vh, iw, ih; float scale, x, y; } fits[] = {
        { 1000, 600, 1300, 1000, 0.57f, 129.5f, 15.0f },
        { 800, 800, 400, 200, 1.9f, 20.0f, 210.0f },
        { 501, 301, 1301, 867, std::min (0.95f * 501.0f / 1301.0f, 0.95f * 301.0f / 867.0f), 0.0f, 0.0f },
    };
    for (const auto& t : fits)
    {
        // Scale 3 and offsets 77 and 88 fit none of the rows, so a fit that leaves one of them in
        // place is noticed.
        ViewFixture f (t.vw, t.vh, t.iw, t.ih, 3.0f, 77.0f, 88.0f);
        f.view.fitToView (false);
        // The smaller of the two side ratios is used, less a margin of 5 percent. For 1300 x 1000
        // in 1000 x 600 that is 0.95 * 600 / 1000 = 0.57. A small picture is enlarged the same
        // way: 400 x 200 in 800 x 800 gives 0.95 * 2 = 1.9.
        EXPECT_FLOAT_EQ (f.view.getScale(), t.scale);
        EXPECT_FLOAT_EQ (f.view.getOffsetX(), ((float) t.vw - (float) t.iw * f.view.getScale()) / 2.0f);
        EXPECT_FLOAT_EQ (f.view.getOffsetY(), ((float) t.vh - (float) t.ih * f.view.getScale()) / 2.0f);
        // Zero marks a row without worked-out offsets, which is then checked by the centring
        // formula alone. In the first row the picture is 741 x 570 after scaling, leaving (1000 -
        // 741) / 2 = 129.5 and (600 - 570) / 2 = 15.
        if (t.x != 0.0f)
        {
            EXPECT_FLOAT_EQ (f.view.getOffsetX(), t.x);
            EXPECT_FLOAT_EQ (f.view.getOffsetY(), t.y);
        }

        // Centring has no lower limit at zero: 1300 x 1000 in 1000 x 600 starts at -150, -200,
        // with equal parts cut off on opposite sides.
        f.view.showActualSize();
        EXPECT_EQ (f.view.getScale(), 1.0f);
        EXPECT_FLOAT_EQ (f.view.getOffsetX(), (float) (t.vw - t.iw) / 2.0f);
        EXPECT_FLOAT_EQ (f.view.getOffsetY(), (float) (t.vh - t.ih) / 2.0f);
    }

    // Without a picture there is nothing to fit, centre or pan, so these calls must return with
    // scale and offset as they were.
    GenericAppDocument empty;
    empty.setSize (500, 400);
    empty.setScale (3.0f);
    empty.fitToView (false);
    empty.showActualSize();
    auto d = DocumentPoint::of (10.0f, 10.0f);
    empty.panBy (d);
    EXPECT_EQ (empty.getScale(), 3.0f);
    EXPECT_EQ (empty.getOffsetX(), 0.0f);
}

TEST (GenericAppDocument, PanningKeepsFortyFivePixelsOfThePictureInside)
{
    // A 100 x 100 picture at scale 1 in a 500 x 400 view: its left edge may lie from -55 to 455.
    const struct { float startX, dx, endX, keptDx; } pans[] = {
        { 0.0f, 100.0f, 100.0f, 100.0f },
        { 400.0f, 100.0f, 455.0f, 0.0f },
        { 0.0f, -55.0f, -55.0f, 0.0f },
        { 0.0f, -54.0f, -54.0f, -54.0f },
        { 0.0f, -500.0f, -55.0f, 0.0f },
        { 454.0f, 0.5f, 454.5f, 0.5f },
    };
    // The limits come from the 45 pixels that must stay visible: 500 - 45 = 455 on the right, and
    // 45 - 100 = -55 on the left. keptDx is what panBy leaves in its argument, and it is not the
    // distance moved: from 400 by 100 the picture moves 55 to reach 455, yet the movement comes
    // back as 0. Landing exactly on -55 counts as reaching the limit, while -54 does not.
    for (const auto& t : pans)
    {
        ViewFixture f (500, 400, 100, 100, 1.0f, t.startX, 10.0f);
        // panBy writes its answer into the point it is given, so the movement has to be a named
        // variable.
        auto d = DocumentPoint::of (t.dx, 0.0f);
        f.view.panBy (d);
        EXPECT_FLOAT_EQ (f.view.getOffsetX(), t.endX) << t.startX << " by " << t.dx;
        EXPECT_FLOAT_EQ (d.x, t.keptDx) << t.startX << " by " << t.dx;
        EXPECT_FLOAT_EQ (f.view.getOffsetY(), 10.0f);
    }

    ViewFixture f (500, 400, 100, 100, 1.0f, 10.0f, 300.0f);
    auto down = DocumentPoint::of (0.0f, 200.0f);
    f.view.panBy (down);
    // Downwards the same margin applies to the height: 300 + 200 = 500 is held at 400 - 45 = 355.
    EXPECT_FLOAT_EQ (f.view.getOffsetY(), 355.0f);
    EXPECT_EQ (down.y, 0.0f);
    EXPECT_EQ (down.extra[0], 1.0f) << "the other values pass unchanged";
}

TEST (GenericAppDocument, ConversionsAndPixelsUnderThePointer)
{
    ViewFixture f (500, 400, 120, 80, 2.0f, 30.0f, -10.0f);
    auto p = DocumentPoint::of (10.5f, 7.25f);
    p.extra[1] = 9.0f;
    // Each coordinate is scaled before the offset is added: 30 + 10.5 * 2 = 51 and -10 + 7.25 * 2
    // = 4.5. The extra values are not coordinates and must come through unchanged, hence the 9 set
    // above.
    const auto v = f.view.imageToView (p);
    EXPECT_FLOAT_EQ (v.x, 51.0f);
    EXPECT_FLOAT_EQ (v.y, 4.5f);
    EXPECT_EQ (v.extra[1], 9.0f);
    const auto back = f.view.viewToImage (v);
    EXPECT_FLOAT_EQ (back.x, 10.5f);
    EXPECT_FLOAT_EQ (back.y, 7.25f);

    const struct { float x, y; int px, py; } picks[] = {
        { 30.0f, -10.0f, 0, 0 }, { 51.0f, 4.5f, 10, 7 }, { 30.0f + 239.9f, -10.0f + 159.9f, 119, 79 },
        { 29.9f, 0.0f, -1, -1 }, { 40.0f, -10.1f, -1, -1 }, { 30.0f + 240.0f, 0.0f, -1, -1 },
        { 40.0f, -10.0f + 160.0f, -1, -1 },
    };
    for (const auto& t : picks)
    {
        // A px of -1 marks a point outside the picture, for which the view answers 0. At scale 2
        // the picture covers 240 x 160 view pixels from (30, -10); its left and top edges belong
        // to it, its right and bottom edges do not. Positions are rounded down to a pixel: 239.9 /
        // 2 = 119.95 gives column 119. The point 29.9 maps to -0.05, which would become column 0
        // if it were cut to an integer before the bounds check.
        const auto expected = t.px < 0 ? 0u : f.picture->getPixel (t.px, t.py);
        EXPECT_EQ (f.view.getPixelAt (DocumentPoint::of (t.x, t.y)), expected) << t.x << ", " << t.y;
    }

    // With no picture, lookups and measures answer zero or an empty region instead of failing.
    GenericAppDocument empty;
    EXPECT_EQ (empty.getPixelAt (DocumentPoint::of (1.0f, 1.0f)), 0u);
    EXPECT_EQ (empty.getImageBounds(), PixelRegion());
    EXPECT_EQ (empty.getImageRectInView(), PixelRegion());
    EXPECT_EQ (empty.getPreviewScale(), 0.0f);
    EXPECT_EQ (empty.getImageSize().x, 0.0f);
    EXPECT_EQ (empty.getImageSize().extra[0], 1.0f);
}

TEST (GenericAppDocument, PictureRectangleAndMeasures)
{
    // w = 300, h = 200 at 1.5: sw = 449, sh = 299, fh = 449 * 199 / 299 = 298.
    ViewFixture f (500, 400, 300, 200, 1.5f, 10.25f, -4.5f);
    // The rectangle is left, top, right, bottom, and its sides are one less than the scaled size:
    // 300 * 1.5 - 1 = 449. The height follows from the width through the picture's proportions,
    // also less one, and is cut to a whole number. Whatever remains of sh is halved to give the
    // top: (299 - 298) / 2 is 0 in whole numbers, and (149 - 147) / 2 is 1 for the tall picture
    // below.
    EXPECT_EQ (f.view.getImageRectInView(), (PixelRegion { 10.25f, -4.5f + 0.0f, 449.0f + 10.25f, 298.0f - 4.5f }));
    EXPECT_EQ (f.view.getImageBounds(), PixelRegion::ofImage (300, 200));
    // Based on the picture's own 300 pixels, not on the 450 it takes up at scale 1.5.
    EXPECT_FLOAT_EQ (f.view.getPreviewScale(), 300.0f / 1024.0f);
    EXPECT_EQ (f.view.getImageSize().x, 300.0f);
    EXPECT_EQ (f.view.getImageSize().y, 200.0f);

    ViewFixture tall (500, 400, 100, 300, 0.5f, 0.0f, 0.0f);
    // sw = 49, sh = 149, fh = 49 * 299 / 99 = 147, left 0, top 1.
    EXPECT_EQ (tall.view.getImageRectInView(), (PixelRegion { 0.0f, 1.0f, 49.0f, 148.0f }));

    ViewFixture line (500, 400, 1, 50, 3.0f, 5.0f, 6.0f);
    // A picture one pixel wide has w - 1 = 0, which the height formula would divide by. The
    // expected result has no width, and a height of 49, the unscaled 50 - 1.
    EXPECT_EQ (line.view.getImageRectInView(), (PixelRegion { 5.0f, 6.0f, 5.0f, 55.0f }));
}

TEST (GenericAppDocument, ResizingKeepsThePictureWhereItWasAgainstTheCentre)
{
    ViewFixture f (500, 400, 100, 100, 1.0f, 20.0f, 30.0f);
    // The view grows by 200 and 100, and the offsets move by half of that: 20 + 100 = 120 and 30 +
    // 50 = 80.
    f.view.setSize (700, 500);
    EXPECT_FLOAT_EQ (f.view.getOffsetX(), 120.0f);
    EXPECT_FLOAT_EQ (f.view.getOffsetY(), 80.0f);

    GenericAppDocument fresh;
    fresh.setOffsetX (7.0f);
    // Going from no size to 300 x 200 must not count as growth, or the offset set beforehand would
    // become 7 + 150 = 157.
    fresh.setSize (300, 200);
    EXPECT_EQ (fresh.getOffsetX(), 7.0f) << "the first size moves nothing";
}

TEST (GenericAppDocument, PicturesAreHeldDrawnAndRefreshedByRegion)
{
    GenericAppDocument view;
    view.setSize (400, 300);
    ASSERT_NE (view.getDropHint(), nullptr);
    view.setSourceImage (nullptr);
    EXPECT_EQ (view.getDropHint(), nullptr) << "the first picture, even none, removes the hint";
    EXPECT_EQ (view.getShownView(), nullptr);

    // The view keeps the picture alive after its maker lets go of it.
    auto* picture = new SxImageRgbaBytes (40, 30);
    picture->fill (argb::pack (255, 10, 20, 30));
    view.setSourceImage (picture);
    // From here the view's reference keeps the picture alive. The raw pointer is used until the
    // end of the test, so the release must not come before setSourceImage.
    picture->release();
    ASSERT_EQ (view.getSourceImage(), picture);
    EXPECT_EQ (view.getPixelAt (DocumentPoint::of (5.0f, 5.0f)), argb::pack (255, 10, 20, 30));

    // A display picture is drawn instead, until a source is set.
    OwnedImage display (new SxImageRgbaBytes (40, 30));
    display->fill (argb::pack (255, 120, 0, 0));
    view.setDisplayImage (display.get());
    EXPECT_EQ (view.getShownView()->getPixelAt (1, 1).getRed(), 120);
    // One reference belongs to the test's own handle and one to the view.
    EXPECT_EQ (display->getReferenceCount(), 2);
    // Setting the same source again still ends the display picture's turn: the source is drawn
    // once more, and the view's reference to the display picture is given back.
    view.setSourceImage (picture);
    EXPECT_EQ (view.getShownView()->getPixelAt (1, 1).getRed(), 10);
    EXPECT_EQ (display->getReferenceCount(), 1);

    // Pixels changed in place reach the drawn copy only inside the clipped region.
    picture->fill (argb::pack (255, 99, 99, 99));
    // The region is left, top, right, bottom in picture pixels and reaches past the 40 x 30
    // picture. Clipped, it covers columns 30 to 39 and rows 20 to 29. The checks take two opposite
    // corners inside it, then one pixel just left of it and one just above it, which still show
    // the old 10.
    view.repaintImageRegion ({ 30.0f, 20.0f, 60.0f, 50.0f });
    const auto* shown = view.getShownView();
    EXPECT_EQ (shown->getPixelAt (30, 20).getRed(), 99);
    EXPECT_EQ (shown->getPixelAt (39, 29).getRed(), 99);
    EXPECT_EQ (shown->getPixelAt (29, 29).getRed(), 10);
    EXPECT_EQ (shown->getPixelAt (39, 19).getRed(), 10);
}

TEST (GenericAppDocument, MaskShowsAsARedTintAndRefreshesItsRegion)
{
    GenericAppDocument view;
    auto* mask = new SxImageAlphaByte (8, 4);
    mask->getPixels()[0] = 255;
    // The mask is set before there is a picture, so the view has to keep it until one arrives.
    // After the release below, the view's reference is what keeps the mask pointer usable.
    view.setMaskOverlay (mask, nullptr);
    mask->release();

    OwnedImage picture (new SxImageRgbaBytes (8, 4));
    view.setSourceImage (picture.get());

    juce::Image snapshot (juce::Image::ARGB, 8, 4, true);
    {
        // The inner scope ends the Graphics before the snapshot's pixels are read.
        juce::Graphics g (snapshot);
        view.setSize (8, 4);
        view.paintEntireComponent (g, false);
    }
    // Over the transparent picture only the tint of a full mask byte shows (red at alpha 89).
    // Painted through the shadow and the background with the default settings, the first
    // pixel is the tint over the checkerboard; the others are not tinted.
    const auto tinted = snapshot.getPixelAt (0, 0), plain = snapshot.getPixelAt (4, 2);
    EXPECT_GT (tinted.getRed(), plain.getRed());

    mask->getPixels()[5] = 255;
    // The same mask is handed over again after a byte was changed in place, then taken off.
    // Nothing may use the mask pointer after the null call, because the test gave up its own
    // reference earlier.
    view.setMaskOverlay (mask, nullptr);
    view.setMaskOverlay (nullptr, nullptr);
}

TEST (DocumentViewThreads, PicturesSetFromAnotherThreadArriveUnderTheLock)
{
    GenericAppDocument view;
    view.setSize (200, 100);
    auto first = makePhoto (60, 40);
    auto second = makePhoto (80, 50);

    std::atomic<bool> done { false };
    std::thread renderer ([&]
    {
        for (int i = 0; i < 20; ++i)
        {
            // Odd rounds set the first photo with the second as display picture; even rounds set
            // the second photo and no display picture. Source and display thus keep changing while
            // the main thread is running.
            view.setSourceImage ((i & 1) ? first.get() : second.get());
            view.setDisplayImage ((i & 1) ? second.get() : nullptr);
        }
        // A last call after the loop fixes the outcome: the first photo, 60 pixels wide. The flag
        // is raised only after it, so the checks below cannot see a half-finished run.
        view.setSourceImage (first.get());
        done = true;
    });
    // The main thread pumps messages before it joins. A plain join would stop message handling,
    // and a renderer waiting for the message thread's lock would then never finish.
    ASSERT_TRUE (pumpUntil ([&] { return done.load(); }));
    renderer.join();
    EXPECT_EQ (view.getSourceImage(), first.get());
    EXPECT_EQ (view.getImageSize().x, 60.0f);
}

TEST (GenericAppDocument, MouseGoesToTheInterceptOrTheSelectedToolAndTracksPresses)
{
    ViewWindow w;
    CountingTool tool;
    w.view.setCurrentTool (&tool);

    // Without a picture the tool sees nothing, and a press and release leave no pressed event.
    tool.setSelected (true);
    w.event ({ 50, 50 }, true);
    w.event ({ 50, 50 }, false);
    EXPECT_EQ (tool.downs, 0);
    EXPECT_TRUE (w.view.getPressedMouseEvents().empty());

    auto picture = makePhoto (100, 80);
    w.view.setSourceImage (picture.get());
    w.event ({ 60, 40 }, true);
    EXPECT_EQ (tool.downs, 1);
    // The count was taken inside the tool's mouseDown, so the press is already in the list when
    // the tool hears of it.
    EXPECT_EQ (tool.lastPressedCount, 1);
    EXPECT_EQ (tool.lastPosition, juce::Point<float> (60.0f, 40.0f)) << "view coordinates";
    // The button is still down, so this arrives as a drag. The view replaces the recorded press
    // with the newer event instead of adding a second: the list keeps one entry, now at (70, 45).
    w.event ({ 70, 45 }, true);
    EXPECT_EQ (tool.drags, 1);
    ASSERT_EQ (w.view.getPressedMouseEvents().size(), 1u);
    EXPECT_EQ (w.view.getPressedMouseEvents()[0].position, juce::Point<float> (70.0f, 45.0f));
    w.event ({ 70, 45 }, false);
    EXPECT_EQ (tool.ups, 1);
    EXPECT_TRUE (w.view.getPressedMouseEvents().empty());

    // While the eyedropper holds the view, the tool and the pressed list are left alone.
    CountingIntercept intercept;
    w.view.setMouseIntercept (&intercept);
    w.event ({ 20, 20 }, true);
    w.event ({ 20, 20 }, false);
    EXPECT_EQ (intercept.downs, 1);
    EXPECT_EQ (intercept.ups, 1);
    EXPECT_EQ (tool.downs, 1);
    EXPECT_TRUE (w.view.getPressedMouseEvents().empty());
    // Taken off before the intercept goes out of scope, since the view outlives it.
    w.view.setMouseIntercept (nullptr);

    // A tool that is not selected gets nothing.
    tool.setSelected (false);
    w.event ({ 20, 20 }, true);
    w.event ({ 20, 20 }, false);
    EXPECT_EQ (tool.downs, 1);
}

TEST (GenericAppDocument, ReleaseWithSeveralPressesRemovesThoseOfItsPointer)
{
    // This platform delivers one pointer only; two presses of it without a release stand in
    // for two fingers of the same source.
    ViewFixture f (200, 100, 50, 50);
    // Builds an event and lets the test call the view's handlers directly, past the peer. Every
    // event carries the main mouse source, which is what the view matches pressed events by.
    auto event = [&f] (float x, float y)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &f.view, &f.view,
                                 juce::Time::getCurrentTime(), { x, y }, juce::Time::getCurrentTime(), 1, false);
    };

    f.view.mouseDown (event (10.0f, 10.0f));
    f.view.mouseDown (event (20.0f, 20.0f));
    // The list goes from (10, 10), (20, 20) to (30, 30), (20, 20): the search stops at the first
    // entry of this source.
    f.view.mouseDrag (event (30.0f, 30.0f));
    auto pressed = f.view.getPressedMouseEvents();
    ASSERT_EQ (pressed.size(), 2u);
    EXPECT_EQ (pressed[0].position, juce::Point<float> (30.0f, 30.0f)) << "the first of the pointer's events is replaced";
    EXPECT_EQ (pressed[1].position, juce::Point<float> (20.0f, 20.0f));
    // Unlike the drag, the release does not stop at the first match, so both entries go.
    f.view.mouseUp (event (30.0f, 30.0f));
    EXPECT_TRUE (f.view.getPressedMouseEvents().empty());

    // A release with no recorded press must leave the empty list as it is.
    f.view.mouseUp (event (1.0f, 1.0f));
    EXPECT_TRUE (f.view.getPressedMouseEvents().empty());
}

TEST (GenericAppDocument, AnimatedZoomLastsFourHundredMillisecondsInWholePixels)
{
    ViewWindow w;
    auto picture = makePhoto (200, 100);
    w.view.setSourceImage (picture.get());
    CountingTool tool;
    w.view.setCurrentTool (&tool);

    // Read before the zoom starts, so the measured time cannot come out shorter than the
    // animation.
    const auto started = juce::Time::getMillisecondCounter();
    w.view.zoomTo (true, 1.0f);
    // Every step on the way lands on whole pixels; the last comes no sooner than 400 ms (a busy
    // machine only delays the ticks, so no upper bound holds).
    ASSERT_TRUE (pumpUntil ([&]
    {
        // The condition runs again and again while messages are pumped, which makes these checks
        // sample the offsets during the animation and not just at its end.
        EXPECT_EQ (w.view.getOffsetX(), std::trunc (w.view.getOffsetX()));
        EXPECT_EQ (w.view.getOffsetY(), std::trunc (w.view.getOffsetY()));
        return ! w.view.isZoomAnimating();
    }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 400u);
    EXPECT_EQ (w.view.getScale(), 2.0f);
    // At scale 2 the 200 x 100 photo is 400 x 200, centred at (50, 100).
    EXPECT_EQ (w.view.getOffsetX(), (500.0f - 400.0f) / 2.0f);
    EXPECT_EQ (w.view.getOffsetY(), (400.0f - 200.0f) / 2.0f);
    // More than three notices show that the tool followed the zoom through its steps rather than
    // hearing of one jump.
    EXPECT_GT (tool.viewChanges, 3);

    // About a point at twice the scale, the picture point under it stays there.
    const auto p = DocumentPoint::of (100.0f, 80.0f);
    const auto before = w.view.viewToImage (p);
    w.view.zoomAboutPoint (p, true, 4.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! w.view.isZoomAnimating(); }));
    const auto after = w.view.viewToImage (p);
    EXPECT_EQ (w.view.getScale(), 4.0f);
    // The offsets end on whole pixels, so the point may shift a little: at scale 4, one view pixel
    // is a quarter of a picture pixel, well within the 0.5 allowed.
    EXPECT_NEAR (after.x, before.x, 0.5f);
    EXPECT_NEAR (after.y, before.y, 0.5f);
}

TEST (GenericAppDocument, ZoomButtonsByTheirIds)
{
    ViewFixture f (500, 400, 100, 100);
    juce::TextButton in, out, other;
    in.setComponentID ("zoomInButton");
    out.setComponentID ("zoomOutButton");
    // The handler goes by the component ID alone, so the buttons need neither a parent nor a real
    // click. A button with no ID set changes nothing.
    f.view.buttonClicked (&in);
    EXPECT_EQ (f.view.getScale(), 2.0f);
    f.view.buttonClicked (&other);
    EXPECT_EQ (f.view.getScale(), 2.0f);
    f.view.buttonClicked (&out);
    f.view.buttonClicked (&out);
    // Two steps down from 2: first 1, then 0.75.
    EXPECT_EQ (f.view.getScale(), 0.75f);
}
