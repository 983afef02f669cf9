// Crossings between the working images and the framework's images and the platform's
// bitmaps. Each crossing has its own rounding, which callers see in the pixels.

#include "foundation/ImageRGBAPixelData.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "platform/PremultipliedArgbBitmap.h"
#include "platform/StraightArgbImage.h"

#include <algorithm>
#include <cstring>

namespace
{
/** Straight colour from premultiplied: integer division, capped for colours above alpha. */
inline uint8_t unpremultiplied (unsigned colour, unsigned alpha) noexcept
{
    // Alpha must not be 0. Colour 60 at alpha 128 gives 119 (rounded down); 200 at alpha 100 would
    // give 510 and is capped.
    return (uint8_t) std::min (255u, colour * 255u / alpha);
}

// Writes one working pixel from premultiplied values. Alpha 0 clears all four bytes, as no colour
// can be recovered from it and the division would fail; alpha 255 skips the division, which would
// return the same values.
inline void putStraight (uint8_t* out, unsigned alpha, unsigned red, unsigned green, unsigned blue) noexcept
{
    if (alpha == 0)
    {
        std::memset (out, 0, 4);
        return;
    }
    if (alpha != 255)
    {
        red = unpremultiplied (red, alpha);
        green = unpremultiplied (green, alpha);
        blue = unpremultiplied (blue, alpha);
    }
    out[argb::alphaByte] = (uint8_t) alpha;
    out[argb::redByte] = (uint8_t) red;
    out[argb::greenByte] = (uint8_t) green;
    out[argb::blueByte] = (uint8_t) blue;
}

inline void putOpaque (uint8_t* out, uint8_t red, uint8_t green, uint8_t blue) noexcept
{
    out[argb::alphaByte] = 255;
    out[argb::redByte] = red;
    out[argb::greenByte] = green;
    out[argb::blueByte] = blue;
}
} // namespace

SxImageRgbaBytes::SxImageRgbaBytes (const platform::PremultipliedArgbBitmap& bitmap)
    : SxImageRgbaBytes (bitmap.getWidth(), bitmap.getHeight())
{
    // The delegated constructor has already set the size, so a bitmap without pixels still gives
    // an image of its dimensions.
    if (isEmpty() || bitmap.getPixels() == nullptr)
        return;
    const uint8_t* in = bitmap.getPixels();
    uint8_t* out = getPixels();
    // Runs over the bitmap as one block, which relies on its rows following each other without
    // padding. Its bytes come in the order alpha, red, green, blue.
    for (size_t i = 0, count = (size_t) width * (size_t) height; i < count; ++i, in += 4, out += 4)
        putStraight (out, in[0], in[1], in[2], in[3]);
}

SxImageRgbaBytes::SxImageRgbaBytes (const juce::Image& image)
    : SxImageRgbaBytes (image.getWidth(), image.getHeight())
{
    if (isEmpty())
        return;
    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* out = getRowPointer (y);
        for (int x = 0; x < width; ++x, out += 4)
        {
            const uint8_t* p = source.getPixelPointer (x, y);
            switch (source.pixelFormat)
            {
                case juce::Image::RGB:
                {
                    // The pixel types' getters are used because the framework's byte order in
                    // memory differs between platforms.
                    const auto& rgb = *reinterpret_cast<const juce::PixelRGB*> (p);
                    putOpaque (out, rgb.getRed(), rgb.getGreen(), rgb.getBlue());
                    break;
                }
                case juce::Image::ARGB:
                {
                    const auto& argbPixel = *reinterpret_cast<const juce::PixelARGB*> (p);
                    putStraight (out, argbPixel.getAlpha(), argbPixel.getRed(), argbPixel.getGreen(), argbPixel.getBlue());
                    break;
                }
                case juce::Image::SingleChannel:
                    // A single channel is taken as grey, not as alpha: value 90 becomes an opaque
                    // pixel with 90 in each colour.
                    putOpaque (out, *p, *p, *p);
                    break;
                case juce::Image::UnknownFormat:
                default:
                    // Leaves the pixel as the constructor made it.
                    break;
            }
        }
    }
}

