#pragma once

#include "foundation/PixelRegion.h"
#include "layers/DocumentPoint.h"

#include <vector>

class SxImageAlphaByte;
class SxPropertySet;

/** One spotlight: a rotated ellipse in pixels of the image its list belongs to. A point (u, v)
    of the ellipse's own frame lies at (cx + u cos a - v sin a, cy + u sin a + v cos a).
    The rotation cache and the inverse radii are valid only after updateEllipseRotation.
*/
struct SpotlightEllipse
{
    DocumentPoint centre;
    DocumentPoint radii;
    double angle = 0.0;

    /** The part of the normalised radius inside which the mask stays clear. */
    double innerRatio = 0.0;
    bool selected = false;

    /** cos a, sin a, cos a, -sin a. */
    double rotation[4] = { 0.0, 0.0, 0.0, 0.0 };

    /** 1 / radii, or 0 for a radius that is zero or not finite. */
    double inverseRadii[2] = { 0.0, 0.0 };

    /** False for a spotlight whose radii are zero or not finite: it lights nothing. */
    bool hasArea() const noexcept;
};

using SpotlightList = std::vector<SpotlightEllipse>;

/** The spotlights shared by every black-and-white effect and the spotlight tool. */
extern SpotlightList gSpotlightEllipses;

float ellipseDistance (const DocumentPoint& a, const DocumentPoint& b) noexcept;
DocumentPoint ellipseMidpoint (const DocumentPoint& a, const DocumentPoint& b) noexcept;

/** Scales p from a source size to a target size: mode 1 per axis, 2 fill, 3 fit, 4 fit and
    centre; any other mode leaves p alone. The sizes must not be zero.
*/
void fitRectangle (DocumentPoint& p, const DocumentPoint& target, const DocumentPoint& source, int mode) noexcept;

/** fitRectangle on the centre and then on the radii, with the same mode. */
void fitEllipse (SpotlightEllipse& e, const DocumentPoint& target, const DocumentPoint& source, int mode) noexcept;

void updateEllipseRotation (SpotlightEllipse& e) noexcept;

/** Handle 0 top, 1 right, 2 bottom, 3 left, rotated with the ellipse; (0, 0) for others. */
DocumentPoint ellipseHandlePosition (const SpotlightEllipse& e, int handle) noexcept;

/** Strictly inside the outline; never for a spotlight without area. */
bool isInsideEllipse (const SpotlightEllipse& e, const DocumentPoint& p) noexcept;

/** The integer box of the rotated frame's corners, right and bottom one short of the maxima. */
PixelRegion ellipseBoundingBox (const SpotlightEllipse& e) noexcept;

/** Writes a smoothstep falloff, dithered by +-1.5 levels: 0 inside innerRatio of the radius
    rising to 255 at the outline and beyond (mirrored with invert). With boxOnly only the
    clipped bounding box is written. A spotlight without area writes 255 (0 with invert).
    Refreshes the rotation cache of e.
*/
void renderEllipseMask (SpotlightEllipse& e, SxImageAlphaByte& mask, bool invert, bool boxOnly);

/** Spotlights are stored in a 1000 x 1000 frame, stretched per axis to the image. */
namespace SpotlightStore
{
/** The most spotlights one stored set brings; counts above it are cut. */
constexpr int maxStoredSpotlights = 16;

/** Writes the list's keys, converted from an image of width x height; the list itself is not
    touched. With no size the values are written as they are. An empty list writes nothing.
*/
void save (SxPropertySet& set, const SpotlightList& list, int width, int height);

/** Replaces the list by the stored spotlights converted to an image of width x height (with
    no size they stay in frame units). The first is kept only when it has both radii.
*/
void load (const SxPropertySet& set, SpotlightList& list, int width, int height);
} // namespace SpotlightStore
