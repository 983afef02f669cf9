/*
 * Builds a TIFF in two passes so that metadata can be added before the pixels are written.
 * tiffStandIn() has libtiff make a small file in memory with the right fields and a one-byte
 * placeholder per strip; tiffMetadataOf() accepts that file once it carries its metadata.
 * writeTiff() then writes it out, appends the strips it predicts and compresses in parallel, and
 * overwrites the offset and count tables to point at them. Both passes must get the same size and
 * alpha choice, or the strip counts disagree and writing fails.
 */
#include "platform/PictureEncoders.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace platform::encoders
{
namespace
{
/** TIFF's LZW (most significant bit first, code width growing one code early as its readers
    expect, a clear code at the start and whenever the table fills), written here so that the
    strips can be compressed side by side; libtiff then only stores them. */
class LzwEncoder
{
public:
    explicit LzwEncoder (std::vector<uint8_t>& output) : out (output) { clearTable(); }

    // Extends the current run while the table knows it, and otherwise writes the run's code and
    // adds the run plus the next byte. The bytes 65 65 65 give the codes 256, 65, 258, 257: the
    // second 65 creates entry 258, the third finds it. One encoder serves one strip, since the bit
    // state is not reset at the end.
    void encode (const uint8_t* data, size_t size)
    {
        put (clearCode);
        if (size == 0)
        {
            finish (-1);
            return;
        }
        int current = data[0];
        for (size_t i = 1; i < size; ++i)
        {
            const int next = data[i];
            const uint32_t key = ((uint32_t) current << 8) | (uint32_t) next;
            uint32_t slot = hashOf (key);
            // Linear probing always ends: at most 3836 entries (codes 258 to 4093) share 8192
            // slots before the table is cleared.
            while (keys[slot] != emptySlot && keys[slot] != key)
                slot = (slot + 1) & (tableSize - 1);
            if (keys[slot] == key)
            {
                current = codes[slot];
                continue;
            }
            put (current);
            keys[slot] = key;
            codes[slot] = (uint16_t) nextCode++;
            // The byte that broke the run starts the next one. This also holds when grow() clears
            // the table, since a single byte needs no entry.
            current = next;
            grow();
        }
        finish (current);
    }

private:
    static constexpr int clearCode = 256, endCode = 257, firstCode = 258, minBits = 9, maxCode = 4095;
    // No key can equal the empty mark: a code of at most 12 bits and a byte make a key of at most
    // 20 bits.
    static constexpr uint32_t tableSize = 1 << 13, emptySlot = 0xffffffffu;

    // The top 13 bits of the product give a slot from 0 to 8191, the size of the table.
    static uint32_t hashOf (uint32_t key) noexcept { return (key * 2654435761u) >> (32 - 13); }

    void clearTable()
    {
        std::fill (std::begin (keys), std::end (keys), emptySlot);
        nextCode = firstCode;
        bits = minBits;
    }

    /** After a table entry was added: a clear code when the table is full, else a wider code
        once the next entry would not fit. */
    void grow()
    {
        if (nextCode == maxCode - 1)
        {
            // The clear code must go out before clearTable(), because the reader still expects the
            // old width of 12 bits. It comes when nextCode reaches 4094, so 4093 is the last code
            // given out.
            put (clearCode);
            clearTable();
        }
        else if (nextCode > (1 << bits) - 1)
        {
            // Once code 511 is added, nextCode is 512, more than 9 bits hold, and the following
            // codes take 10 bits.
            ++bits;
        }
    }

    void finish (int current)
    {
        // A current of -1 stands for empty input, where only the clear code and the end code are
        // written.
        if (current >= 0)
        {
            put (current);
            // The reader adds one more entry on reading that code, and may widen for it.
            ++nextCode;
            if (nextCode == maxCode - 1)
            {
                put (clearCode);
                // Only the width needs resetting here, since just the end code follows and the
                // table is not used again.
                bits = minBits;
            }
            else if (nextCode > (1 << bits) - 1)
            {
                ++bits;
            }
        }
        put (endCode);
        // The last bits are moved to the top of a final byte and filled up with zeros: the four
        // 9-bit codes 256, 65, 258, 257 make 36 bits, so 4 bits are left for the fifth byte.
        if (pendingBits > 0)
            out.push_back ((uint8_t) (pending << (8 - pendingBits)));
    }

    void put (int code)
    {
        // At most 7 bits wait from earlier codes and a code adds at most 12, so 32 bits are
        // plenty. The first clear code, 256 in 9 bits, puts out 0x80 and leaves one zero bit
        // waiting.
        pending = (pending << bits) | (uint32_t) code;
        pendingBits += bits;
        while (pendingBits >= 8)
        {
            pendingBits -= 8;
            out.push_back ((uint8_t) (pending >> pendingBits));
        }
        pending &= (1u << pendingBits) - 1;
    }

    std::vector<uint8_t>& out;
    uint32_t keys[tableSize];
    uint16_t codes[tableSize];
    int nextCode = firstCode;
    int bits = minBits;
    uint32_t pending = 0;
    int pendingBits = 0;
};

/** One strip's pixels as TIFF stores them with the horizontal predictor: each byte minus the
    same channel of the pixel to its left, rows starting afresh. */
void predictedStrip (const StraightArgbImage& image, bool withAlpha, int firstRow, int endRow, std::vector<uint8_t>& strip)
{
    const int width = image.getWidth();
    const int channels = withAlpha ? 4 : 3;
    // endRow is exclusive. The strip is sized exactly, so a buffer reused from a larger strip
    // keeps no old bytes at its end.
    strip.resize ((size_t) width * (size_t) channels * (size_t) (endRow - firstRow));
    uint8_t* out = strip.data();
    for (int y = firstRow; y < endRow; ++y)
    {
        // Source and output rows differ in length: at width 100 without alpha the source moves on
        // 400 bytes and the output 300.
        subtractLeft (image.getPixels() + (size_t) y * image.getBytesPerRow(), width, channels, out);
        out += (size_t) width * (size_t) channels;
    }
}

/** libtiff's view of the stand-in file, which it writes into memory. */
struct MemoryTiff
{
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

MemoryTiff& memoryOf (thandle_t handle) { return *static_cast<MemoryTiff*> (handle); }

tmsize_t readProc (thandle_t handle, void* data, tmsize_t size)
{
    auto& m = memoryOf (handle);
    // Reading at or past the end yields 0 bytes, and a read across the end is cut to what is
    // there.
    const auto available = m.position < m.bytes.size() ? std::min ((uint64_t) size, m.bytes.size() - m.position) : 0;
    std::memcpy (data, m.bytes.data() + m.position, (size_t) available);
    m.position += available;
    return (tmsize_t) available;
}

tmsize_t writeProc (thandle_t handle, void* data, tmsize_t size)
{
    auto& m = memoryOf (handle);
    // Writing past the end grows the file, and a gap left by a seek is filled with zeros; writing
    // inside it overwrites in place.
    if (m.position + (uint64_t) size > m.bytes.size())
        m.bytes.resize ((size_t) (m.position + (uint64_t) size));
    std::memcpy (m.bytes.data() + m.position, data, (size_t) size);
    m.position += (uint64_t) size;
    return size;
}

toff_t seekProc (thandle_t handle, toff_t offset, int whence)
{
    auto& m = memoryOf (handle);
    const uint64_t base = whence == SEEK_CUR ? m.position : whence == SEEK_END ? m.bytes.size() : 0;
    // The offset is unsigned, so a negative one arrives wrapped around, and the addition wraps it
    // back to the right position.
    m.position = base + offset;
    return m.position;
}

// Nothing to close: the bytes belong to the MemoryTiff, which outlives the handle.
int closeProc (thandle_t) { return 0; }
toff_t sizeProc (thandle_t handle) { return memoryOf (handle).bytes.size(); }
// Returning 0 declines memory mapping, so libtiff reads through readProc.
int mapProc (thandle_t, void**, toff_t*) { return 0; }
void unmapProc (thandle_t, void*, toff_t) {}
// Returning 1 marks the message as handled, so libtiff does not pass it on to its global handlers.
int ignoreMessage (TIFF*, void*, const char*, const char*, va_list) { return 1; }

/** Strips of about 256 KB: small enough to spread over the cores, large enough to compress. */
int rowsPerStripFor (int width, int height, int channels)
{
    // Width must be at least 1, as the row size is a divisor. At width 1000 with 3 channels,
    // 262144 / 3000 + 1 gives 88 rows; a row longer than 256 KB gets a strip of its own.
    const size_t rowBytes = (size_t) width * (size_t) channels;
    return (int) juce::jlimit<size_t> (1, (size_t) std::max (1, height), ((size_t) 1 << 18) / rowBytes + 1);
}

/** Where the first directory's strip offsets and strip byte counts lie (arrays of 32-bit
    values), in a classic TIFF file that exiv2 wrote. */
struct StripTables
{
    bool littleEndian = true;
    size_t offsetsAt = 0, countsAt = 0;
    uint32_t strips = 0;
};

// Returns true only when both tables are found, lie inside the file and have the same number of
// entries, so writeTiff() can overwrite them without further checks.
bool findStripTables (const std::vector<uint8_t>& file, StripTables& tables)
{
    if (file.size() < 8 || ! ((file[0] == 'I' && file[1] == 'I') || (file[0] == 'M' && file[1] == 'M')))
        return false;
    tables.littleEndian = file[0] == 'I';
    auto read16 = [&] (size_t at) { return tables.littleEndian ? (uint32_t) (file[at] | file[at + 1] << 8)
                                                               : (uint32_t) (file[at] << 8 | file[at + 1]); };
    auto read32 = [&] (size_t at) { return tables.littleEndian ? read16 (at) | read16 (at + 2) << 16
                                                               : read16 (at) << 16 | read16 (at + 2); };
    if (read16 (2) != 42)
        return false;
    const size_t directory = read32 (4);
    // Each limit is tested before the bytes behind it are read, and by subtracting from the file
    // size, so that a huge offset cannot wrap around.
    if (directory > file.size() - 2)
        return false;
    const size_t entries = read16 (directory);
    if (entries * 12 > file.size() - directory - 2)
        return false;

    bool offsetsFound = false, countsFound = false;
    for (size_t i = 0; i < entries; ++i)
    {
        const size_t entry = directory + 2 + i * 12;
        const auto tag = read16 (entry);
        if (tag != TIFFTAG_STRIPOFFSETS && tag != TIFFTAG_STRIPBYTECOUNTS)
            continue;
        const auto count = read32 (entry + 4);
        // The tables are later overwritten with 4-byte values, so any other entry type is refused:
        // 2-byte entries would have no room for them.
        if (read16 (entry + 2) != TIFF_LONG || count == 0 || (tables.strips != 0 && count != tables.strips))
            return false;
        // A single 4-byte value stands in the directory entry itself; with more, the entry holds
        // the offset of the array.
        const size_t at = count == 1 ? entry + 8 : read32 (entry + 8);
        if (at > file.size() || (size_t) count * 4 > file.size() - at)
            return false;
        tables.strips = count;
        (tag == TIFFTAG_STRIPOFFSETS ? tables.offsetsAt : tables.countsAt) = at;
        (tag == TIFFTAG_STRIPOFFSETS ? offsetsFound : countsFound) = true;
    }
    return offsetsFound && countsFound;
}

// The tables must follow the byte order of the file around them: 258 becomes 02 01 00 00 in
// little-endian order and 00 00 01 02 in big-endian.
std::vector<uint8_t> tableBytes (const std::vector<uint32_t>& values, bool littleEndian)
{
    std::vector<uint8_t> bytes (values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + (size_t) b] = (uint8_t) (values[i] >> (littleEndian ? 8 * b : 8 * (3 - b)));
    return bytes;
}
} // namespace

std::vector<uint8_t> tiffStandIn (int width, int height, bool withAlpha, const ImageWriteSettings& settings)
{
    const int channels = withAlpha ? 4 : 3;
    // Declared before the TIFF handle so that it is destroyed after it: closing the handle on an
    // early return may still write here.
    MemoryTiff memory;
    std::unique_ptr<TIFFOpenOptions, decltype (&TIFFOpenOptionsFree)> options (TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    if (options == nullptr)
        return {};
    TIFFOpenOptionsSetErrorHandlerExtR (options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR (options.get(), ignoreMessage, nullptr);
    std::unique_ptr<TIFF, decltype (&TIFFClose)> tiff (
        TIFFClientOpenExt ("stand-in.tif", "w", &memory, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                           unmapProc, options.get()),
        &TIFFClose);
    if (tiff == nullptr)
        return {};

    const int rowsPerStrip = rowsPerStripFor (width, height, channels);
    // Unassociated alpha tells readers that the colours are not multiplied by it, as in the source
    // image.
    const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
    auto* t = tiff.get();
    bool ok = TIFFSetField (t, TIFFTAG_IMAGEWIDTH, (uint32_t) width) == 1
              && TIFFSetField (t, TIFFTAG_IMAGELENGTH, (uint32_t) height) == 1
              && TIFFSetField (t, TIFFTAG_BITSPERSAMPLE, 8) == 1
              && TIFFSetField (t, TIFFTAG_SAMPLESPERPIXEL, channels) == 1
              && TIFFSetField (t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1
              && TIFFSetField (t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1
              && TIFFSetField (t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1
              && TIFFSetField (t, TIFFTAG_COMPRESSION, COMPRESSION_LZW) == 1
              && TIFFSetField (t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) == 1
              && TIFFSetField (t, TIFFTAG_ROWSPERSTRIP, (uint32_t) rowsPerStrip) == 1
              && TIFFSetField (t, TIFFTAG_XRESOLUTION, settings.dpiWidth) == 1
              && TIFFSetField (t, TIFFTAG_YRESOLUTION, settings.dpiHeight) == 1
              && TIFFSetField (t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1
              && (! withAlpha || TIFFSetField (t, TIFFTAG_EXTRASAMPLES, 1, extra) == 1);
    // One byte in each strip: the real strips are added after the file and the tables moved
    // to them, once exiv2 has added the metadata.
    uint8_t placeholder = 0;
    // Each strip gets a byte so that both tables have an entry for it, which writeTiff() later
    // fills in.
    for (uint32_t s = 0, strips = TIFFNumberOfStrips (t); ok && s < strips; ++s)
        ok = TIFFWriteRawStrip (t, s, &placeholder, 1) == 1;
    ok = ok && TIFFWriteDirectory (t) == 1;
    // Closed before the bytes are copied, so that whatever libtiff still writes on closing is
    // included. release() keeps the deleter from closing it again.
    TIFFClose (tiff.release());
    return ok ? memory.bytes : std::vector<uint8_t>();
}

bool tiffMetadataOf (const std::vector<uint8_t>& standIn, Metadata& metadata)
{
    metadata.clear();
    StripTables tables;
    if (! findStripTables (standIn, tables))
        return false;
    metadata.push_back ({ 0, standIn, false });
    return true;
}

bool writeTiff (const StraightArgbImage& image, Sink& sink, bool withAlpha, const Metadata& metadata, juce::String& error)
{
    const int width = image.getWidth(), height = image.getHeight();
    const int rowsPerStrip = rowsPerStripFor (width, height, withAlpha ? 4 : 3);
    // Rounded up so that the remaining rows get a strip: 200 rows at 88 per strip make 3, the last
    // with 24 rows.
    const int stripCount = (height + rowsPerStrip - 1) / rowsPerStrip;

    // The stand-in with its metadata comes first; the strips follow it.
    StripTables tables;
    if (metadata.size() != 1 || ! findStripTables (metadata[0].bytes, tables) || tables.strips != (uint32_t) stripCount)
    {
        error = "The TIFF encoder failed.";
        return false;
    }
    const auto& head = metadata[0].bytes;
    if (! sink.write (head.data(), head.size()))
    {
        error = sink.describeFailure();
        return false;
    }

    std::vector<uint32_t> offsets ((size_t) stripCount), counts ((size_t) stripCount);
    uint64_t position = head.size();
    // Working in rounds keeps at most 64 compressed strips in memory, however tall the picture is.
    const int stripsPerRound = 64;
    std::vector<std::vector<uint8_t>> compressed;
    for (int first = 0; first < stripCount; first += stripsPerRound)
    {
        const int end = std::min (stripCount, first + stripsPerRound);
        compressed.assign ((size_t) (end - first), {});
        inParallel (end - first, 1, [&] (int from, int to)
        {
            std::vector<uint8_t> strip;
            for (int s = from; s < to; ++s)
            {
                // The indices given to the worker count from 0 within the round, so first is added
                // to find the picture row. Each strip has its own output vector, so the workers
                // need no lock.
                const int row = (first + s) * rowsPerStrip;
                predictedStrip (image, withAlpha, row, std::min (height, row + rowsPerStrip), strip);
                auto& out = compressed[(size_t) s];
                out.reserve (strip.size() / 2);
                LzwEncoder (out).encode (strip.data(), strip.size());
            }
        });
        // Writing stays in order on one thread, since where a strip starts depends on the
        // compressed sizes of all before it.
        for (int s = first; s < end; ++s)
        {
            auto& strip = compressed[(size_t) (s - first)];
            // Classic TIFF offsets have 32 bits, so no strip may end past 4294967295. By then the
            // sink has already received the earlier parts.
            if (position + strip.size() > 0xffffffffu)
            {
                error = "The picture is too large for a TIFF file.";
                return false;
            }
            offsets[(size_t) s] = (uint32_t) position;
            counts[(size_t) s] = (uint32_t) strip.size();
            if (! sink.write (strip.data(), strip.size()))
            {
                error = sink.describeFailure();
                return false;
            }
            position += strip.size();
            strip = {};
        }
    }

    const auto offsetBytes = tableBytes (offsets, tables.littleEndian);
    const auto countBytes = tableBytes (counts, tables.littleEndian);
    // The tables are filled in last, when all the sizes are known. Until then they still point at
    // the placeholder bytes.
    if (! sink.writeAt (tables.offsetsAt, offsetBytes.data(), offsetBytes.size())
        || ! sink.writeAt (tables.countsAt, countBytes.data(), countBytes.size()))
    {
        error = sink.describeFailure();
        return false;
    }
    return true;
}
} // namespace platform::encoders
