#pragma once

#include "foundation/PixelRegion.h"

class SxImageRgbaBytes;

/** Applies a brightness table and then a contrast S-curve to red, green and blue; alpha is
    kept. brightness runs from -1 (black) through 0 to 1 (white); contrast is limited to
    +-0.99, positive steepening the curve around mid-grey and negative flattening it. The
    region is clipped to the source and to the destination; they may be the same image.
*/
void adjustBrightnessContrast (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const PixelRegion* region, float brightness, float contrast) noexcept;
