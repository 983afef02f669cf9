#pragma once

#include "foundation/RegionPixels.h"

#include <algorithm>
#include <memory>

/** The pixels every image of an operation has, from the top-left corner: an empty span when
    any image is empty.
*/
template <typename... Images>
PixelSpan sharedArea (const Images&... images) noexcept
{
    if ((images.isEmpty() || ...))
        return {};
    return { 0, 0, std::min ({ images.getWidth()... }), std::min ({ images.getHeight()... }) };
}

/** The one preparation a pixel operation from a source into a destination starts with: the
    area both have (empty when there is nothing to do), and the picture to read, which is a
    private copy when the source is the destination itself, so that pixels already written
    are never read back. The body of the operation is then only its arithmetic.
*/
template <typename Image>
class PreparedOperation
{
public:
    PreparedOperation (const Image& destination, const Image& source)
        : shared (sharedArea (destination, source)),
          privateCopy (&source == &destination && ! shared.isEmpty() ? std::make_unique<Image> (source) : nullptr),
          reading (privateCopy != nullptr ? *privateCopy : source)
    {
    }

    PreparedOperation (const PreparedOperation&) = delete;
    PreparedOperation& operator= (const PreparedOperation&) = delete;

    bool isEmpty() const noexcept { return shared.isEmpty(); }
    const PixelSpan& area() const noexcept { return shared; }
    int width() const noexcept { return shared.width(); }
    int height() const noexcept { return shared.height(); }

    /** The source, or its private copy. */
    const Image& input() const noexcept { return reading; }

private:
    const PixelSpan shared;
    const std::unique_ptr<Image> privateCopy;
    const Image& reading;
};
