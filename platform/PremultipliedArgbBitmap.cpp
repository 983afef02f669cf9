/*
 * Fills a bitmap of alpha, red, green, blue bytes with premultiplied colours, from a JUCE image or
 * a straight-alpha one. Both conversions first delegate to the size constructor, which allocates
 * zeroed pixels, and return early when an empty size left none.
 */
#include "platform/PremultipliedArgbBitmap.h"

#include "platform/StraightArgbImage.h"

#include <algorithm>

namespace platform
{
PremultipliedArgbBitmap::PremultipliedArgbBitmap (int w, int h)
    : width (std::max (w, 0)), height (std::max (h, 0))
{
    const auto bytes = (size_t) width * (size_t) height * 4;
    if (bytes > 0)
        pixels = std::make_unique<uint8_t[]> (bytes);
}

PremultipliedArgbBitmap::PremultipliedArgbBitmap (const juce::Image& image)
    : PremultipliedArgbBitmap (image.getWidth(), image.getHeight())
{
    if (pixels == nullptr)
        return;
    // JUCE's ARGB pixels are already premultiplied, so the loop just reorders them; converting
    // first is what makes the cast to PixelARGB valid for images of other formats.
    const auto argb = image.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData source (argb, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        auto* out = pixels.get() + (size_t) y * getBytesPerRow();
        for (int x = 0; x < width; ++x, out += 4)
        {
            const auto& p = *reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (x, y));
            out[0] = p.getAlpha();
            out[1] = p.getRed();
            out[2] = p.getGreen();
            out[3] = p.getBlue();
        }
    }
}

PremultipliedArgbBitmap::PremultipliedArgbBitmap (const StraightArgbImage& image)
    : PremultipliedArgbBitmap (image.getWidth(), image.getHeight())
{
    if (pixels == nullptr || image.getPixels() == nullptr)
        return;
    const auto count = (size_t) width * (size_t) height;
    const uint8_t* in = image.getPixels();
    uint8_t* out = pixels.get();
    for (size_t i = 0; i < count; ++i, in += 4, out += 4)
    {
        const unsigned a = in[0];
        out[0] = (uint8_t) a;
        // The 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
        // keeps the colour and alpha 0 makes it 0.
        for (int c = 1; c < 4; ++c)
            out[c] = (uint8_t) ((in[c] * a + 127) / 255);
    }
}
} // namespace platform
