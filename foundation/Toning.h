#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/PixelRegion.h"
#include "foundation/SxImageRgbaBytes.h"

/** Duotone toning in place: shadows run from black to the tone colour, highlights from the
    tone colour to white, by the pixel's mean of red, green and blue; the toned colour is then
    mixed with the original by strength (0 keeps the image, 1 is fully toned). The tone
    colour's alpha byte and the pixels' alpha are not used. The region is clipped to the
    image; nullptr tones the whole image.
*/
void applyToning (SxImageRgbaBytes& image, PackedArgb toneColour, const PixelRegion* region, float strength);
