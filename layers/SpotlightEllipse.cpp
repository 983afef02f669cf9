/*
 * Holds the geometry of the spotlights, draws their masks and stores them in property sets. Angles
 * reach the geometry through a cached cosine and sine, so updateEllipseRotation has to run after
 * an angle changes and before points are converted. Mask and hit test both turn a pixel into the
 * ellipse's own frame, divide by the radii and map the resulting distance to a falloff. Saving and
 * loading scale centre and radii between image pixels and a fixed frame.
 */
#include "layers/SpotlightEllipse.h"

#include "foundation/ParallelBands.h"
#include "foundation/Random.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

SpotlightList gSpotlightEllipses;

namespace
{
// A negative radius passes: the distance squares the quotient, so the sign drops out.
bool isUsableRadius (float r) noexcept
{
    return std::isfinite (r) && r != 0.0f;
}

/** The offset d turned back into the ellipse's own frame (not when the angle is exactly 0). */
void toEllipseFrame (const SpotlightEllipse& e, double& dx, double& dy) noexcept
{
    // With an angle of exactly 0 the cache isn't read, so a new ellipse works although its cache
    // still holds zeros.
    if (e.angle == 0.0)
        return;

    // This is the inverse of the turn in rotated. At 90 degrees the cosine is 0 and the sine 1, so
    // the offset (0, 1) becomes (1, 0).
    const double c = e.rotation[0], s = e.rotation[1];
    const double u = dx * c + dy * s;
    const double v = dy * c - dx * s;
    dx = u;
    dy = v;
}

/** The falloff position 0..1 of a normalised radius r; 1 (fully outside) for what is not a number. */
float falloffOf (double r, float inner) noexcept
{
    // With an inner ratio of 0.5, a radius of 0.75 gives 0.5. An inner ratio of 1 divides by zero:
    // radii below 1 then give 0, radii above give 1, and exactly 1 gives not-a-number.
    const auto t = (float) ((r - (double) inner) / (1.0 - (double) inner));
    // The negated test also catches not-a-number, which a plain t <= 0 would let through.
    if (! (t > 0.0f))
        return std::isnan (t) ? 1.0f : 0.0f;
    return std::min (t, 1.0f);
}

/** How far from the centre, along x and along y, a pixel is surely outside the falloff
    (its falloff position exactly 1), or infinity where that is not known.
*/
struct OutsideReach
{
    // No offset is greater than infinity, so an unknown reach simply means that every pixel is
    // computed.
    double x = std::numeric_limits<double>::infinity();
    double y = std::numeric_limits<double>::infinity();
};

/** A pixel's offset along x is at most r x sqrt ((a cos)^2 + (b sin)^2) for normalised radius r,
    so beyond 1.001 times that (plus a pixel) r exceeds 1.0009. The reach is given only where
    the radii (0.5 .. 10^7) and centre (within 10^7) keep the rounding of the computed radius
    below 10^-7 on pictures up to 10^7 pixels wide, so that it is above 1 too, and where the inner ratio is below 1, so that
    every radius above 1 falls off to exactly 1.
*/
OutsideReach outsideReachOf (const SpotlightEllipse& e, float inner, int width, int height) noexcept
{
    // Comparisons with not-a-number are false, so such values are rejected here as well.
    const auto sane = [] (double value, double low, double high) { return low <= value && value <= high; };
    if (width > 10000000 || height > 10000000)
        return {};
    const double a = std::abs ((double) e.radii.x), b = std::abs ((double) e.radii.y);
    if (! (inner < 1.0f) || ! sane (a, 0.5, 1.0e7) || ! sane (b, 0.5, 1.0e7)
        || ! sane (std::abs ((double) e.centre.x), 0.0, 1.0e7) || ! sane (std::abs ((double) e.centre.y), 0.0, 1.0e7))
        return {};

    const double c = e.angle == 0.0 ? 1.0 : e.rotation[0];
    const double s = e.angle == 0.0 ? 0.0 : e.rotation[1];
    // The reach formula holds only for a true rotation. A cache still full of zeros fails this
    // test and gives no reach.
    if (! (std::abs (c * c + s * s - 1.0) < 1.0e-9))
        return {};
    // Radii of 100 and 50 without rotation give a reach of 101.1 along x and 51.05 along y; at 90
    // degrees the two swap.
    return { 1.001 * std::sqrt (a * a * c * c + b * b * s * s) + 1.0, 1.001 * std::sqrt (b * b * c * c + a * a * s * s) + 1.0 };
}

DocumentPoint rotated (const SpotlightEllipse& e, float u, float v) noexcept
{
    if (e.angle == 0.0)
        return DocumentPoint::of (e.centre.x + u, e.centre.y + v);

    // For a non-zero angle the cache must be current, otherwise the point lands in the wrong
    // place.
    const double c = e.rotation[0], s = e.rotation[1];
    return DocumentPoint::of ((float) (e.centre.x + (u * c - v * s)), (float) (e.centre.y + (u * s + v * c)));
}

const char* const keyX = "ellipseXValue";
const char* const keyY = "ellipseYValue";
const char* const keyRadiusX = "ellipseRadiusXValue";
const char* const keyRadiusY = "ellipseRadiusYValue";
const char* const keyAngle = "mOrientation";
const char* const keyCount = "numberEllipses";

juce::String suffixed (const char* key, int index)
{
    // The first spotlight uses the bare key and later ones append their index: ellipseXValue,
    // ellipseXValue1, ellipseXValue2.
    return index == 0 ? juce::String (key) : juce::String (key) + juce::String (index);
}

/** A stored number as a float; missing or not finite reads 0. */
float storedFloat (const SxPropertySet& set, const juce::String& key)
{
    const double value = set.getDoubleValue (key, 0.0);
    const auto f = (float) value;
    // The test follows the narrowing to float, so a double too large for a float also reads 0.
    return std::isfinite (f) ? f : 0.0f;
}

// fitRectangle divides by the source size, and on saving that is the image, so a zero size must
// not get that far.
bool hasSize (int width, int height) noexcept
{
    return width > 0 && height > 0;
}

const DocumentPoint storedFrame = DocumentPoint::of (1000.0f, 1000.0f);
} // namespace

