#include "foundation/PreparedOperation.h"

#include "foundation/Blur.h"
#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/Grain.h"
#include "foundation/InfraredGlow.h"
#include "foundation/LocalHistogram.h"
#include "foundation/LuminanceField.h"
#include "foundation/MaskOperations.h"
#include "foundation/Sharpen.h"
#include "foundation/ToneCurve.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace pixelfixtures;

TEST (PreparedOperation, AreaBothImagesHaveAndAPrivateCopyOnlyForTheSamePicture)
{
    const auto source = randomRgba (7, 5, 1);
    SxImageRgbaBytes smaller (4, 9), empty (0, 3);

    const PreparedOperation<SxImageRgbaBytes> apart (smaller, source, InPlace::fromCopy);
    EXPECT_EQ (apart.width(), 4);
    EXPECT_EQ (apart.height(), 5);
    EXPECT_EQ (&apart.input(), &source) << "a different picture is read as it is";

    auto same = randomRgba (6, 3, 2);
    const auto before = bytesOf (same);
    const PreparedOperation<SxImageRgbaBytes> inPlace (same, same, InPlace::fromCopy);
    EXPECT_NE (&inPlace.input(), &same);
    same.getPixels()[0] ^= 0xff; // the operation writing its destination
    EXPECT_EQ (bytesOf (inPlace.input()), before) << "the copy keeps the pixels as they were";
    const PreparedOperation<SxImageRgbaBytes> direct (same, same, InPlace::direct);
    EXPECT_EQ (&direct.input(), &same) << "a pixel-by-pixel operation runs in place without a copy";

    EXPECT_TRUE ((PreparedOperation<SxImageRgbaBytes> (empty, source, InPlace::fromCopy).isEmpty()));
    EXPECT_TRUE ((PreparedOperation<SxImageRgbaBytes> (empty, empty, InPlace::fromCopy).isEmpty()));
    EXPECT_TRUE (sharedArea (source, smaller, empty).isEmpty());
    const SxImageAlphaByte mask (3, 8);
    const auto area = sharedArea (source, smaller, mask);
    EXPECT_EQ (area.width(), 3);
    EXPECT_EQ (area.height(), 5);
}

