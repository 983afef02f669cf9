#pragma once

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cstdint>
#include <vector>

/** applyInfraredGlow's arithmetic for one row, so that a band of rows can run it together with
    the steps around it: out's colour bytes from in's and the mask's, alpha copied. out may be in.
*/
class InfraredGlowRow
{
public:
    InfraredGlowRow (float weightRed, float weightGreen, float weightBlue);
    void operator() (uint8_t* out, const uint8_t* in, const uint8_t* mask, int count) const noexcept;

private:
    std::vector<uint8_t> glow;
};

/** The infrared glow, in place: each colour channel v of the image becomes
    trunc(w m + v (1 - w)), clamped, with w the channel's weight and m the mask at that pixel,
    over the overlap of image and mask (see PreparedOperation.h).
*/
void applyInfraredGlow (SxImageRgbaBytes& image, const SxImageAlphaByte& mask, float weightRed, float weightGreen,
                        float weightBlue);

/** The glow's channel mask: trunc(R wr + G wg + B wb) of every pixel, clamped to 0 .. 255,
    over the overlap of mask and image.
*/
void makeChannelMask (SxImageAlphaByte& mask, const SxImageRgbaBytes& image, float weightRed, float weightGreen,
                      float weightBlue);
