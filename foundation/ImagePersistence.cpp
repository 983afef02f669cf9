// How images are stored: inside property sets (raw or compressed), in the older project
// layout's image stream, and in swap files. Every size here comes from outside data.

#include "foundation/AtomicFileWriter.h"
#include "foundation/ImageFormats.h"
#include "foundation/MemoryBlockText.h"
#include "foundation/ProductServices.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/PixelMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
constexpr int maxDimension = SxImageRgbaBytes::maxStoredDimension;

/** A stream may end before the pixels its header promised; the missing pixels then stay zero.
    But a header is outside data: we never allocate far beyond the bytes that really arrived.
*/
bool shortfallIsPlausible (size_t needed, size_t arrived) noexcept
{
    return needed <= 2 * arrived + ((size_t) 1 << 20);
}

/** Reads up to `needed` bytes, growing the buffer only as bytes arrive. Returns a zero-padded
    array of exactly `needed` bytes, or nullptr when the stream ended implausibly early.
*/
std::unique_ptr<uint8_t[]> readPromisedBytes (juce::InputStream& in, size_t needed, size_t& arrived)
{
    arrived = 0;
    if (needed == 0)
        return nullptr;

    size_t capacity = std::min (needed, (size_t) 1 << 20);
    auto buffer = std::make_unique<uint8_t[]> (capacity);
    for (;;)
    {
        const auto wanted = (int) std::min (capacity - arrived, (size_t) 1 << 30);
        const int got = in.read (buffer.get() + arrived, wanted);
        if (got <= 0)
            break;
        arrived += (size_t) got;
        if (arrived == needed)
            return buffer;
        if (arrived == capacity)
        {
            const size_t grown = std::min (needed, capacity * 2);
            auto bigger = std::make_unique<uint8_t[]> (grown);
            std::memcpy (bigger.get(), buffer.get(), arrived);
            buffer = std::move (bigger);
            capacity = grown;
        }
    }

    if (! shortfallIsPlausible (needed, arrived))
        return nullptr;
    if (capacity < needed)
    {
        auto padded = pixelMemory::allocateZeroed (needed);
        std::memcpy (padded.get(), buffer.get(), arrived);
        return padded;
    }
    return buffer;
}

/** A signed 16-bit little-endian size; false when the two bytes are not there. */
bool readDimension (juce::InputStream& in, int& value)
{
    uint8_t bytes[2];
    if (in.read (bytes, 2) != 2)
        return false;
    value = (int) (int16_t) (uint16_t) (bytes[0] | (bytes[1] << 8));
    return true;
}

bool dimensionsFitStorage (int width, int height) noexcept
{
    return width >= 0 && height >= 0 && width <= maxDimension && height <= maxDimension;
}

/** The zlib payload of the compressed form: swap flag, width, height, pixels. */
void writeCompressed (SxPropertySet& set, const juce::String& keyPrefix, int width, int height,
                      const uint8_t* pixels, size_t numBytes)
{
    juce::MemoryOutputStream memory (256);
    {
        juce::GZIPCompressorOutputStream zlib (memory, 9);
        const bool sizesWritten = zlib.writeByte (0) && zlib.writeShort ((short) width) && zlib.writeShort ((short) height);
        if (sizesWritten && numBytes > 0)
            zlib.write (pixels, numBytes);
        zlib.flush();
    }
    set.setStringValue (keyPrefix + "_data", memoryBlockText::encode (memory.getData(), memory.getDataSize()));
}

struct StoredPixels
{
    bool swapFlag = false;
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels;
    bool refused = false; // sizes that no image can have, or a stream that ended implausibly early
};

/** Reads swap flag, width, height and pixels as the compressed form and the image stream
    keep them; the height is read only after a non-zero width, the pixels only after a
    non-zero height.
*/
StoredPixels readStoredPixels (juce::InputStream& in, int bytesPerPixel)
{
    StoredPixels stored;
    stored.swapFlag = in.readByte() != 0;
    if (! readDimension (in, stored.width) || stored.width == 0)
    {
        stored.width = 0;
        return stored;
    }
    if (! readDimension (in, stored.height))
        stored.height = 0;
    if (stored.width < 0 || stored.height < 0
        || (stored.height > 0 && ! imageFormats::isDecodableSize (stored.width, stored.height)))
    {
        stored = {};
        stored.refused = true;
        return stored;
    }
    if (stored.height == 0)
        return stored;

    size_t arrived = 0;
    const size_t needed = (size_t) stored.width * (size_t) stored.height * (size_t) bytesPerPixel;
    stored.pixels = readPromisedBytes (in, needed, arrived);
    if (stored.pixels == nullptr)
    {
        stored = {};
        stored.refused = true;
    }
    return stored;
}

