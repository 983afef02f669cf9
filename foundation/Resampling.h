#pragma once

#include "foundation/PackedArgb.h"

class SxImageRgbaBytes;

/* Resampling between image sizes. The operations that replace or fill an image's own pixels
   (copyRegionFrom, scaleRegionFrom, resize, cropToRegion) are members of SxImageRgbaBytes. */

/** The bilinear pixel of the source at a fractional position, each channel on its own
    (straight alpha), the position clamped to the image; 0 for an empty image. */
PackedArgb sample (const SxImageRgbaBytes& source, float x, float y) noexcept;
