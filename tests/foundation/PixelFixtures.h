#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

/** Small shared fixtures for the pixel operation tests. */
namespace pixelfixtures
{
/** Random bytes between low and high, the same for the same seed. */
inline void fillRandom (uint8_t* bytes, size_t count, unsigned seed, int low = 0, int high = 255)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> distribution (low, high);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = (uint8_t) distribution (generator);
}

inline SxImageRgbaBytes randomRgba (int width, int height, unsigned seed, int low = 0, int high = 255)
{
    SxImageRgbaBytes image (width, height);
    fillRandom (image.getPixels(), image.getByteCount(), seed, low, high);
    return image;
}

inline SxImageAlphaByte randomAlpha (int width, int height, unsigned seed, int low = 0, int high = 255)
{
    SxImageAlphaByte image (width, height);
    fillRandom (image.getPixels(), image.getByteCount(), seed, low, high);
    return image;
}

template <typename Image>
std::vector<uint8_t> bytesOf (const Image& image)
{
    return std::vector<uint8_t> (image.getPixels(), image.getPixels() + image.getByteCount());
}

/** A 1-pixel-high colour image whose four channels all carry the given values. */
inline SxImageRgbaBytes greyRow (const std::vector<int>& values)
{
    SxImageRgbaBytes image ((int) values.size(), 1);
    for (size_t x = 0; x < values.size(); ++x)
        std::memset (image.getPixels() + x * 4, values[x], 4);
    return image;
}

/** Pixels in (alpha, red, green, blue) order, as the tables list them. */
struct Argb
{
    int a, r, g, b;
    PackedArgb packed() const { return argb::pack ((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b); }
};

/** One pixel written as a literal: alpha, red, green, blue. */
inline PackedArgb p (int a, int r, int g, int b)
{
    return Argb { a, r, g, b }.packed();
}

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
