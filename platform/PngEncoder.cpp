/*
 * Writes a picture as an 8-bit RGB or RGBA PNG: bands of rows are filtered and deflated in
 * parallel, then written in order, one IDAT chunk per band. Each band carries its own Adler-32 and
 * raw size, which the writer folds into the single checksum that closes the zlib stream. Metadata
 * comes from a pixel-less PNG held in memory: its extra chunks are collected with their side of
 * the pixel data, and the writer puts them back on that side.
 */
#include "platform/PictureEncoders.h"

#include <cstring>
#include <vector>

#include <zlib.h>

namespace platform::encoders
{
namespace
{
// Fast deflate over the "sub" row filter: on photos about the size of the slowest settings
// at a third of their time.
constexpr int compressionLevel = 1;
// The filter type byte in front of each row; 1 tells a reader to add back the byte one pixel to
// the left.
constexpr uint8_t subFilter = 1;

/** How many bands are compressed before their bytes are written. */
constexpr int bandsPerRound = 32;

// Shifts instead of copying memory, so the result does not depend on the machine's byte order:
// 0x01020304 gives 1, 2, 3, 4.
void putBigEndian (uint8_t* out, uint32_t value) noexcept
{
    out[0] = (uint8_t) (value >> 24);
    out[1] = (uint8_t) (value >> 16);
    out[2] = (uint8_t) (value >> 8);
    out[3] = (uint8_t) value;
}

// The length field counts the data alone, while the CRC covers type and data. An empty chunk such
// as IEND passes a null pointer with size 0. Writing stops at the first piece the sink refuses.
bool writeChunk (Sink& sink, const char* type, const uint8_t* data, size_t size)
{
    uint8_t head[8];
    putBigEndian (head, (uint32_t) size);
    std::memcpy (head + 4, type, 4);
    auto crc = crc32 (0, head + 4, 4);
    if (size > 0) // zlib answers 0 for no data
        crc = crc32_z (crc, data, size);
    uint8_t tail[4];
    putBigEndian (tail, (uint32_t) crc);
    return sink.write (head, 8) && sink.write (data, size) && sink.write (tail, 4);
}

/** One band of rows, filtered and deflated on its own; the bands' deflate streams joined
    end to end are one stream, since each but the last ends on a byte boundary (a sync flush)
    and none refers back into the band before it. */
struct Band
{
    std::vector<uint8_t> compressed;
    // 1 is the Adler-32 of no bytes, so the checksum can be built up from it row by row.
    uLong adler = 1;
    // Size before compression, filter bytes included; adler32_combine needs it to join this band's
    // checksum to the ones before.
    size_t rawSize = 0;
    bool ok = false;
};

// Touches nothing shared but the image it reads and the band it was given, so bands can run side
// by side. If deflate cannot be set up, band.ok keeps its initial false.
void compressBand (const StraightArgbImage& image, bool withAlpha, int firstRow, int endRow, bool last, Band& band)
{
    const int width = image.getWidth();
    const int channels = withAlpha ? 4 : 3;
    // One filter byte plus the pixels: 100 RGB pixels make 301 bytes.
    const size_t rowSize = 1 + (size_t) width * (size_t) channels;
    std::vector<uint8_t> row (rowSize);

    z_stream stream {};
    // Window bits of -15 ask for raw deflate with no zlib header or checksum: inside a joined
    // stream those may appear just once, and writePng adds them.
    if (deflateInit2 (&stream, compressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    band.rawSize = rowSize * (size_t) (endRow - firstRow);
    // The whole band is compressed into this one buffer, which is not enlarged later; the extra
    // bytes leave room for the marker of a sync flush.
    band.compressed.resize (deflateBound (&stream, (uLong) band.rawSize) + 16);
    stream.next_out = band.compressed.data();
    stream.avail_out = (uInt) band.compressed.size();

    bool ok = true;
    for (int y = firstRow; ok && y < endRow; ++y)
    {
        const uint8_t* in = image.getPixels() + (size_t) y * image.getBytesPerRow();
        row[0] = subFilter;
        subtractLeft (in, width, channels, row.data() + 1);
        // zlib's checksum is taken over the uncompressed stream, which here means the filtered row
        // with its filter byte, not the original pixels.
        band.adler = adler32_z (band.adler, row.data(), rowSize);
        stream.next_in = row.data();
        stream.avail_in = (uInt) rowSize;
        // Rows before the band's end let deflate keep gathering input. The band's final row pushes
        // everything out: with a sync flush if more bands follow, or with the end-of-stream mark
        // if none do.
        const int flush = y + 1 < endRow ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        const int result = deflate (&stream, flush);
        // The row buffer is refilled on the next pass, so deflate must have taken all of it by
        // now.
        ok = stream.avail_in == 0 && (result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR);
    }
    band.compressed.resize (band.compressed.size() - stream.avail_out);
    deflateEnd (&stream);
    band.ok = ok;
}

void putPhysicalSize (uint8_t* out, const ImageWriteSettings& settings)
{
    // An inch is 0.0254 m, so 300 dpi gives 11811 pixels per metre. The lower limit of 1 keeps a
    // zero or negative dpi from becoming 0 or wrapping round.
    auto perMetre = [] (float dpi) { return (uint32_t) std::max (1L, std::lround ((double) dpi / 0.0254)); };
    putBigEndian (out, perMetre (settings.dpiWidth));
    putBigEndian (out + 4, perMetre (settings.dpiHeight));
    // Unit 1 means the two numbers are per metre.
    out[8] = 1;
}

const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

void putHeader (uint8_t* header, int width, int height, bool withAlpha)
{
    putBigEndian (header, (uint32_t) width);
    putBigEndian (header + 4, (uint32_t) height);
    header[8] = 8;                   // bits per channel
    header[9] = withAlpha ? 6 : 2;   // RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, no interlace
}

bool isChunk (const uint8_t* type, const char* name) { return std::memcmp (type, name, 4) == 0; }
} // namespace

// The header states the real size although the IDAT chunk holds no pixel data, so the result can
// be walked chunk by chunk but not decoded into a picture.
std::vector<uint8_t> pngStandIn (int width, int height, bool withAlpha, const ImageWriteSettings& settings)
{
    std::vector<uint8_t> file;
    Sink memory;
    memory.memory = &file;
    uint8_t header[13], physical[9];
    putHeader (header, width, height, withAlpha);
    putPhysicalSize (physical, settings);
    static const uint8_t noPixels[] = { 0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01 }; // an empty zlib stream
    memory.write (signature, 8);
    writeChunk (memory, "IHDR", header, 13);
    writeChunk (memory, "pHYs", physical, 9);
    writeChunk (memory, "IDAT", noPixels, sizeof (noPixels));
    writeChunk (memory, "IEND", nullptr, 0);
    return file;
}

// Copies each kept chunk whole, with its length and CRC, so that writePng can write it back
// unchanged. True needs an IEND chunk; on false the list may hold the chunks found so far.
bool pngMetadataOf (const std::vector<uint8_t>& standIn, Metadata& metadata)
{
    metadata.clear();
    if (standIn.size() < 8 || std::memcmp (standIn.data(), signature, 8) != 0)
        return false;
    bool afterPixels = false;
    // 12 bytes is the smallest chunk: length, type and CRC of 4 bytes each.
    for (size_t at = 8; at + 12 <= standIn.size();)
    {
        const uint8_t* p = standIn.data() + at;
        const size_t length = ((size_t) p[0] << 24) | ((size_t) p[1] << 16) | ((size_t) p[2] << 8) | p[3];
        // The loop condition guarantees that this subtraction cannot wrap. With 100 bytes in all
        // and a chunk at 80, at most 8 bytes of data fit.
        if (length > standIn.size() - at - 12)
            return false;
        const uint8_t* type = p + 4;
        if (isChunk (type, "IEND"))
            return true;
        // IDAT and IHDR are dropped because writePng makes its own; IDAT also marks the chunks
        // that follow as belonging behind the pixels.
        if (isChunk (type, "IDAT"))
            afterPixels = true;
        else if (! isChunk (type, "IHDR"))
            metadata.push_back ({ 0, std::vector<uint8_t> (p, p + 12 + length), afterPixels });
        at += 12 + length;
    }
    return false;
}

bool writePng (const StraightArgbImage& image, Sink& sink, bool withAlpha, const Metadata& metadata, juce::String& error)
{
    const int width = image.getWidth(), height = image.getHeight();
    uint8_t header[13];
    putHeader (header, width, height, withAlpha);

    auto failedWrite = [&]
    {
        error = sink.describeFailure();
        return false;
    };
    auto writePieces = [&] (bool afterPixels)
    {
        for (const auto& piece : metadata)
            if (piece.afterPixels == afterPixels && ! sink.write (piece.bytes.data(), piece.bytes.size()))
                return false;
        return true;
    };
    if (! sink.write (signature, 8) || ! writeChunk (sink, "IHDR", header, 13) || ! writePieces (false))
        return failedWrite();
    // Bands of about a megabyte: enough to keep deflate's window busy, small enough to spread.
    const size_t rowSize = 1 + (size_t) width * (withAlpha ? 4 : 3);
    // At 4000 RGB pixels a row is 12001 bytes, so a band takes 87 + 1 = 88 rows; 3000 rows then
    // make 35 bands, done in rounds of 32 and 3. The upper limit needs a height of at least 1.
    const int rowsPerBand = (int) juce::jlimit<size_t> (1, (size_t) height, ((size_t) 1 << 20) / rowSize + 1);
    const int bandCount = (height + rowsPerBand - 1) / rowsPerBand;

    uLong adler = 1;
    std::vector<Band> bands;
    // Rounds bound how many compressed bands wait in memory for the sink.
    for (int first = 0; first < bandCount; first += bandsPerRound)
    {
        const int end = std::min (bandCount, first + bandsPerRound);
        bands.assign ((size_t) (end - first), Band());
        // Each call fills just its own elements of bands, so no lock is needed; the vector must
        // not change size meanwhile.
        inParallel (end - first, 1, [&] (int from, int to)
        {
            for (int b = from; b < to; ++b)
            {
                const int band = first + b;
                compressBand (image, withAlpha, band * rowsPerBand, std::min (height, (band + 1) * rowsPerBand),
                              band == bandCount - 1, bands[(size_t) b]);
            }
        });

        for (size_t b = 0; b < bands.size(); ++b)
        {
            auto& band = bands[b];
            if (! band.ok)
            {
                error = "The PNG encoder failed.";
                return false;
            }
            // Combining depends on order, so this happens here in sequence and not in the workers.
            adler = adler32_combine (adler, band.adler, (z_off_t) band.rawSize);
            const bool firstBand = first == 0 && b == 0;
            const bool lastBand = first + (int) b == bandCount - 1;
            // The zlib header opens the first band and the checksum closes the last; a picture of
            // one band gets both.
            if (firstBand)
                band.compressed.insert (band.compressed.begin(), { 0x78, 0x01 }); // deflate, 32K window, fast
            if (lastBand)
            {
                uint8_t check[4];
                putBigEndian (check, (uint32_t) adler);
                band.compressed.insert (band.compressed.end(), check, check + 4);
            }
            if (! writeChunk (sink, "IDAT", band.compressed.data(), band.compressed.size()))
                return failedWrite();
            band.compressed = {};
        }
    }
    if (! writePieces (true) || ! writeChunk (sink, "IEND", nullptr, 0))
        return failedWrite();
    return true;
}
} // namespace platform::encoders
