#pragma once

#include "foundation/PixelRegion.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

/** Edge-normalised box blurs and the fractional-radius blurs built on them.

    The box blurs average each pixel's (2n + 1) x (2n + 1) window, n = trunc(radius + 0.5),
    over the pixels of the blurred area that lie inside it (the border is neither extended nor
    mirrored); the area is the overlap of the two images (see PreparedOperation.h). Sums are
    single-precision running sums, so the cost per pixel does not depend on the radius.
    Destination and source may be the same image.
*/

/** Box blur of all four channels; a radius below 1 copies the source. */
void boxBlur (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

/** Box blur of a single-channel image, written only inside the region (nullptr: the whole
    area). The windows read the whole area, also outside the region.
*/
void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination,
                   const PixelRegion* region, float radius);

/** Blur with a fractional radius: below 3 a blend of the two neighbouring integral box blurs,
    from 3 on two box passes of half the radius.
*/
void blurImage (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

/** blurImage for single-channel images, blending in 8-bit fixed point. */
void blurAlphaImage (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius);
