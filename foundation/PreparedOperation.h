#pragma once

#include "foundation/RegionPixels.h"

#include <algorithm>
#include <memory>

/*  The contract every pixel operation of foundation/ keeps (Blur, Sharpen, ToneCurve,
    ChannelMix, Toning, Grain, InfraredGlow, MaskOperations, Compositing, LocalHistogram,
    LuminanceField):

    - Arguments: the destination first, then the images it reads (source, masks, overlays),
      then its settings (an optional region among them). The destination may also be the
      source. The blurs keep the order their callers have always used: boxBlur,
      boxBlurAlpha, blurImage and blurAlphaImage take (source, destination, ...); and
      fillThroughMask takes its colour before its mask.
    - It opens with a PreparedOperation, which settles the pixels to work on; the rest of the
      operation is its arithmetic.
    - Pictures of different sizes: the operation works on their overlap, the pixels that every
      image it takes has, counted from the top-left corner. It reads nothing outside the
      overlap and writes nothing outside it: destination pixels beyond keep their values, a
      region is limited to the overlap, and an empty image means nothing is written. Nothing
      is scaled or shifted to make pictures meet (that is what the resampling operations do).
*/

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

/** What an operation needs when its source is its destination. */
enum class InPlace
{
    direct,  // it reads each source pixel before it writes that place: it runs as it is
    fromCopy // it reads neighbours it may already have written: it reads a private copy
};

/** The one preparation a pixel operation starts with: the area it works on (the overlap of
    the destination, the source and any further images it reads, such as masks and overlays;
    empty when there is nothing to do), and the picture to read, which is a private copy when
    the operation needs one to run in place.
*/
template <typename Destination, typename Source = Destination>
class PreparedOperation
{
public:
    template <typename... Others>
    PreparedOperation (const Destination& destination, const Source& source, InPlace inPlace, const Others&... others)
        : shared (sharedArea (destination, source, others...)),
          privateCopy (inPlace == InPlace::fromCopy && isSameImage (destination, source) && ! shared.isEmpty()
                           ? std::make_unique<Source> (source)
                           : nullptr),
          reading (privateCopy != nullptr ? *privateCopy : source)
    {
    }

    PreparedOperation (const PreparedOperation&) = delete;
    PreparedOperation& operator= (const PreparedOperation&) = delete;

    bool isEmpty() const noexcept { return shared.isEmpty(); }
    const PixelSpan& area() const noexcept { return shared; }
    int width() const noexcept { return shared.width(); }
    int height() const noexcept { return shared.height(); }

    /** The pixels of a region walk (see pixelsWithin) that lie inside the area. */
    PixelSpan within (const PixelRegion& region) const noexcept
    {
        return pixelsWithin (region, shared.right, shared.bottom);
    }

    /** The source, or its private copy. */
    const Source& input() const noexcept { return reading; }

private:
    static bool isSameImage (const Destination& destination, const Source& source) noexcept
    {
        return static_cast<const void*> (&destination) == static_cast<const void*> (&source);
    }

    const PixelSpan shared;
    const std::unique_ptr<Source> privateCopy;
    const Source& reading;
};