namespace
{
/** The images an operation of the table may take: a colour and a single-channel destination of
    one size, and a colour and a single-channel picture to read of another.
*/
struct Pictures
{
    SxImageRgbaBytes colour;
    SxImageAlphaByte mask;
    SxImageRgbaBytes source;
    SxImageAlphaByte sourceMask;
};

SxImageAlphaByte topLeftOf (const SxImageAlphaByte& image, int width, int height)
{
    SxImageAlphaByte part (width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy (part.getRowPointer (y), image.getRowPointer (y), (size_t) width);
    return part;
}

void pasteTopLeft (SxImageAlphaByte& image, const SxImageAlphaByte& part)
{
    for (int y = 0; y < part.getHeight(); ++y)
        std::memcpy (image.getRowPointer (y), part.getRowPointer (y), (size_t) part.getWidth());
}

Pictures picturesOf (int width, int height, int readWidth, int readHeight)
{
    return { randomRgba (width, height, 1), randomAlpha (width, height, 2), randomRgba (readWidth, readHeight, 3),
             randomAlpha (readWidth, readHeight, 4, 1) };
}

/** The field applyLuminanceField reads: one value for each pixel both pictures have. */
std::vector<int16_t> fieldFor (const SxImageRgbaBytes& destination, const SxImageRgbaBytes& source)
{
    const auto area = sharedArea (destination, source);
    std::vector<int16_t> field ((size_t) area.width() * (size_t) area.height());
    for (size_t i = 0; i < field.size(); ++i)
        field[i] = (int16_t) ((int) (i * 2654435761u % 32768u) - 16384);
    return field;
}
} // namespace

TEST (PixelOperationSizes, EveryOperationWorksOnTheOverlapAndLeavesTheRestAlone)
{
    using Operation = std::function<void (Pictures&)>;
    const struct { const char* name; Operation run; } operations[] = {
        { "boxBlur", [] (Pictures& p) { boxBlur (p.source, p.colour, 3.0f); } },
        { "boxBlurAlpha", [] (Pictures& p) { boxBlurAlpha (p.sourceMask, p.mask, nullptr, 2.0f); } },
        { "blurImage fractional", [] (Pictures& p) { blurImage (p.source, p.colour, 2.5f); } },
        { "blurImage two passes", [] (Pictures& p) { blurImage (p.source, p.colour, 7.0f); } },
        { "blurAlphaImage", [] (Pictures& p) { blurAlphaImage (p.sourceMask, p.mask, 5.5f); } },
        { "applyGaussianSharpen", [] (Pictures& p) { applyGaussianSharpen (p.colour, p.source, 1.5, 0.8); } },
        { "applyClarity", [] (Pictures& p) { applyClarity (p.colour, p.source, 2.0, 0.6); } },
        { "adjustBrightnessContrast", [] (Pictures& p) { adjustBrightnessContrast (p.colour, p.source, nullptr, 0.2f, 0.3f); } },
        { "mixChannelsToGray", [] (Pictures& p) { mixChannelsToGray (p.colour, p.source, nullptr, 0.3f, 0.5f, 0.2f, 0.85f); } },
        { "equaliseLocalHistogram", [] (Pictures& p) { equaliseLocalHistogram (p.colour, p.source, 0.4375f, 0.6f, 1.0f, 0.15f, 0.0f); } },
        { "applyLuminanceField", [] (Pictures& p) { applyLuminanceField (p.colour, p.source, fieldFor (p.colour, p.source).data()); } },
        { "makeChannelMask", [] (Pictures& p) { makeChannelMask (p.mask, p.source, 0.3f, 0.6f, 0.1f); } },
        { "applyInfraredGlow", [] (Pictures& p) { applyInfraredGlow (p.colour, p.sourceMask, 0.5f, 0.2f, 0.8f); } },
        { "uniteMasks", [] (Pictures& p) { uniteMasks (p.mask, p.sourceMask); } },
        { "applyGrain", [] (Pictures& p) { applyGrain (p.colour, &p.sourceMask, 0, nullptr, 1.0f, 1.0f, 0.7f); } },
        { "compositeOver", [] (Pictures& p) { compositeOver (p.colour, p.source); } },
        { "compositeThroughMask", [] (Pictures& p) { compositeThroughMask (p.colour, p.source, p.sourceMask); } },
        { "fillThroughMask", [] (Pictures& p) { fillThroughMask (p.colour, 0xc0102030u, p.sourceMask); } },
        { "takeAlphaFrom", [] (Pictures& p) { takeAlphaFrom (p.colour, p.source); } },
        { "multiplyAlpha", [] (Pictures& p) { multiplyAlpha (p.colour, p.source); } },
        { "blendWith", [] (Pictures& p) { blendWith (p.colour, p.source, nullptr, 0.4f); } },
        { "applyScreenBlend", [] (Pictures& p) { applyScreenBlend (p.colour, p.source, p.source); } },
    };
    // Destination width and height, then those of the pictures read.
    const struct { int width, height, readWidth, readHeight; } sizes[] = {
        { 30, 24, 30, 24 }, // the same size
        { 36, 28, 30, 24 }, // a larger destination
        { 24, 20, 30, 24 }, // a larger picture to read
        { 36, 20, 28, 26 }, // wider but lower
        { 30, 24, 0, 0 },   // nothing to read
        { 0, 0, 30, 24 },   // nowhere to write
    };

    for (const auto& size : sizes)
        for (const auto& operation : operations)
        {
            auto actual = picturesOf (size.width, size.height, size.readWidth, size.readHeight);
            operation.run (actual);

            // The operation on the top-left parts both sizes have, pasted into the untouched rest.
            auto expected = picturesOf (size.width, size.height, size.readWidth, size.readHeight);
            const int width = std::min (size.width, size.readWidth), height = std::min (size.height, size.readHeight);
            Pictures overlap { SxImageRgbaBytes (width, height), topLeftOf (expected.mask, width, height),
                               SxImageRgbaBytes (width, height), topLeftOf (expected.sourceMask, width, height) };
            overlap.colour.copyPixelsFrom (expected.colour);
            overlap.source.copyPixelsFrom (expected.source);
            operation.run (overlap);
            expected.colour.copyPixelsFrom (overlap.colour);
            pasteTopLeft (expected.mask, overlap.mask);

            const auto untouched = picturesOf (size.width, size.height, size.readWidth, size.readHeight);
            EXPECT_EQ (bytesOf (actual.colour), bytesOf (expected.colour))
                << operation.name << " on " << size.width << "x" << size.height << " from " << size.readWidth << "x" << size.readHeight;
            EXPECT_EQ (bytesOf (actual.mask), bytesOf (expected.mask))
                << operation.name << " on " << size.width << "x" << size.height << " from " << size.readWidth << "x" << size.readHeight;
            EXPECT_EQ (bytesOf (actual.source), bytesOf (untouched.source)) << operation.name << " wrote what it reads";
            if (size.width == size.readWidth && size.height == size.readHeight)
            {
                EXPECT_TRUE (bytesOf (actual.colour) != bytesOf (untouched.colour) || bytesOf (actual.mask) != bytesOf (untouched.mask))
                    << operation.name << " changed nothing";
            }
        }
}
