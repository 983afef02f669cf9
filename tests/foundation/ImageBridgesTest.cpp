/*
 * Checks how pixels cross between the working images, which hold straight alpha, and the
 * framework's images and the platform's bitmaps, most of which hold premultiplied colour. The
 * helpers read and write raw framework bytes, because the framework's own colour accessors convert
 * on the way and would hide the rounding under test. Expected values are exact, including the
 * losses of a round trip. Other tests cover clipping and shared ownership: where a view or
 * borrowed image holds on to a colour working image, that image is made with new and given up with
 * release.
 */
#include "foundation/ImageRGBAPixelData.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "platform/PremultipliedArgbBitmap.h"
#include "platform/StraightArgbImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

/** The four bytes of a framework ARGB pixel in memory: blue, green, red, alpha. */
Bytes juceBytes (const juce::Image& image, int x, int y)
{
    // The pixels are returned as stored, still premultiplied. Four bytes are read whatever the
    // format, so this is meant for ARGB images.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const uint8_t* p = data.getPixelPointer (x, y);
    return { p[0], p[1], p[2], p[3] };
}

juce::Image argbImage (int w, int h)
{
    // The image is cleared to transparent black, which the clipping test needs to recognise pixels
    // that were not written.
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

void putJuceBytes (juce::Image& image, int x, int y, Bytes bgra)
{
    // The bytes go in unconverted, so a test can store a pixel that setPixelAt would not produce,
    // such as a colour above its alpha.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    std::memcpy (data.getPixelPointer (x, y), bgra.data(), 4);
}
} // namespace

TEST (ImageBridges, EachCrossingHasItsOwnRounding)
{
    // The view and the copy premultiply differently: opaque 255 stays 255 in the view but becomes
    // 254 in the copy. Neither rounds to nearest in the last case, where 100 * 254 / 255 is 99.6
    // and both give 99. Replacing one conversion with the other would change pixels.
    const struct
    {
        uint8_t alpha, red;
        uint8_t pixelDataRed, copiedRed;
    } cases[] = {
        { 128, 255, 128, 127 },
        { 255, 255, 255, 254 },
        { 0, 200, 0, 0 },
        { 1, 255, 1, 1 },
        { 254, 100, 99, 99 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.alpha);
        auto* working = new SxImageRgbaBytes (1, 1);
        working->setPixel (argb::pack (c.alpha, c.red, 0, 0), 0, 0);

        juce::Image view;
        working->toJuceImage (view);
        EXPECT_EQ (juceBytes (view, 0, 0), (Bytes { 0, 0, c.pixelDataRed, c.alpha }));

        auto target = argbImage (1, 1);
        working->copyToJuceImage (target, nullptr, false);
        EXPECT_EQ (juceBytes (target, 0, 0), (Bytes { 0, 0, c.copiedRed, c.alpha }));
        working->release();
    }
}

TEST (ImageBridges, FrameworkPixelsAreMadeStraightByFormat)
{
    auto argb = argbImage (4, 1);
    putJuceBytes (argb, 0, 0, { 0, 0, 64, 128 });   // premultiplied red 64 at alpha 128
    putJuceBytes (argb, 1, 0, { 0, 0, 200, 100 });  // colour above alpha: capped
    putJuceBytes (argb, 2, 0, { 9, 9, 9, 0 });      // transparent: all zero
    putJuceBytes (argb, 3, 0, { 30, 20, 10, 255 }); // opaque: kept
    const SxImageRgbaBytes fromArgb (argb);
    // 64 * 255 / 128 is 127.5 and the fraction is dropped. In the next pixel 200 * 255 / 100 would
    // be 510, hence the cap at 255.
    EXPECT_EQ (fromArgb.getPixel (0, 0), argb::pack (128, 127, 0, 0));
    EXPECT_EQ (fromArgb.getPixel (1, 0), argb::pack (100, 255, 0, 0));
    EXPECT_EQ (fromArgb.getPixel (2, 0), 0u);
    EXPECT_EQ (fromArgb.getPixel (3, 0), argb::pack (255, 10, 20, 30));

    juce::Image rgb (juce::Image::RGB, 1, 1, true, juce::SoftwareImageType());
    rgb.setPixelAt (0, 0, juce::Colour (1, 2, 3));
    EXPECT_EQ (SxImageRgbaBytes (rgb).getPixel (0, 0), argb::pack (255, 1, 2, 3));

    juce::Image single (juce::Image::SingleChannel, 1, 1, true, juce::SoftwareImageType());
    putJuceBytes (single, 0, 0, { 77, 0, 0, 0 });
    // The single channel is spread over red, green and blue with full alpha, so the value becomes
    // a grey level and not a transparency.
    EXPECT_EQ (SxImageRgbaBytes (single).getPixel (0, 0), argb::pack (255, 77, 77, 77));

    EXPECT_TRUE (SxImageRgbaBytes (juce::Image()).isEmpty());
}

