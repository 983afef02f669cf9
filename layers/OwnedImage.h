#pragma once

#include "foundation/SxImageRgbaBytes.h"

#include <memory>

/** Drops the holder's reference instead of deleting, since images are reference-counted. */
struct ReleaseImage
{
    void operator() (SxSmartPtr* image) const noexcept
    {
        if (image != nullptr)
            image->release();
    }
};

/** A colour image of which the holder owns one reference. */
using OwnedImage = std::unique_ptr<SxImageRgbaBytes, ReleaseImage>;
