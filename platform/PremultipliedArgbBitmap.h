#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>

namespace platform
{
class StraightArgbImage;

/** The platform's bitmap representation of a photo or icon: width x height pixels of four
    bytes alpha, red, green, blue with premultiplied alpha, rows of exactly width x 4 bytes.
    Photo loading decodes into one; printing and Send-To take one.
*/
class PremultipliedArgbBitmap
{
public:
    /** Transparent black; a negative size gives an empty bitmap. */
    PremultipliedArgbBitmap (int width, int height);

    /** The image drawn with the copy blend mode: its premultiplied pixels, re-ordered. */
    explicit PremultipliedArgbBitmap (const juce::Image& image);

    /** A straight-alpha image premultiplied, each colour (c x a + 127) / 255. */
    explicit PremultipliedArgbBitmap (const StraightArgbImage& image);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    size_t getBytesPerRow() const noexcept { return (size_t) width * 4; }
    uint8_t* getPixels() noexcept { return pixels.get(); }
    const uint8_t* getPixels() const noexcept { return pixels.get(); }

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels;
};
} // namespace platform
