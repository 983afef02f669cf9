/*
 * Reads and writes a short header followed by raw four-byte pixel rows. Decoding checks the size
 * in the header, then compares the pixel bytes with what the stream says it has left. From there
 * it takes one of two paths: rows go straight into the image when the stream's length is known, or
 * bytes gather in a growing block when it is not. Writing converts to ARGB first, so one row
 * layout serves all pictures.
 */
#include "foundation/RAWJuceImageFormat.h"

#include "foundation/ImageFormats.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
bool readInt32 (juce::InputStream& in, int32_t& value)
{
    uint8_t bytes[4];
    if (in.read (bytes, 4) != 4)
        return false;
    // Built from single bytes, so the result does not depend on the host's byte order.
    value = (int32_t) juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

/** Reads exactly numBytes into memory; false when the stream ends first. */
bool readExactly (juce::InputStream& in, uint8_t* destination, size_t numBytes)
{
    while (numBytes > 0)
    {
        // A read may deliver less than it was asked for, hence the loop; the cap of 1 GiB keeps
        // the request within read's int argument.
        const auto chunk = (int) std::min (numBytes, (size_t) 1 << 30);
        const int got = in.read (destination, chunk);
        if (got <= 0)
            return false;
        destination += got;
        numBytes -= (size_t) got;
    }
    return true;
}

/** Whether the stream can still deliver numBytes; a stream of unknown length is read first. */
bool streamHolds (juce::InputStream& in, uint64_t numBytes)
{
    const auto total = in.getTotalLength();
    if (total < 0)
        return true;
    const auto position = in.getPosition();
    // The position is compared first because a negative remainder cast to unsigned would pass for
    // a huge one.
    return position <= total && (uint64_t) (total - position) >= numBytes;
}
} // namespace

bool RAWJuceImageFormat::canUnderstand (juce::InputStream& input)
{
    char magic[3];
    return input.read (magic, 3) == 3 && magic[0] == 'J' && magic[1] == 'R' && magic[2] == 'A';
}

juce::Image RAWJuceImageFormat::decodeImage (juce::InputStream& input)
{
    char magic[3];
    int32_t width = 0, height = 0, alphaFlag = 0;
    if (input.read (magic, 3) != 3 || ! readInt32 (input, width) || ! readInt32 (input, height)
        || ! readInt32 (input, alphaFlag))
        return {};

    // ARGB rows of 4 x width bytes; the row size must also fit the framework's int strides.
    if (! imageFormats::isDecodableSize (width, height) || width > std::numeric_limits<int>::max() / 4)
        return {};
    const uint64_t rowBytes = (uint64_t) width * 4;
    const uint64_t pixelBytes = rowBytes * (uint64_t) height;
    if (! streamHolds (input, pixelBytes))
        return {};

    if (input.getTotalLength() >= 0)
    {
        juce::Image image (juce::Image::ARGB, width, height, alphaFlag != 0, juce::SoftwareImageType());
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            if (! readExactly (input, pixels.getLinePointer (y), (size_t) rowBytes))
                return {};
        return image;
    }

    // Unknown length: take the bytes as they arrive, and only make the image once all are here.
    juce::MemoryBlock block;
    for (;;)
    {
        // Growing by at most 1 MiB a turn ties memory use to the bytes that have really arrived,
        // whatever size the header claims.
        const auto wanted = (size_t) std::min<uint64_t> (pixelBytes - block.getSize(), (uint64_t) 1 << 20);
        if (wanted == 0)
            break;
        const auto oldSize = block.getSize();
        block.setSize (oldSize + wanted);
        const int got = input.read (static_cast<uint8_t*> (block.getData()) + oldSize, (int) wanted);
        // Trimmed to what was read, so the block's size is also the next write offset.
        block.setSize (oldSize + (size_t) std::max (got, 0));
        if (got <= 0)
            return {};
    }
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    // Copied row by row because the image's line stride may be wider than rowBytes.
    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), static_cast<const uint8_t*> (block.getData()) + (size_t) y * rowBytes,
                     (size_t) rowBytes);
    return image;
}

bool RAWJuceImageFormat::writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream)
{
    if (! sourceImage.isValid())
        return false;

    // Taken before the conversion, after which the format would be ARGB for RGB pictures too.
    const int alphaFlag = sourceImage.getFormat() == juce::Image::RGB ? 0 : 1;
    const auto image = sourceImage.convertedToFormat (juce::Image::ARGB);

    if (! destStream.write ("JRA", 3) || ! destStream.writeInt (image.getWidth())
        || ! destStream.writeInt (image.getHeight()) || ! destStream.writeInt (alphaFlag))
        return false;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto rowBytes = (size_t) pixels.width * 4;
    for (int y = 0; y < pixels.height; ++y)
        if (! destStream.write (pixels.getLinePointer (y), rowBytes))
            return false;
    return true;
}
