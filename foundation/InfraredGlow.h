#pragma once

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

/** The infrared glow: each colour channel v of the image becomes
    trunc(w m + v (1 - w)), clamped, with w the channel's weight and m the mask at that pixel.
*/
void applyInfraredGlow (SxImageRgbaBytes& image, const SxImageAlphaByte& mask, float weightRed, float weightGreen,
                        float weightBlue);

/** The glow's channel mask: trunc(R wr + G wg + B wb) of every pixel, clamped to 0 .. 255. */
void makeChannelMask (SxImageAlphaByte& mask, const SxImageRgbaBytes& image, float weightRed, float weightGreen,
                      float weightBlue);