void reverseEachPixel (uint8_t* pixels, size_t numBytes) noexcept
{
    for (size_t i = 0; i + 3 < numBytes; i += 4)
    {
        std::swap (pixels[i], pixels[i + 3]);
        std::swap (pixels[i + 1], pixels[i + 2]);
    }
}

/** The raw form's size keys, as stored (floats written as double text). */
int readRawDimension (const SxPropertySet& set, const juce::String& key)
{
    const double value = set.getDoubleValue (key, 0.0);
    if (! std::isfinite (value) || value < 0.0 || value >= (double) maxDimension + 1.0)
        return 0;
    return (int) value;
}

/** The raw form: the decoded bytes over a zero image; bytes missing at the end stay zero. */
std::unique_ptr<uint8_t[]> readRawPixels (const SxPropertySet& set, const juce::String& keyPrefix,
                                          int& width, int& height, int bytesPerPixel)
{
    width = readRawDimension (set, keyPrefix + "_width");
    height = readRawDimension (set, keyPrefix + "_height");
    juce::MemoryBlock data;
    memoryBlockText::decode (set.getValue (keyPrefix + "_data"), data);

    const size_t needed = (size_t) width * (size_t) height * (size_t) bytesPerPixel;
    if (needed == 0)
        return nullptr;
    if (! imageFormats::isDecodableSize (width, height) || ! shortfallIsPlausible (needed, data.getSize()))
    {
        width = height = 0;
        return nullptr;
    }
    auto pixels = pixelMemory::allocateZeroed (needed);
    if (data.getSize() > 0)
        std::memcpy (pixels.get(), data.getData(), std::min (needed, data.getSize()));
    return pixels;
}

/** The zlib stream under keyPrefix + "_data", or nullptr when the value is missing or empty. */
std::unique_ptr<juce::InputStream> openCompressed (const SxPropertySet& set, const juce::String& keyPrefix)
{
    const auto text = set.getValue (keyPrefix + "_data");
    if (text.isEmpty())
        return nullptr;
    juce::MemoryBlock data;
    memoryBlockText::decode (text, data);
    auto* memory = new juce::MemoryInputStream (std::move (data));
    return std::make_unique<juce::GZIPDecompressorInputStream> (memory, true);
}
} // namespace

/** One reader for both pixel kinds of a set's image: raw (size and bytes) or compressed. */
struct StoredImageReader
{
    template <typename Image>
    static SxImageRef<Image> read (const SxPropertySet& set, const juce::String& keyPrefix, bool raw)
    {
        constexpr int bytesPerPixel = std::is_same_v<Image, SxImageRgbaBytes> ? 4 : 1;
        auto image = makeImage<Image>();
        if (raw)
        {
            int w = 0, h = 0;
            auto pixels = readRawPixels (set, keyPrefix, w, h, bytesPerPixel);
            image->adoptPixels (std::move (pixels), w, h);
            return image;
        }

        auto stream = openCompressed (set, keyPrefix);
        if (stream == nullptr)
            return {};

        auto stored = readStoredPixels (*stream, bytesPerPixel);
        // Writers always store a zero swap flag for one-byte pixels, which have no byte order.
        if constexpr (bytesPerPixel == 4)
            if (stored.swapFlag && stored.pixels != nullptr)
                reverseEachPixel (stored.pixels.get(), Image::byteCountFor (stored.width, stored.height));
        image->adoptPixels (std::move (stored.pixels), stored.width, stored.height);
        return image;
    }
};

