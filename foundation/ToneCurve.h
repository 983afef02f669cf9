#pragma once

#include "foundation/PixelRegion.h"

#include <cstdint>

class SxImageRgbaBytes;

/** adjustBrightnessContrast's arithmetic for one row of pixels (one level table for red, green
    and blue; alpha kept), so that a band of rows can run it together with the steps around it.
    out may be in.
*/
class BrightnessContrastRow
{
public:
    BrightnessContrastRow (float brightness, float contrast) noexcept;
    void operator() (uint8_t* out, const uint8_t* in, int count) const noexcept;

private:
    uint8_t levels[256];
};

/** Applies a brightness table and then a contrast S-curve to red, green and blue; alpha is
    kept. brightness runs from -1 (black) through 0 to 1 (white); contrast is limited to
    +-0.99, positive steepening the curve around mid-grey and negative flattening it. The
    region is clipped to the source, then limited to the overlap of the two images (see
    PreparedOperation.h); they may be the same image.
*/
void adjustBrightnessContrast (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const PixelRegion* region, float brightness, float contrast) noexcept;
