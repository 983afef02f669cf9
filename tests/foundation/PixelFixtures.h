#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <initializer_list>
#include <vector>

/* Small images for the pixel-operation tests, written as rows of PackedArgb values. */
namespace pixelfixtures
{
/** Pixels in (alpha, red, green, blue) order, as the tables list them. */
struct Argb
{
    int a, r, g, b;
    PackedArgb packed() const { return argb::pack ((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b); }
};

inline SxImageRgbaBytes imageOf (int width, int height, std::initializer_list<PackedArgb> pixels)
{
    SxImageRgbaBytes image (width, height);
    int i = 0;
    for (auto p : pixels)
    {
        image.setPixel (p, i % width, i / width);
        ++i;
    }
    return image;
}

inline SxImageRgbaBytes filled (int width, int height, PackedArgb value)
{
    SxImageRgbaBytes image (width, height);
    image.fill (value);
    return image;
}

inline SxImageAlphaByte maskOf (int width, int height, uint8_t value)
{
    SxImageAlphaByte mask (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.setPixel (value, x, y);
    return mask;
}

/** Every pixel, row by row. */
inline std::vector<PackedArgb> pixelsOf (const SxImageRgbaBytes& image)
{
    std::vector<PackedArgb> out;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            out.push_back (image.getPixel (x, y));
    return out;
}

/** An image whose pixels all differ, for copies and scalings that must move them unchanged. */
inline SxImageRgbaBytes numbered (int width, int height)
{
    SxImageRgbaBytes image (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel (argb::pack ((uint8_t) (255 - x), (uint8_t) (x * 16 + y), (uint8_t) (y * 7), (uint8_t) (x + y)), x, y);
    return image;
}
} // namespace pixelfixtures
