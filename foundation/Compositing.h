#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/PixelRegion.h"

#include <cstdint>

class SxImageRgbaBytes;
class SxImageAlphaByte;

/* Laying one image over another. The destination comes first and is changed in place; it may
   be the same image as the source. Every operation works on the overlap of the images it
   takes (see PreparedOperation.h). Colours are straight (never weighted by alpha except where
   a function says so). The region, where there is one, defaults to the whole image and is
   limited to the overlap; every row split runs on the shared band pool and gives the same
   bytes as a serial run. */

/** Lays the source over the destination, reading the source at the destination's (x, y). */
void compositeOver (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                    const PixelRegion* region = nullptr) noexcept;

/** Lays the source over the destination where the mask byte times the source alpha reaches
    255, with that product / 255 as the weight (double precision).
*/
void compositeThroughMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                           const SxImageAlphaByte& mask, const PixelRegion* region = nullptr) noexcept;

/** Lays a solid colour over the destination with the alpha mask x colour alpha / 255, as
    compositeOver would.
*/
void fillThroughMask (SxImageRgbaBytes& destination, PackedArgb colour, const SxImageAlphaByte& mask,
                      const PixelRegion* region = nullptr) noexcept;

/** The per-row steps of blendWith and applyScreenBlend, for bands that run several steps in
    one pass: p mixed toward o by amount over count pixels; d screened with s and overlay o.
    d may be s.
*/
namespace compositingRow
{
void blend (uint8_t* p, const uint8_t* o, int count, float amount) noexcept;
void screen (uint8_t* d, const uint8_t* s, const uint8_t* o, int count) noexcept;
} // namespace compositingRow

/** Lays the whole image over a solid background (saving to formats without alpha). */
void flattenOntoColor (SxImageRgbaBytes& image, PackedArgb background) noexcept;

/** Sets every alpha byte to 255 and leaves the colours. */
void setOpaque (SxImageRgbaBytes& image) noexcept;

/** Sets each alpha to the other image's, as setOpaque followed by multiplyAlpha would (the same
    float arithmetic, one pass).
*/
void takeAlphaFrom (SxImageRgbaBytes& image, const SxImageRgbaBytes& other) noexcept;

/** Multiplies each alpha by the other image's alpha / 255. The region is clipped to the image
    (a region of four zeros or the unbounded marker is the whole image).
*/
void multiplyAlpha (SxImageRgbaBytes& image, const SxImageRgbaBytes& other,
                    const PixelRegion* region = nullptr) noexcept;

/** Mixes all four channels toward the other image by amount (0 keeps, 1 copies). The region
    defaults to the other image's extent and is clipped to it.
*/
void blendWith (SxImageRgbaBytes& image, const SxImageRgbaBytes& other, const PixelRegion* region,
                float amount) noexcept;

/** Screens the overlay with the source and lays the result over the destination with the
    overlay's alpha.
*/
void applyScreenBlend (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                       const SxImageRgbaBytes& overlay) noexcept;
