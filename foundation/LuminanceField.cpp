#include "foundation/LuminanceField.h"

#include "foundation/PackedArgb.h"
#include "foundation/PreparedOperation.h"
#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The conversion runs on the bytes directly (no gamma); four entries differ from the sRGB
// matrices on purpose and the look of the filter depends on them.
constexpr double toX[3] = { 0.392453, 0.37758, 0.180423 };
constexpr double toZ[3] = { 0.009334, 0.119193, 0.950227 };
constexpr double toRgb[3][3] = { { 3.240479, -1.53715, -0.498535 },
                                 { -0.969256, 1.876992, 0.041556 },
                                 { 0.055648, -0.204043, 1.057311 } };

constexpr double whiteX = 0.3128;
constexpr double whiteY = 0.329;

enum GamutRegion : int
{
    redRegion = 0,
    greenRegion = 1,
    blueRegion = 2
};

/** Which channel reaches 255 first when a colour of chromaticity (x, y) gets brighter. */
GamutRegion regionOf (double x, double y) noexcept
{
    if (y > whiteY)
        return (x > whiteX && (x - whiteX) * 0.176247 / 0.106519 > y - whiteY) ? redRegion : greenRegion;
    return (x - whiteX < (y - whiteY) * 0.008146 / -0.174805) ? blueRegion : redRegion;
}

/** The luminance-d point on the line from (x, y) toward white where the region's channel is
    exactly 255: its y coordinate.
*/
double edgeChromaticityY (GamutRegion region, double x, double y, double o, double p) noexcept
{
    switch (region)
    {
        case redRegion:
            return (3.739014 * x - 3.739014 * o * y - 0.498535) / (p - 3.739014 * o + 1.53715 - 0.498535);
        case greenRegion:
            return (1.010812 * o * y - 1.010812 * x + 0.041556) / (1.010812 * o + p - 1.876992 + 0.041556);
        case blueRegion:
        default:
            return (1.001663 * o * y - 1.001663 * x + 1.057311) / (1.001663 * o + p + 0.204043 + 1.057311);
    }
}

int toByte (double channel) noexcept
{
    return (int) std::min (255.0, std::max (0.0, std::trunc (channel)));
}

/** What the luminance replacement needs of a source colour, whatever its new luminance. */
struct ColourFacts
{
    uint32_t key = 0; // 1 << 24 | red << 16 | green << 8 | blue; 0 for an empty cache entry
    int bigX = 0, bigY = 0, bigZ = 0;
    float x = 0.0f, y = 0.0f;
    GamutRegion region = redRegion;
    double lmax = 0.0; // the largest luminance that keeps the chromaticity inside the gamut

    void derive (int r, int g, int b) noexcept
    {
        bigX = (int) (toX[0] * r + toX[1] * g + toX[2] * b);
        bigY = luminanceOf (r, g, b);
        bigZ = (int) (toZ[0] * r + toZ[1] * g + toZ[2] * b);
        const float sum = (float) (bigX + bigY + bigZ);
        x = (float) bigX / sum;
        y = (float) bigY / sum;
        region = regionOf (x, y);
        const double* row = toRgb[region];
        lmax = std::trunc (255.0 / (row[0] * x / y + row[1] + row[2] * (1.0 - x - y) / y));
    }
};

/** The facts of the colours a band of rows met last: neighbouring pixels of a photo, and most
    pixels of a toned or nearly grey one, share few colours, and the facts cost divisions.
*/
class ColourFactsCache
{
public:
    const ColourFacts& lookUp (int r, int g, int b) noexcept
    {
        const uint32_t key = 1u << 24 | (uint32_t) r << 16 | (uint32_t) g << 8 | (uint32_t) b;
        ColourFacts& entry = entries[((key * 2654435761u) >> 20) % entryCount];
        if (entry.key != key)
        {
            entry.key = key;
            entry.derive (r, g, b);
        }
        return entry;
    }

private:
    static constexpr uint32_t entryCount = 4096;
    std::vector<ColourFacts> entries = std::vector<ColourFacts> (entryCount);
};

void replaceLuminance (uint8_t* out, const uint8_t* in, int v, ColourFactsCache& cache) noexcept
{
    const bool clippedLow = v < -16447;
    const int d = (v + 16320) / 128;
    const int e = clippedLow ? 0 : std::min (d, 255);

    const int r = in[argb::redByte];
    const int g = in[argb::greenByte];
    const int b = in[argb::blueByte];
    const int mx = std::max (r, std::max (g, b));

    // Greys and the colours whose luminance truncates to zero have no usable chromaticity.
    if ((r == g && g == b) || (r <= 5 && g <= 1 && b <= 14))
    {
        out[argb::redByte] = out[argb::greenByte] = out[argb::blueByte] = (uint8_t) e;
        return;
    }

    const ColourFacts& facts = cache.lookUp (r, g, b);
    const int bigX = facts.bigX;
    const int bigY = facts.bigY;
    const int bigZ = facts.bigZ;

    // X', Y', Z' hold integers; doubles keep far-out chromaticities from overflowing an int.
    double newX, newY, newZ;
    const bool scaleKeepingChromaticity = d <= bigY || d <= facts.lmax;

    if (scaleKeepingChromaticity)
    {
        const int h = clippedLow ? 0 : d;
        newX = (bigX * h) / bigY;
        newY = h;
        newZ = (bigZ * h) / bigY;
    }
    else
    {
        const float x = facts.x, y = facts.y;
        int h;
        float edgeX, edgeY;
        if (v > 16319)
        {
            h = 255;
            edgeX = (float) whiteX;
            edgeY = (float) whiteY;
        }
        else
        {
            h = d;
            const double o = (whiteX - x) / (whiteY - y);
            const double p = 255.0 / d;
            edgeY = (float) edgeChromaticityY (facts.region, x, y, o, p);
            edgeX = (float) (o * ((double) edgeY - y) + x);
        }
        newX = std::trunc ((float) h * edgeX / edgeY);
        newY = h;
        newZ = std::trunc ((1.0 - edgeX - edgeY) * h / edgeY);
    }

    int rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = toByte (toRgb[c][0] * newX + toRgb[c][1] * newY + toRgb[c][2] * newZ + 0.5);

    if (mx <= 126)
    {
        // Dark colours fade toward neutral grey: their chromaticity is mostly noise.
        const double t = (255 - mx) / 255.0;
        const float w = (float) (t * t * t);
        const float n = (float) e * w;
        for (int& channel : rgb)
            channel = (int) ((float) channel * (1.0f - w) + n);
    }

    out[argb::redByte] = (uint8_t) rgb[0];
    out[argb::greenByte] = (uint8_t) rgb[1];
    out[argb::blueByte] = (uint8_t) rgb[2];
}
} // namespace

void applyLuminanceField (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const int16_t* field)
{
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct);
    if (prepared.isEmpty() || field == nullptr)
        return;

    const int width = prepared.width();
    const auto area = prepared.area();
    // Each band keeps its own cache of the work that depends only on the colour.
    forEachBand (area.height(), [&] (int begin, int end) {
        ColourFactsCache cache;
        for (int y = area.top + begin; y < area.top + end; ++y)
        {
            uint8_t* out = destination.getRowPointer (y);
            const uint8_t* in = source.getRowPointer (y);
            const int16_t* values = field + (size_t) y * (size_t) width;
            for (int x = 0; x < width; ++x)
                replaceLuminance (out + 4 * x, in + 4 * x, values[x], cache);
        }
    });
}
