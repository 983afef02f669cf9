#pragma once

#include "foundation/PixelRegion.h"

class SxImageRgbaBytes;

/** The block the stack hands to every layer it renders, copied by value. */
struct RenderParameters
{
    /** Size of the picture relative to a long side of 1024 pixels; effects scale radii by it. */
    float renderScale = 1.0f;

    /** The output of the nearest rendering layer below; not owned. */
    SxImageRgbaBytes* inputImage = nullptr;

    /** The output of layer 0, the photo; not owned. */
    SxImageRgbaBytes* baseImage = nullptr;

    /** True while the full-resolution picture for saving or printing renders. */
    bool finalRender = false;

    /** Passed through from the caller of the stack's render; no layer reads it. */
    bool callerFlag = false;

    /** The part of the picture the caller wants; the unbounded marker stands for all of it. */
    PixelRegion region = PixelRegion::unbounded();
};
