#pragma once

#include "foundation/SxImageRgbaBytes.h"
#include "layers/BlackWhite.h"
#include "layers/SpotlightEllipse.h"

#include <algorithm>
#include <cmath>
#include <random>

/** The two sizes the pixel benchmarks run at: the preview (a photo fitted into 1301 pixels)
    and a 24 MP full-resolution photo. */
struct BenchSize
{
    int width, height;
};
constexpr BenchSize benchSizes[] = { { 1301, 867 }, { 6000, 4000 } };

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

/** The render benchmarks' settings: a moderate sharpen (the costlier direction), some toning,
    and grain when asked. */
inline void applyBenchSettings (BlackWhiteParameters& p, bool grain)
{
    p.red = 0.3f;
    p.green = 0.3f;
    p.blue = 0.4f;
    p.contrast = 0.6f;
    p.softenSharpen = 0.3f;
    p.darkenBrighten = 0.1f;
    p.toneStrength = 0.3f;
    p.grainStrength = grain ? 0.4f : 0.0f;
    p.grainFileName = grain ? "Grain-03" : "";
}

/** Spotlights spread over the picture: the first in the middle, the others to the sides. */
inline SpotlightList spotlightsFor (int count, int width, int height)
{
    SpotlightList list;
    const float w = (float) width, h = (float) height;
    const float centres[3][2] = { { 0.5f, 0.5f }, { 0.25f, 0.4f }, { 0.75f, 0.6f } };
    for (int i = 0; i < count; ++i)
    {
        SpotlightEllipse e;
        e.centre = DocumentPoint::of (centres[i][0] * w, centres[i][1] * h);
        e.radii = DocumentPoint::of (0.22f * w, 0.3f * h);
        e.angle = 0.3 * i;
        list.push_back (e);
    }
    return list;
}