bool SpotlightEllipse::hasArea() const noexcept
{
    return isUsableRadius (radii.x) && isUsableRadius (radii.y);
}

float ellipseDistance (const DocumentPoint& a, const DocumentPoint& b) noexcept
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt (dx * dx + dy * dy);
}

DocumentPoint ellipseMidpoint (const DocumentPoint& a, const DocumentPoint& b) noexcept
{
    return DocumentPoint::of ((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

void fitRectangle (DocumentPoint& p, const DocumentPoint& target, const DocumentPoint& source, int mode) noexcept
{
    const float sx = target.x / source.x;
    const float sy = target.y / source.y;

    // Scaling (50, 50) from 100 x 100 to 200 x 100 gives (100, 50) in mode 1, (100, 100) in mode
    // 2, (50, 50) in mode 3 and (100, 50) in mode 4, where half of the spare 100 pixels is added
    // to x.
    switch (mode)
    {
        case 1:
            p.x = target.x / source.x * p.x;
            p.y = target.y / source.y * p.y;
            break;
        case 2:
        case 3:
        {
            const float s = mode == 2 ? std::max (sx, sy) : std::min (sx, sy);
            p.x = p.x * s;
            p.y = p.y * s;
            break;
        }
        case 4:
        {
            const float s = std::min (sx, sy);
            const double offsetX = ((double) target.x - (double) (source.x * s)) * 0.5;
            const double offsetY = ((double) target.y - (double) (source.y * s)) * 0.5;
            p.x = (float) ((double) (p.x * s) + offsetX);
            p.y = (float) ((double) (p.y * s) + offsetY);
            break;
        }
        default:
            break;
    }
}

void fitEllipse (SpotlightEllipse& e, const DocumentPoint& target, const DocumentPoint& source, int mode) noexcept
{
    // The angle and the cached values stay as they were, so the inverse radii are out of date
    // until updateEllipseRotation runs.
    fitRectangle (e.centre, target, source, mode);
    fitRectangle (e.radii, target, source, mode);
}

void updateEllipseRotation (SpotlightEllipse& e) noexcept
{
    const double c = std::cos (e.angle), s = std::sin (e.angle);
    e.rotation[0] = c;
    e.rotation[1] = s;
    e.rotation[2] = c;
    e.rotation[3] = -s;
    e.inverseRadii[0] = isUsableRadius (e.radii.x) ? 1.0 / (double) e.radii.x : 0.0;
    e.inverseRadii[1] = isUsableRadius (e.radii.y) ? 1.0 / (double) e.radii.y : 0.0;
}

DocumentPoint ellipseHandlePosition (const SpotlightEllipse& e, int handle) noexcept
{
    switch (handle)
    {
        // Image rows count downwards, so the top handle has the negative y radius.
        case 0: return rotated (e, 0.0f, -e.radii.y);
        case 1: return rotated (e, e.radii.x, 0.0f);
        case 2: return rotated (e, 0.0f, e.radii.y);
        case 3: return rotated (e, -e.radii.x, 0.0f);
        default: return DocumentPoint::of (0.0f, 0.0f);
    }
}

bool isInsideEllipse (const SpotlightEllipse& e, const DocumentPoint& p) noexcept
{
    if (! e.hasArea())
        return false;

    double dx = (double) p.x - (double) e.centre.x;
    double dy = (double) p.y - (double) e.centre.y;
    toEllipseFrame (e, dx, dy);

    const double nx = dx / (double) e.radii.x, ny = dy / (double) e.radii.y;
    const double r = std::sqrt (nx * nx + ny * ny);
    // The ratio reaches 1 at the outline whatever the inner ratio below 1, so the whole falloff
    // ring counts as inside. With an inner ratio of 0, a radius of 0.5 leaves 0.5 and is inside,
    // while a radius of 1 leaves 0 and is not.
    auto t = (float) ((r - e.innerRatio) / (1.0 - e.innerRatio));
    t = std::isnan (t) ? 1.0f : std::clamp (t, 0.0f, 1.0f);
    return 1.0f - t > 0.0f;
}

PixelRegion ellipseBoundingBox (const SpotlightEllipse& e) noexcept
{
    const float rx = e.radii.x, ry = e.radii.y;
    const DocumentPoint corners[] = { rotated (e, -rx, -ry), rotated (e, rx, -ry), rotated (e, -rx, ry),
                                      rotated (e, rx, ry) };

    // Limits far outside any picture keep a non-finite corner from reaching an integer cast.
    const auto truncated = [] (float v) { return std::isfinite (v) ? (int) std::clamp (v, -1.0e9f, 1.0e9f) : 0; };

    // These starting values also act as limits: the minima never end above 50000 and the maxima
    // never below 0.
    int minX = 50000, minY = 50000, maxX = 0, maxY = 0;
    for (const auto& c : corners)
    {
        // A coordinate that is not a number fails both comparisons and leaves the limits alone.
        if ((float) minX > c.x) minX = truncated (c.x);
        if (c.x > (float) maxX) maxX = truncated (c.x);
        if ((float) minY > c.y) minY = truncated (c.y);
        if (c.y > (float) maxY) maxY = truncated (c.y);
    }

    // For an unrotated ellipse at (100, 100) with radii 30 and 20 the box is 70, 80, 129, 119.
    return { (float) minX, (float) minY, (float) (maxX - 1), (float) (maxY - 1) };
}

void renderEllipseMask (SpotlightEllipse& e, SxImageAlphaByte& mask, bool invert, bool boxOnly)
{
    // The refresh comes first because both the bounding box and the reach below read the cache.
    updateEllipseRotation (e);

    const int width = mask.getWidth(), height = mask.getHeight();
    if (mask.isEmpty())
        return;

    PixelRegion area = PixelRegion::ofImage (width, height);
    if (boxOnly)
    {
        area = ellipseBoundingBox (e);
        clipRectangle (area, PixelRegion::ofImage (width, height));
    }

    // Right and bottom are inclusive here, hence the + 1 in the counts and the <= in the pixel
    // loop.
    const int top = (int) area.top, bottom = (int) area.bottom;
    const int left = (int) area.left, right = (int) area.right;
    if (bottom < top || right < left)
        return;

    // The bands share this constant copy instead of the caller's object.
    const SpotlightEllipse ellipse = e;
    const bool usable = ellipse.hasArea();
    const float inner = (float) ellipse.innerRatio;
    const OutsideReach reach = outsideReachOf (ellipse, inner, width, height);

    forEachBand (bottom - top + 1, [&] (int begin, int end)
    {
        // One buffer per band, reused for each row, with one random draw per pixel.
        std::vector<float> draws ((size_t) (right - left + 1));
        for (int y = top + begin; y < top + end; ++y)
        {
            uint8_t* row = mask.getRowPointer (y);
            const bool rowOutside = std::abs ((double) y - (double) ellipse.centre.y) > reach.y;
            // Each worker thread dithers from its own generator: no lock in the pixel loop.
            fillWithThreadRandomFloats (draws.data(), (int) draws.size());
            for (int x = left; x <= right; ++x)
            {
                // Pixels beyond the reach, and all pixels of an ellipse without area, keep 1. They
                // are still dithered and written; only the distance calculation is skipped.
                float t = 1.0f;
                if (usable && ! rowOutside && ! (std::abs ((double) x - (double) ellipse.centre.x) > reach.x))
                {
                    double dx = (double) x - (double) ellipse.centre.x;
                    double dy = (double) y - (double) ellipse.centre.y;
                    toEllipseFrame (ellipse, dx, dy);
                    const double nx = dx / (double) ellipse.radii.x, ny = dy / (double) ellipse.radii.y;
                    t = falloffOf (std::sqrt (nx * nx + ny * ny), inner);
                }

                // The smoothstep flattens both ends of the falloff: 0.25 becomes about 0.156 and
                // 0.5 stays 0.5.
                const float s = t * t * (3.0f - 2.0f * t);
                const float v = invert ? 1.0f - s : s;

                const float q = (draws[(size_t) (x - left)] - 0.5f) * 3.0f;
                // For v = 0.5 the level is 127.5 plus the dither: a draw of 0 gives 126 and a draw
                // of 0.5 gives 127.
                const int n = (int) (v * 255.0f + q);
                // The dither can push past both ends, for example to 256 for a full pixel, which
                // would wrap to 0 in a byte without this clamp.
                row[x] = (uint8_t) (n < 1 ? 0 : (n >= 256 ? 255 : n));
            }
        }
    }, 16);
}

namespace SpotlightStore
{
void save (SxPropertySet& set, const SpotlightList& list, int width, int height)
{
    if (list.empty())
        return;

    const bool convert = hasSize (width, height);
    const auto imageSize = DocumentPoint::of ((float) width, (float) height);

    for (size_t i = 0; i < list.size(); ++i)
    {
        SpotlightEllipse stored = list[i];
        // The image is the source here and the frame the target: in a 2000 x 500 image the centre
        // (500, 250) is stored as (250, 500).
        if (convert)
            fitEllipse (stored, storedFrame, imageSize, 1);

        const int index = (int) i;
        set.setFloatValue (suffixed (keyX, index), stored.centre.x);
        set.setFloatValue (suffixed (keyY, index), stored.centre.y);
        set.setFloatValue (suffixed (keyRadiusX, index), stored.radii.x);
        set.setFloatValue (suffixed (keyRadiusY, index), stored.radii.y);
        set.setFloatValue (suffixed (keyAngle, index), (float) stored.angle);
        if (i == 0)
            set.setFloatValue (keyCount, (float) list.size());
    }
}

void load (const SxPropertySet& set, SpotlightList& list, int width, int height)
{
    list.clear();

    const bool convert = hasSize (width, height);
    const auto imageSize = DocumentPoint::of ((float) width, (float) height);

    const auto read = [&] (int index)
    {
        SpotlightEllipse e;
        e.centre = DocumentPoint::of (storedFloat (set, suffixed (keyX, index)), storedFloat (set, suffixed (keyY, index)));
        e.radii = DocumentPoint::of (storedFloat (set, suffixed (keyRadiusX, index)),
                                     storedFloat (set, suffixed (keyRadiusY, index)));
        const double angle = set.getDoubleValue (suffixed (keyAngle, index), 0.0);
        e.angle = std::isfinite (angle) ? angle : 0.0;
        // The inner ratio and the selection are not stored, so each load starts with 0 and with
        // the first spotlight selected.
        e.innerRatio = 0.0;
        e.selected = index == 0;
        if (convert)
            fitEllipse (e, imageSize, storedFrame, 1);
        // This has to follow the scaling, since the inverse radii depend on the final radii.
        updateEllipseRotation (e);
        return e;
    };

    const auto first = read (0);
    // Missing keys read as 0, so a set without spotlights ends up as an empty list here. The count
    // is not consulted for the first one.
    if (first.radii.x != 0.0f && first.radii.y != 0.0f)
        list.push_back (first);

    const double storedCount = set.getDoubleValue (keyCount, 0.0);
    // The value is limited before the cast, so a huge count can't overflow the integer; a stored
    // 40 becomes 16.
    const int count = std::isfinite (storedCount) ? (int) std::clamp (storedCount, 0.0, (double) maxStoredSpotlights) : 0;
    // Index 0 was handled above, and these later entries are added without a look at their radii.
    for (int i = 1; i < count; ++i)
        list.push_back (read (i));
}
} // namespace SpotlightStore
