#pragma once

#include "foundation/PixelRegion.h"

class SxImageAlphaByte;

/** Copies the source region of a single-channel image into the destination region, scaling
    each axis on its own. Both regions are first truncated toward zero in place. Regions of the
    same whole-pixel size are copied unscaled whatever the mode; otherwise mode 0 nearest,
    1 bilinear, 2 bicubic, 3 area average, 4 bilinear when the destination is wider else area
    average, any other mode writes nothing.
*/
void copyAlphaRegion (SxImageAlphaByte& destination, const SxImageAlphaByte& source, PixelRegion& sourceRegion,
                      PixelRegion& destinationRegion, int mode);