//==============================================================================
void SxImageRgbaBytes::writeToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const
{
    if (raw)
    {
        set.setFloatValue (keyPrefix + "_width", (float) width);
        set.setFloatValue (keyPrefix + "_height", (float) height);
        set.setStringValue (keyPrefix + "_data", memoryBlockText::encode (pixels, getByteCount()));
        return;
    }

    // The compressed form keeps sizes in 16 bits: a larger image is refused, not wrapped.
    if (dimensionsFitStorage (width, height))
        writeCompressed (set, keyPrefix, width, height, pixels, getByteCount());
}

OwnedImage SxImageRgbaBytes::readFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix, bool raw)
{
    return StoredImageReader::read<SxImageRgbaBytes> (set, keyPrefix, raw);
}

OwnedImage SxImageRgbaBytes::readFromStream (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    char mark[4] = {};
    const bool marked = stream.read (mark, 4) == 4 && std::memcmp (mark, "IMAG", 4) == 0;

    std::unique_ptr<juce::InputStream> zlib;
    if (marked)
    {
        const int length = stream.readInt();
        if (length <= 0)
            return nullptr;
        size_t arrived = 0;
        auto compressed = readPromisedBytes (stream, (size_t) length, arrived);
        if (compressed == nullptr)
            return nullptr;
        zlib = std::make_unique<juce::GZIPDecompressorInputStream> (
            new juce::MemoryInputStream (compressed.get(), std::min (arrived, (size_t) length), true), true);
    }
    else
    {
        stream.setPosition (start);
        zlib = std::make_unique<juce::GZIPDecompressorInputStream> (stream);
    }

    auto stored = readStoredPixels (*zlib, 4);
    if (stored.refused)
        return marked ? OwnedImage() : makeImage<SxImageRgbaBytes>();
    if (marked && (stored.width == 0 || stored.height == 0))
        return {};

    auto image = makeImage<SxImageRgbaBytes>();
    image->adoptPixels (std::move (stored.pixels), stored.width, stored.height);
    return image;
}

//==============================================================================
juce::File SxImageRgbaBytes::swapFileFor (const juce::String& fileName)
{
    return ProductServices::get().getApplicationSupportFolder().getChildFile (fileName);
}

bool SxImageRgbaBytes::writeSwapFile (const juce::String& fileName) const
{
    if (! dimensionsFitStorage (width, height))
        return false;

    return AtomicFileWriter::write (swapFileFor (fileName), [this] (juce::OutputStream& out) {
        const bool sizes = out.writeShort ((short) width) && out.writeShort ((short) height);
        return sizes && (getByteCount() == 0 || out.write (pixels, getByteCount()));
    }).wasOk();
}

bool SxImageRgbaBytes::readSwapFile (const juce::String& fileName, bool deleteAfter)
{
    adoptPixels (nullptr, 0, 0);
    swapName = {};
    swappedOut = false;

    const auto file = swapFileFor (fileName);
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    int w = 0, h = 0;
    if (! readDimension (in, w) || w <= 0)
        return false;
    if (! readDimension (in, h) || h <= 0 || ! imageFormats::isDecodableSize (w, h))
        return false;

    // Success means every pixel byte was there; the file's length tells before allocating.
    const auto needed = byteCountFor (w, h);
    if ((juce::uint64) in.getNumBytesRemaining() < (juce::uint64) needed)
        return false;

    auto data = pixelMemory::allocateUninitialised (needed);
    if ((size_t) in.read (data.get(), needed) != needed)
        return false;

    adoptPixels (std::move (data), w, h);
    if (deleteAfter)
        file.deleteFile();
    return true;
}

void SxImageRgbaBytes::deleteSwapFile (const juce::String& fileName)
{
    swapFileFor (fileName).deleteFile();
}

//==============================================================================
void SxImageAlphaByte::writeToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const
{
    if (raw)
    {
        set.setFloatValue (keyPrefix + "_width", (float) width);
        set.setFloatValue (keyPrefix + "_height", (float) height);
        set.setStringValue (keyPrefix + "_data", memoryBlockText::encode (pixels.get(), getByteCount()));
        return;
    }

    if (dimensionsFitStorage (width, height))
        writeCompressed (set, keyPrefix, width, height, pixels.get(), getByteCount());
}

OwnedAlphaImage SxImageAlphaByte::readFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix, bool raw)
{
    return StoredImageReader::read<SxImageAlphaByte> (set, keyPrefix, raw);
}