TEST (ImageBridges, DrawingIntoTheViewLeavesTheSourceAndCloneShowsItAgain)
{
    auto* working = new SxImageRgbaBytes (2, 2);
    working->fill (argb::pack (255, 10, 20, 30));
    juce::Image view;
    working->toJuceImage (view);
    {
        juce::Graphics g (view);
        g.fillAll (juce::Colours::white);
    }
    EXPECT_EQ (view.getPixelAt (1, 1), juce::Colours::white);
    EXPECT_EQ (working->getPixel (1, 1), argb::pack (255, 10, 20, 30));

    // The copy is made from the working image behind the view, not from the pixels drawn on since,
    // so the white fill is missing from it.
    const auto cloned = view.createCopy();
    EXPECT_EQ (cloned.getPixelAt (1, 1), juce::Colour (10, 20, 30));

    // A region's pointer has to include its offset: (0, 0) of the region that starts at (1, 1) is
    // the same address as (1, 1) of the whole view.
    const juce::Image::BitmapData region (view, 1, 1, 1, 1, juce::Image::BitmapData::readOnly);
    EXPECT_EQ (region.getPixelPointer (0, 0), juce::Image::BitmapData (view, juce::Image::BitmapData::readOnly).getPixelPointer (1, 1));
    working->release();
}

TEST (ImageBridges, ViewKeepsItsSourceAliveAfterTheOwnerLetsGo)
{
    auto* working = new SxImageRgbaBytes (1, 1);
    working->fill (argb::pack (255, 40, 50, 60));
    juce::Image view;
    working->toJuceImage (view);
    // One reference belongs to the owner and one to the view. After the release below only the
    // view's is left, and the raw pointer is no longer the test's to use.
    EXPECT_EQ (working->getReferenceCount(), 2);
    working->release(); // the owner is done; the view still clones from the source

    const auto cloned = view.createCopy();
    EXPECT_EQ (cloned.getPixelAt (0, 0), juce::Colour (40, 50, 60));

    juce::Image empty;
    SxImageRgbaBytes().toJuceImage (empty);
    EXPECT_FALSE (empty.isValid());
}

