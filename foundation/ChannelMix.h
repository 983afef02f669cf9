#pragma once

#include "foundation/PixelRegion.h"

#include <cstdint>

class SxImageRgbaBytes;

/** mixChannelsToGray's arithmetic for one row, so that a band of rows can run it together with
    the steps that follow. out may be in.
*/
class GreyMixRow
{
public:
    GreyMixRow (float weightRed, float weightGreen, float weightBlue, float amount) noexcept;
    void operator() (uint8_t* out, const uint8_t* in, int count) const noexcept;

private:
    float weightRed, weightGreen, weightBlue, keep, towardGrey;
};

/** Moves each pixel toward its weighted grey, clamp(B x blue + (G x green + R x red)), by
    amount (0 copies the source, 1 gives pure grey); alpha is kept for amounts in 0 ... 1.
    The region is clipped to the destination, then limited to the overlap of the two images
    (see PreparedOperation.h). Destination and source may be the same image.
*/
void mixChannelsToGray (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const PixelRegion* region,
                        float weightRed, float weightGreen, float weightBlue, float amount) noexcept;
