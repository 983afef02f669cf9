#include "platform/PictureEncoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace platform::encoders
{
namespace
{
/** libjpeg's state with a way out: its default error_exit ends the process. */
struct Compression
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_destination_mgr destination {};
    std::jmp_buf jump {};
    Sink* sink = nullptr;
    bool sinkFailed = false;
    char message[JMSG_LENGTH_MAX] = {};
    std::vector<JOCTET> buffer = std::vector<JOCTET> (1 << 18);
};

Compression& stateOf (j_common_ptr info) { return *static_cast<Compression*> (info->client_data); }

[[noreturn]] void leave (j_common_ptr info)
{
    auto& state = stateOf (info);
    (*info->err->format_message) (info, state.message);
    std::longjmp (state.jump, 1);
}

void ignoreMessage (j_common_ptr) {}

void startDestination (j_compress_ptr info)
{
    auto& state = stateOf ((j_common_ptr) info);
    info->dest->next_output_byte = state.buffer.data();
    info->dest->free_in_buffer = state.buffer.size();
}

boolean flushDestination (j_compress_ptr info)
{
    auto& state = stateOf ((j_common_ptr) info);
    if (! state.sink->write (state.buffer.data(), state.buffer.size()))
    {
        state.sinkFailed = true;
        std::longjmp (state.jump, 1);
    }
    startDestination (info);
    return TRUE;
}

void endDestination (j_compress_ptr info)
{
    auto& state = stateOf ((j_common_ptr) info);
    const auto used = state.buffer.size() - info->dest->free_in_buffer;
    if (! state.sink->write (state.buffer.data(), used))
    {
        state.sinkFailed = true;
        std::longjmp (state.jump, 1);
    }
}

/** Everything between setjmp and the end lives in state, so leaving by longjmp skips no
    destructor. */
bool compress (Compression& state, const StraightArgbImage& image, const ImageWriteSettings& settings, const Metadata& metadata)
{
    auto& info = state.info;
    if (setjmp (state.jump) != 0)
        return false;

    jpeg_create_compress (&info);
    info.dest = &state.destination;
    info.image_width = (JDIMENSION) image.getWidth();
    info.image_height = (JDIMENSION) image.getHeight();
    // The alpha, red, green, blue bytes go in as they are: libjpeg-turbo skips the alpha.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_ARGB;
    jpeg_set_defaults (&info);
    jpeg_set_quality (&info, juce::jlimit (1, 100, settings.quality), TRUE);
    // Density after the defaults, which reset it.
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;
    info.X_density = (UINT16) juce::jlimit (1, 65535, juce::roundToInt (settings.dpiWidth));
    info.Y_density = (UINT16) juce::jlimit (1, 65535, juce::roundToInt (settings.dpiHeight));
    info.dct_method = JDCT_ISLOW;

    jpeg_start_compress (&info, TRUE);
    for (const auto& piece : metadata)
        jpeg_write_marker (&info, piece.marker, piece.bytes.data(), (unsigned int) piece.bytes.size());
    constexpr int rowsAtOnce = 16;
    JSAMPROW rows[rowsAtOnce];
    while (info.next_scanline < info.image_height)
    {
        const auto count = std::min ((JDIMENSION) rowsAtOnce, info.image_height - info.next_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW> (image.getPixels() + (size_t) (info.next_scanline + i) * image.getBytesPerRow());
        jpeg_write_scanlines (&info, rows, count);
    }
    jpeg_finish_compress (&info);
    return true;
}

/** Calls visit (marker, payload offset, payload size) for each marker segment from the start
    of the file to the start of the scan; false when the bytes end or break off before it. */
template <typename Visit>
bool forEachSegment (const std::vector<uint8_t>& file, Visit&& visit)
{
    if (file.size() < 4 || file[0] != 0xff || file[1] != 0xd8)
        return false;
    size_t at = 2;
    while (at + 4 <= file.size())
    {
        if (file[at] != 0xff)
            return false;
        const uint8_t marker = file[at + 1];
        const size_t length = ((size_t) file[at + 2] << 8) | file[at + 3];
        if (length < 2 || at + 2 + length > file.size())
            return false;
        if (marker == 0xda)
            return true;
        visit (marker, at + 4, length - 2);
        at += 2 + length;
    }
    return false;
}

/** Writes the picture's size into the file's frame header; false when it has none. */
bool setFrameSize (std::vector<uint8_t>& file, int width, int height)
{
    bool sized = false;
    forEachSegment (file, [&] (uint8_t marker, size_t at, size_t size)
    {
        if (marker == 0xc0 && size >= 5)
        {
            file[at + 1] = (uint8_t) (height >> 8);
            file[at + 2] = (uint8_t) height;
            file[at + 3] = (uint8_t) (width >> 8);
            file[at + 4] = (uint8_t) width;
            sized = true;
        }
    });
    return sized;
}
} // namespace

std::vector<uint8_t> jpegStandIn (int width, int height, const ImageWriteSettings& settings)
{
    // A real 8 x 8 JPEG whose frame header then says the picture's size.
    std::vector<uint8_t> pixels (8 * 8 * 4, 255);
    const StraightArgbImage tiny (pixels.data(), 8, 8, [] {});
    std::vector<uint8_t> file;
    Sink memory;
    memory.memory = &file;
    juce::String error;
    if (! writeJpeg (tiny, memory, settings, {}, error))
        return {};
    return setFrameSize (file, width, height) ? file : std::vector<uint8_t>();
}

bool jpegMetadataOf (const std::vector<uint8_t>& standIn, Metadata& metadata)
{
    metadata.clear();
    // Application segments and comments, but the JFIF header libjpeg writes itself.
    return forEachSegment (standIn, [&] (uint8_t marker, size_t at, size_t size)
    {
        if ((marker > 0xe0 && marker <= 0xef) || marker == 0xfe)
            metadata.push_back ({ marker, std::vector<uint8_t> (standIn.begin() + (std::ptrdiff_t) at,
                                                                standIn.begin() + (std::ptrdiff_t) (at + size)), false });
    });
}

namespace
{
bool writeWhole (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, const Metadata& metadata,
                 juce::String& error)
{
    auto state = std::make_unique<Compression>();
    state->sink = &sink;
    state->info.err = jpeg_std_error (&state->errors);
    state->errors.error_exit = leave;
    state->errors.output_message = ignoreMessage;
    state->info.client_data = state.get();
    state->destination.init_destination = startDestination;
    state->destination.empty_output_buffer = flushDestination;
    state->destination.term_destination = endDestination;

    const bool ok = compress (*state, image, settings, metadata);
    jpeg_destroy_compress (&state->info);
    if (! ok)
        error = state->sinkFailed ? sink.describeFailure()
                                  : "The JPEG encoder failed: " + juce::String (state->message) + ".";
    return ok;
}

/** Where a file's scan header starts and its entropy-coded data begins. */
bool findScan (const std::vector<uint8_t>& file, size_t& scanHeader, size_t& scanData)
{
    scanHeader = scanData = 0;
    if (! forEachSegment (file, [] (uint8_t, size_t, size_t) {}))
        return false;
    // forEachSegment stopped at the scan header: walk again to find where.
    size_t at = 2;
    while (at + 4 <= file.size() && file[at + 1] != 0xda)
        at += 2 + (((size_t) file[at + 2] << 8) | file[at + 3]);
    if (at + 4 > file.size())
        return false;
    scanHeader = at;
    scanData = at + 2 + (((size_t) file[at + 2] << 8) | file[at + 3]);
    return scanData + 2 <= file.size() && file[file.size() - 2] == 0xff && file[file.size() - 1] == 0xd9;
}
} // namespace

bool writeJpeg (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, const Metadata& metadata,
                juce::String& error)
{
    // Bands of whole rows of 16 x 16 blocks (the colour is halved each way) are encoded side
    // by side as pictures of their own and joined by restart markers: each starts its DC
    // prediction afresh, as a restart does, so the file decodes to the same pixels.
    const int width = image.getWidth(), height = image.getHeight();
    const int blocksPerRow = (width + 15) / 16;
    const int blockRowsPerBand = std::min (16, 65535 / blocksPerRow);
    const int rowsPerBand = blockRowsPerBand * 16;
    const int bandCount = blockRowsPerBand > 0 ? (height + rowsPerBand - 1) / rowsPerBand : 0;
    if (bandCount < 2)
        return writeWhole (image, sink, settings, metadata, error);

    std::vector<std::vector<uint8_t>> bands ((size_t) bandCount);
    std::vector<juce::String> errors ((size_t) bandCount);
    std::vector<char> encoded ((size_t) bandCount, 0);
    inParallel (bandCount, 1, [&] (int first, int end)
    {
        for (int b = first; b < end; ++b)
        {
            const int top = b * rowsPerBand;
            const StraightArgbImage band (image.getPixels() + (size_t) top * image.getBytesPerRow(), width,
                                          std::min (rowsPerBand, height - top), [] {});
            Sink memory;
            memory.memory = &bands[(size_t) b];
            encoded[(size_t) b] = writeWhole (band, memory, settings, b == 0 ? metadata : Metadata(), errors[(size_t) b]);
        }
    });
    for (int b = 0; b < bandCount; ++b)
        if (! encoded[(size_t) b])
        {
            error = errors[(size_t) b];
            return false;
        }

    // The first band's headers, saying the whole height and the restart interval.
    auto& head = bands[0];
    size_t scanHeader = 0, scanData = 0;
    if (! findScan (head, scanHeader, scanData))
    {
        error = "The JPEG encoder failed.";
        return false;
    }
    const bool sized = setFrameSize (head, width, height);
    const int interval = blocksPerRow * blockRowsPerBand;
    const uint8_t restartInterval[] = { 0xff, 0xdd, 0x00, 0x04, (uint8_t) (interval >> 8), (uint8_t) interval };
    if (! sized || ! sink.write (head.data(), scanHeader) || ! sink.write (restartInterval, sizeof (restartInterval))
        || ! sink.write (head.data() + scanHeader, scanData - scanHeader))
    {
        error = sized ? sink.describeFailure() : juce::String ("The JPEG encoder failed.");
        return false;
    }

    for (int b = 0; b < bandCount; ++b)
    {
        auto& band = bands[(size_t) b];
        size_t bandHeader = 0, bandData = 0;
        if (! findScan (band, bandHeader, bandData))
        {
            error = "The JPEG encoder failed.";
            return false;
        }
        const uint8_t marker[] = { 0xff, (uint8_t) (b + 1 < bandCount ? 0xd0 + b % 8 : 0xd9) };
        if (! sink.write (band.data() + bandData, band.size() - 2 - bandData) || ! sink.write (marker, 2))
        {
            error = sink.describeFailure();
            return false;
        }
        band = {};
    }
    return true;
}
} // namespace platform::encoders
