#pragma once

#include "foundation/PixelRegion.h"

class SxImageRgbaBytes;

/** Moves each pixel toward its weighted grey, clamp(B x blue + (G x green + R x red)), by
    amount (0 copies the source, 1 gives pure grey); alpha is kept for amounts in 0 ... 1.
    The region is clipped to the destination; source pixels outside the source count as
    transparent black. Destination and source may be the same image.
*/
void mixChannelsToGray (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const PixelRegion* region,
                        float weightRed, float weightGreen, float weightBlue, float amount) noexcept;
