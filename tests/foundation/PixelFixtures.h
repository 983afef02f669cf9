#pragma once

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cstring>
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
} // namespace pixelfixtures
