/*
 * Sets one read pointer to either an owned copy or the caller's buffer, which must stay valid
 * until the destructor calls release.
 */
#include "platform/StraightArgbImage.h"

#include <algorithm>
#include <cstring>

namespace platform
{
StraightArgbImage::StraightArgbImage (const uint8_t* source, int w, int h)
    : width (std::max (w, 0)), height (std::max (h, 0))
{
    // A negative side counts as 0. With no bytes or no source, nothing is copied and the pixels
    // stay null.
    const auto bytes = (size_t) width * (size_t) height * 4;
    if (bytes > 0 && source != nullptr)
    {
        ownedCopy = std::make_unique<uint8_t[]> (bytes);
        std::memcpy (ownedCopy.get(), source, bytes);
    }
    pixels = ownedCopy.get();
}

StraightArgbImage::StraightArgbImage (const uint8_t* source, int w, int h, std::function<void()> release)
    : width (std::max (w, 0)), height (std::max (h, 0)), pixels (source), releaseBorrowed (std::move (release))
{
}

StraightArgbImage::~StraightArgbImage()
{
    if (releaseBorrowed)
        releaseBorrowed();
}
} // namespace platform