// With copy false the platform image and this one use the same buffer, so later writes to these
// pixels show through in it.
std::unique_ptr<platform::StraightArgbImage> SxImageRgbaBytes::createCGImage (bool copy)
{
    if (copy)
        return std::make_unique<platform::StraightArgbImage> (pixels, width, height);
    // The platform image borrows our buffer; our reference keeps the buffer alive until it goes.
    return std::make_unique<platform::StraightArgbImage> (pixels, width, height,
                                                          [held = OwnedImage::sharing (this)]() mutable { held.reset(); });
}

// Goes by way of a straight image; weighting the colours by alpha is left to the bitmap's
// constructor.
std::unique_ptr<platform::PremultipliedArgbBitmap> SxImageRgbaBytes::createBitmapImageRep()
{
    const auto straight = createCGImage (true);
    return std::make_unique<platform::PremultipliedArgbBitmap> (*straight);
}

// Runs no pixel loop of its own: the framework image is given pixel data built on this object. An
// empty image gives a null one, and whatever out held before is replaced.
void SxImageRgbaBytes::toJuceImage (juce::Image& out)
{
    out = isEmpty() ? juce::Image() : juce::Image (new ImageRGBAPixelData (*this));
}

// Writes this image, premultiplied, into the same coordinates of an existing target. Only ARGB
// targets are written; for other formats it returns without changes and without the message.
void SxImageRgbaBytes::copyToJuceImage (juce::Image& target, const PixelRegion* region, bool sendChange) const
{
    if (isEmpty() || ! target.isValid())
        return;

    // The loops below take right and bottom as the last column and row to write, hence the - 1 on
    // the target's size.
    const auto r = clippedToImage (region, width, height);
    const int left = (int) r.left, top = (int) r.top;
    // A target smaller than this image takes only what lies inside it.
    const int right = std::min ((int) r.right, target.getWidth() - 1);
    const int bottom = std::min ((int) r.bottom, target.getHeight() - 1);

    {
        // Opened for reading and writing because pixels outside the region must survive. The
        // enclosing block ends this access before listeners hear of the change.
        const juce::Image::BitmapData data (target, juce::Image::BitmapData::readWrite);
        if (data.pixelFormat != juce::Image::ARGB)
            return;
        for (int y = top; y <= bottom; ++y)
        {
            const uint8_t* in = getRowPointer (y) + (size_t) left * 4;
            for (int x = left; x <= right; ++x, in += 4)
            {
                uint8_t* out = data.getPixelPointer (x, y);
                const unsigned a = in[argb::alphaByte];
                // A shortcut: the sums below would also give zeros, as 127 >> 8 is 0.
                if (a == 0)
                {
                    std::memset (out, 0, 4);
                    continue;
                }
                // Shifts by 8 instead of dividing by 255, so the results run slightly low: 255 at
                // alpha 255 is stored as 254, and at alpha 128 as 127. No colour can come out
                // above its alpha, which premultiplied pixels require. The bytes are written blue,
                // green, red, alpha.
                out[0] = (uint8_t) ((in[argb::blueByte] * a + 127) >> 8);
                out[1] = (uint8_t) ((in[argb::greenByte] * a + 127) >> 8);
                out[2] = (uint8_t) ((in[argb::redByte] * a + 127) >> 8);
                out[3] = (uint8_t) a;
            }
        }
    }
    if (sendChange)
        target.getPixelData()->sendDataChangeMessage();
}

void SxImageAlphaByte::toJuceImage (juce::Image& out) const
{
    if (isEmpty())
    {
        out = juce::Image();
        return;
    }
    // Created uncleared, since the loop writes every byte. The software type keeps the pixels in
    // ordinary memory.
    out = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData data (out, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = getRowPointer (y);
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = data.getPixelPointer (x, y);
            // The mask value becomes grey with full alpha, so premultiplied and straight colours
            // are the same here.
            p[0] = p[1] = p[2] = in[x];
            p[3] = 255;
        }
    }
}
