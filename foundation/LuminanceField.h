#pragma once

#include <cstdint>

class SxImageRgbaBytes;

/** The luminance of a colour as the local-contrast filter and the luminance replacement see
    it: the Y row of their colour matrix applied to the bytes, truncated toward zero.
*/
inline int luminanceOf (int red, int green, int blue) noexcept
{
    return (int) (0.212671 * red + 0.71516 * green + 0.072169 * blue);
}

/** Rewrites the red, green and blue bytes of every destination pixel with a colour whose
    luminance comes from the field and whose chromaticity is the source pixel's, moved
    toward white where the brighter colour would leave the gamut and toward grey for dark
    sources. Alpha is untouched.

    It works on the overlap of destination and source (see PreparedOperation.h); the field
    holds one value for each pixel of the overlap, row after row of the overlap's width,
    128 x (grey - 127.5) each. Destination and source may be one image: every source pixel
    is read before the destination pixel at its place is written.
*/
void applyLuminanceField (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const int16_t* field);