TEST (ImageBridges, CopyToJuceImageIsClippedToBothImagesAndSkipsOtherFormats)
{
    SxImageRgbaBytes working (4, 4);
    working.fill (argb::pack (255, 255, 255, 255));

    auto smaller = argbImage (2, 3);
    // The region reaches past both images. Within the 2 x 3 target only (1, 1) and (1, 2) remain,
    // and everything else must keep alpha 0.
    const PixelRegion beyond { 1, 1, 10, 10 };
    working.copyToJuceImage (smaller, &beyond, true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ (juceBytes (smaller, x, y)[3], x >= 1 && y >= 1 ? 255 : 0) << x << "," << y;

    juce::Image rgb (juce::Image::RGB, 4, 4, true, juce::SoftwareImageType());
    working.copyToJuceImage (rgb, nullptr, false);
    // The source is white, so a target that is still black shows that nothing was copied.
    EXPECT_EQ (rgb.getPixelAt (0, 0), juce::Colour (0, 0, 0));
}

TEST (ImageBridges, PlatformBitmapsRoundTripStraightColours)
{
    // A half-transparent red pixel, as the platform premultiplies it when it draws a decoded
    // photo, keeps its straight colour.
    const uint8_t straightRed[] = { 128, 255, 0, 0 };
    // Platform pixels are stored as alpha, red, green, blue, the reverse of the framework's byte
    // order. Red 255 at alpha 128 premultiplies to 128, and 128 * 255 / 128 brings back 255.
    const platform::StraightArgbImage photo (straightRed, 1, 1);
    const platform::PremultipliedArgbBitmap bitmap (photo);
    EXPECT_EQ (Bytes (bitmap.getPixels(), bitmap.getPixels() + 4), (Bytes { 128, 128, 0, 0 }));
    EXPECT_EQ (SxImageRgbaBytes (bitmap).getPixel (0, 0), argb::pack (128, 255, 0, 0));

    // From a framework image the bitmap takes the premultiplied pixels as they are.
    auto image = argbImage (1, 1);
    putJuceBytes (image, 0, 0, { 3, 2, 1, 200 });
    const platform::PremultipliedArgbBitmap fromJuce (image);
    EXPECT_EQ (Bytes (fromJuce.getPixels(), fromJuce.getPixels() + 4), (Bytes { 200, 1, 2, 3 }));

    SxImageRgbaBytes working (2, 1);
    working.setPixel (argb::pack (128, 255, 100, 0), 0, 0);
    working.setPixel (argb::pack (0, 9, 9, 9), 1, 0);
    const auto rep = working.createBitmapImageRep();
    ASSERT_EQ (rep->getWidth(), 2);
    // Green 100 at alpha 128 becomes 50.2, stored as 50, and returns as 50 * 255 / 128 = 99.6, cut
    // to 99, so one level is lost. A pixel with alpha 0 loses its colour altogether.
    EXPECT_EQ (Bytes (rep->getPixels(), rep->getPixels() + 8), (Bytes { 128, 128, 50, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (SxImageRgbaBytes (*rep).getPixel (0, 0), argb::pack (128, 255, 99, 0));
}

TEST (ImageBridges, StraightImagesCopyOrBorrowHoldingTheSource)
{
    auto* working = new SxImageRgbaBytes (2, 1);
    working->setPixel (argb::pack (7, 8, 9, 10), 1, 0);

    const auto copied = working->createCGImage (true);
    EXPECT_TRUE (copied->ownsPixels());
    EXPECT_NE (copied->getPixels(), working->getPixels());
    EXPECT_EQ (Bytes (copied->getPixels() + 4, copied->getPixels() + 8), (Bytes { 7, 8, 9, 10 }));

    auto borrowed = working->createCGImage (false);
    EXPECT_EQ (borrowed->getPixels(), working->getPixels());
    EXPECT_EQ (borrowed->getBytesPerRow(), 8u);
    // The count is the owner plus the borrowed image. The copied image is still alive here and
    // adds none, because it has pixels of its own.
    EXPECT_EQ (working->getReferenceCount(), 2);
    working->release();
    EXPECT_EQ (borrowed->getPixels()[4], 7) << "the borrowed pixels outlive the owner's release";
    // After the owner's release this is the last reference, so the borrowed pixels must not be
    // read beyond this point.
    borrowed.reset();
}

TEST (ImageBridges, AlphaImageBecomesOpaqueGrey)
{
    SxImageAlphaByte mask (2, 1);
    mask.setPixel (200, 1, 0);
    juce::Image out;
    mask.toJuceImage (out);
    ASSERT_EQ (out.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (juceBytes (out, 0, 0), (Bytes { 0, 0, 0, 255 }));
    // The mask's level turns into brightness and the alpha is always 255, so an unset mask pixel
    // becomes opaque black, not transparent.
    EXPECT_EQ (juceBytes (out, 1, 0), (Bytes { 200, 200, 200, 255 }));
}
