#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/PixelRegion.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cstdint>
#include <memory>

/** Duotone toning in place: shadows run from black to the tone colour, highlights from the
    tone colour to white, by the pixel's mean of red, green and blue; the toned colour is then
    mixed with the original by strength (0 keeps the image, 1 is fully toned). The tone
    colour's alpha byte and the pixels' alpha are not used. The region is clipped to the
    image; nullptr tones the whole image.
*/
/** applyToning's arithmetic for one row of pixels, so that a band of rows can run it together
    with the steps around it.
*/
class ToningRow
{
public:
    ToningRow (PackedArgb toneColour, float strength);
    ~ToningRow();
    ToningRow (const ToningRow&) = delete;
    ToningRow& operator= (const ToningRow&) = delete;

    void operator() (uint8_t* pixels, int count) const noexcept;

private:
    struct Tables;
    const std::unique_ptr<const Tables> tables;
};

void applyToning (SxImageRgbaBytes& image, PackedArgb toneColour, const PixelRegion* region, float strength);
