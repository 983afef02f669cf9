#pragma once

#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <random>

/** A smooth picture with texture, like a photo: broad gradients plus fine noise. */
inline SxImageRgbaBytes photoLikePicture (int width, int height)
{
    SxImageRgbaBytes picture (width, height);
    std::mt19937 random (7);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* p = picture.getRowPointer (y);
        for (int x = 0; x < width; ++x, p += 4)
        {
            const double u = (double) x / width, v = (double) y / height;
            const int base = (int) (90.0 * std::sin (u * 7.0) * std::cos (v * 5.0) + 120.0 + 40.0 * u);
            p[0] = 255;
            p[1] = (uint8_t) std::clamp (base + 30 + (int) (random() % 25) - 12, 0, 255);
            p[2] = (uint8_t) std::clamp (base + (int) (random() % 25) - 12, 0, 255);
            p[3] = (uint8_t) std::clamp (base - 25 + (int) (random() % 25) - 12, 0, 255);
        }
    }
    return picture;
}
