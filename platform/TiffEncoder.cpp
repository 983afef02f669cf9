#include "platform/PictureEncoders.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <unistd.h>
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
            current = next;
            grow();
        }
        finish (current);
    }

private:
    static constexpr int clearCode = 256, endCode = 257, firstCode = 258, minBits = 9, maxCode = 4095;
    static constexpr uint32_t tableSize = 1 << 13, emptySlot = 0xffffffffu;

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
            put (clearCode);
            clearTable();
        }
        else if (nextCode > (1 << bits) - 1)
        {
            ++bits;
        }
    }

    void finish (int current)
    {
        if (current >= 0)
        {
            put (current);
            // The reader adds one more entry on reading that code, and may widen for it.
            ++nextCode;
            if (nextCode == maxCode - 1)
            {
                put (clearCode);
                bits = minBits;
            }
            else if (nextCode > (1 << bits) - 1)
            {
                ++bits;
            }
        }
        put (endCode);
        if (pendingBits > 0)
            out.push_back ((uint8_t) (pending << (8 - pendingBits)));
    }

    void put (int code)
    {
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
    strip.resize ((size_t) width * (size_t) channels * (size_t) (endRow - firstRow));
    uint8_t* out = strip.data();
    for (int y = firstRow; y < endRow; ++y)
    {
        subtractLeft (image.getPixels() + (size_t) y * image.getBytesPerRow(), width, channels, out);
        out += (size_t) width * (size_t) channels;
    }
}

/** libtiff's view of our descriptor, with the error number and message of what failed. */
struct Client
{
    Sink* sink = nullptr;
    juce::String message;
};

tmsize_t readProc (thandle_t, void*, tmsize_t) { return 0; }

tmsize_t writeProc (thandle_t handle, void* data, tmsize_t size)
{
    auto* client = static_cast<Client*> (handle);
    return client->sink->write (data, (size_t) size) ? size : (tmsize_t) -1;
}

toff_t seekProc (thandle_t handle, toff_t offset, int whence)
{
    const auto result = ::lseek (static_cast<Client*> (handle)->sink->descriptor, (off_t) offset, whence);
    return result < 0 ? (toff_t) -1 : (toff_t) result;
}

int closeProc (thandle_t) { return 0; }

toff_t sizeProc (thandle_t handle)
{
    const int fd = static_cast<Client*> (handle)->sink->descriptor;
    const auto here = ::lseek (fd, 0, SEEK_CUR);
    const auto end = ::lseek (fd, 0, SEEK_END);
    ::lseek (fd, here, SEEK_SET);
    return end < 0 ? 0 : (toff_t) end;
}

int mapProc (thandle_t, void**, toff_t*) { return 0; }
void unmapProc (thandle_t, void*, toff_t) {}

int keepMessage (TIFF*, void* handle, const char*, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf (text, sizeof (text), format, arguments);
    auto* client = static_cast<Client*> (handle);
    if (client->message.isEmpty())
        client->message = juce::String::fromUTF8 (text);
    return 1;
}

int ignoreMessage (TIFF*, void*, const char*, const char*, va_list) { return 1; }
} // namespace

bool writeTiff (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, bool withAlpha, juce::String& error)
{
    const int width = image.getWidth(), height = image.getHeight();
    const int channels = withAlpha ? 4 : 3;

    Client client;
    client.sink = &sink;
    std::unique_ptr<TIFFOpenOptions, decltype (&TIFFOpenOptionsFree)> options (TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    if (options == nullptr)
    {
        error = "Not enough memory for the TIFF encoder.";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR (options.get(), keepMessage, &client);
    TIFFOpenOptionsSetWarningHandlerExtR (options.get(), ignoreMessage, nullptr);
    std::unique_ptr<TIFF, decltype (&TIFFClose)> tiff (
        TIFFClientOpenExt ("picture.tif", "w", &client, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc,
                           options.get()),
        &TIFFClose);

    auto failed = [&]
    {
        if (sink.errorNumber != 0)
            error = sink.describeFailure();
        else
            error = "The TIFF encoder failed" + (client.message.isNotEmpty() ? ": " + client.message : juce::String()) + ".";
        return false;
    };
    if (tiff == nullptr)
        return failed();

    // Strips of about 256 KB: small enough to spread over the cores, large enough to compress.
    const size_t rowBytes = (size_t) width * (size_t) channels;
    const int rowsPerStrip = (int) juce::jlimit<size_t> (1, (size_t) height, ((size_t) 1 << 18) / rowBytes + 1);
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
    if (! ok)
        return failed();

    const int stripCount = (height + rowsPerStrip - 1) / rowsPerStrip;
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
                const int row = (first + s) * rowsPerStrip;
                predictedStrip (image, withAlpha, row, std::min (height, row + rowsPerStrip), strip);
                auto& out = compressed[(size_t) s];
                out.reserve (strip.size() / 2);
                LzwEncoder (out).encode (strip.data(), strip.size());
            }
        });
        for (int s = first; s < end; ++s)
        {
            auto& strip = compressed[(size_t) (s - first)];
            if (TIFFWriteRawStrip (t, (uint32_t) s, strip.data(), (tmsize_t) strip.size()) < 0)
                return failed();
            strip = {};
        }
    }
    if (TIFFWriteDirectory (t) != 1)
        return failed();
    TIFFClose (tiff.release());
    if (sink.errorNumber != 0)
        return failed();
    return true;
}
bool isCompleteTiff (const juce::File& file)
{
    std::unique_ptr<TIFFOpenOptions, decltype (&TIFFOpenOptionsFree)> options (TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    if (options == nullptr)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR (options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR (options.get(), ignoreMessage, nullptr);
    std::unique_ptr<TIFF, decltype (&TIFFClose)> tiff (TIFFOpenExt (file.getFullPathName().toRawUTF8(), "rm", options.get()),
                                                       &TIFFClose);
    if (tiff == nullptr)
        return false;
    const auto size = (uint64_t) file.getSize();
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    if (TIFFGetField (tiff.get(), TIFFTAG_STRIPOFFSETS, &offsets) != 1 || TIFFGetField (tiff.get(), TIFFTAG_STRIPBYTECOUNTS, &counts) != 1
        || offsets == nullptr || counts == nullptr)
        return false;
    for (uint32_t s = 0, strips = TIFFNumberOfStrips (tiff.get()); s < strips; ++s)
        if (offsets[s] > size || counts[s] > size - offsets[s])
            return false;
    return true;
}
} // namespace platform::encoders
