#include "foundation/JPEGFileFormat.h"

#include "foundation/ImageFormats.h"
#include "foundation/MemoryBlockText.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace
{
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own handler ends the process; ours unwinds to the writer, which reports false.
void jumpOut (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<ErrorManager*> (info->err)->jump, 1);
}

void stayQuiet (j_common_ptr) {}

struct StreamDestination
{
    jpeg_destination_mgr base;
    juce::OutputStream* out;
    JOCTET buffer[16384];
    bool failed;
};

void startDestination (j_compress_ptr info)
{
    auto* dest = reinterpret_cast<StreamDestination*> (info->dest);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = sizeof (dest->buffer);
}

boolean flushDestination (j_compress_ptr info)
{
    auto* dest = reinterpret_cast<StreamDestination*> (info->dest);
    if (! dest->out->write (dest->buffer, sizeof (dest->buffer)))
        dest->failed = true;
    startDestination (info);
    return TRUE;
}

void finishDestination (j_compress_ptr info)
{
    auto* dest = reinterpret_cast<StreamDestination*> (info->dest);
    const auto used = sizeof (dest->buffer) - dest->base.free_in_buffer;
    if (used > 0 && ! dest->out->write (dest->buffer, used))
        dest->failed = true;
}

struct Marker
{
    int code;
    juce::MemoryBlock payload;
};

bool beginsWith (const juce::MemoryBlock& block, const char* prefix, size_t length)
{
    return block.getSize() >= length && std::memcmp (block.getData(), prefix, length) == 0;
}

/** The extra markers the image asks for, minus JFIF and Adobe APP0 headers: the writer
    emits its own JFIF header.
*/
std::vector<Marker> extraMarkers (const juce::Image& image)
{
    std::vector<Marker> markers;
    const int count = (int) imageFormats::getImageProperty (image, "markerCount", 0);
    for (int i = 0; i < count; ++i)
    {
        Marker marker;
        marker.code = (int) imageFormats::getImageProperty (image, "Marker" + juce::String (i), 0);
        const auto text = imageFormats::getImageProperty (image, "MarkerData" + juce::String (i), "").toString();
        memoryBlockText::decode (text, marker.payload);

        const bool ownHeader = marker.code == JPEG_APP0 && marker.payload.getSize() > 4
                               && (beginsWith (marker.payload, "JFIF\0", 5) || beginsWith (marker.payload, "Adobe", 5));
        if (! ownHeader)
            markers.push_back (std::move (marker));
    }
    return markers;
}

/** Everything libjpeg touches, made before the jump point so that an error unwinds nothing
    that has a destructor.
*/
struct CompressJob
{
    const juce::Image::BitmapData* pixels;
    const std::vector<Marker>* markers;
    std::vector<uint8_t>* row;
    int quality;
    unsigned int densityX, densityY;
};

void fillRgbRow (const juce::Image::BitmapData& pixels, int y, uint8_t* out)
{
    for (int x = 0; x < pixels.width; ++x)
    {
        const auto colour = pixels.getPixelColour (x, y);
        *out++ = colour.getRed();
        *out++ = colour.getGreen();
        *out++ = colour.getBlue();
    }
}

bool compress (const CompressJob& job, jpeg_compress_struct& info, StreamDestination& dest)
{
    info.dest = &dest.base;
    info.image_width = (JDIMENSION) job.pixels->width;
    info.image_height = (JDIMENSION) job.pixels->height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults (&info);

    // jpeg_set_defaults resets the density, so it is set afterwards.
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;
    info.X_density = (UINT16) job.densityX;
    info.Y_density = (UINT16) job.densityY;
    info.dct_method = JDCT_FLOAT;
    info.optimize_coding = TRUE;
    jpeg_set_quality (&info, job.quality, TRUE);

    jpeg_start_compress (&info, TRUE);
    for (const auto& marker : *job.markers)
        jpeg_write_marker (&info, marker.code, static_cast<const JOCTET*> (marker.payload.getData()),
                           (unsigned int) marker.payload.getSize());

    JSAMPROW rows[1] = { job.row->data() };
    while (info.next_scanline < info.image_height)
    {
        fillRgbRow (*job.pixels, (int) info.next_scanline, job.row->data());
        jpeg_write_scanlines (&info, rows, 1);
    }
    jpeg_finish_compress (&info);
    return ! dest.failed;
}

bool runCompress (const CompressJob& job, juce::OutputStream& out)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    StreamDestination dest;
    std::memset (&info, 0, sizeof (info));
    std::memset (&dest, 0, sizeof (dest));

    info.err = jpeg_std_error (&errors.base);
    errors.base.error_exit = jumpOut;
    errors.base.output_message = stayQuiet;
    dest.base.init_destination = startDestination;
    dest.base.empty_output_buffer = flushDestination;
    dest.base.term_destination = finishDestination;
    dest.out = &out;
    dest.failed = false;

    jpeg_create_compress (&info);
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_compress (&info);
        return false;
    }
    const bool written = compress (job, info, dest);
    jpeg_destroy_compress (&info);
    return written;
}
/** The decoder's libjpeg state: plain C data only, so a jump out of libjpeg skips no destructor. */
struct DecodeState
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    bool dataEnded; // libjpeg ran out of data and goes on with made-up grey
    int rowsAfterEnd;
};

/** libjpeg only warns when the data ends early, and then pads the picture with grey. */
void noteWarnings (j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        reinterpret_cast<DecodeState*> (info)->dataEnded = true;
}

/** Reads the header and settles the output: with a minimum side above 0 the largest of
    libjpeg's 1/2, 1/4 and 1/8 reductions whose shorter side still reaches it (the DCT scales
    almost for free); the full size otherwise.
*/
bool startDecompress (DecodeState& state, const uint8_t* data, size_t size, int minimumSide)
{
    if (setjmp (state.errors.jump) != 0)
        return false;
    jpeg_mem_src (&state.info, data, (unsigned long) size);
    jpeg_read_header (&state.info, TRUE);
    const bool cmyk = state.info.jpeg_color_space == JCS_CMYK || state.info.jpeg_color_space == JCS_YCCK;
    state.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (minimumSide > 0)
    {
        const auto shorter = (int64_t) std::min (state.info.image_width, state.info.image_height);
        for (unsigned int denominator = 8; denominator > 1; denominator /= 2)
            if (shorter / denominator >= minimumSide)
            {
                state.info.scale_num = 1;
                state.info.scale_denom = denominator;
                break;
            }
    }
    jpeg_calc_output_dimensions (&state.info);
    return true;
}

/** Decodes rows into the image until the data ends; the rows libjpeg would invent stay blank.
    False on a fatal error (the rows so far stay).
*/
bool readScanlines (DecodeState& state, const juce::Image::BitmapData& out, uint8_t* row)
{
    if (setjmp (state.errors.jump) != 0)
        return false;
    jpeg_start_decompress (&state.info);
    const int channels = state.info.out_color_space == JCS_CMYK ? 4 : 3;
    // Upsampling reads one row group ahead, so the end of the data shows up while the rows
    // before it are still to come out; beyond those, libjpeg would only invent grey. A
    // progressive picture has read all its scans by now and still has every row to give.
    const int rowGroup = state.info.max_v_samp_factor * DCTSIZE;
    while (state.info.output_scanline < state.info.output_height
           && (! state.dataEnded || state.info.progressive_mode || state.rowsAfterEnd++ < 2 * rowGroup))
    {
        const int y = (int) state.info.output_scanline;
        JSAMPROW rows[] = { row };
        if (jpeg_read_scanlines (&state.info, rows, 1) != 1)
            return false;

        const uint8_t* in = row;
        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < out.width; ++x, in += channels, dest += out.pixelStride)
        {
            auto* p = reinterpret_cast<juce::PixelRGB*> (dest);
            if (channels == 4) // Adobe's inverted CMYK
                p->setARGB (255, (uint8_t) (in[0] * in[3] / 255), (uint8_t) (in[1] * in[3] / 255),
                            (uint8_t) (in[2] * in[3] / 255));
            else
                p->setARGB (255, in[0], in[1], in[2]);
        }
    }
    if (! state.dataEnded)
        jpeg_finish_decompress (&state.info);
    return true;
}

juce::Image decodeJpeg (const uint8_t* data, size_t size, int minimumSide)
{
    DecodeState state;
    std::memset (&state, 0, sizeof (state));
    state.info.err = jpeg_std_error (&state.errors.base);
    state.errors.base.error_exit = jumpOut;
    state.errors.base.output_message = stayQuiet;
    state.errors.base.emit_message = noteWarnings;
    jpeg_create_decompress (&state.info);

    juce::Image image;
    if (startDecompress (state, data, size, minimumSide))
    {
        const auto width = (int) state.info.output_width;
        const auto height = (int) state.info.output_height;
        if (imageFormats::isDecodableSize (width, height))
        {
            // A cleared image costs no memory for rows that are never written: a header that
            // promises far more than the data holds is not paid for in full.
            image = juce::Image (juce::Image::RGB, width, height, true);
            std::vector<uint8_t> row ((size_t) width * 4);
            bool whole = false;
            {
                const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
                whole = readScanlines (state, out, row.data());
            }
            if (! whole && state.info.output_scanline == 0)
                image = {};
            else if (! whole || state.dataEnded || state.info.output_scanline < state.info.output_height)
                imageFormats::markIncomplete (image);
        }
    }
    jpeg_destroy_decompress (&state.info);
    return image;
}
} // namespace

juce::Image JPEGFileFormat::decodeImage (juce::InputStream& input)
{
    juce::MemoryBlock data;
    input.readIntoMemoryBlock (data);
    return decodeJpeg (static_cast<const uint8_t*> (data.getData()), data.getSize(), 0);
}

juce::Image JPEGFileFormat::decodeReduced (const void* data, size_t size, int minimumSide)
{
    if (data == nullptr || size == 0)
        return {};
    return decodeJpeg (static_cast<const uint8_t*> (data), size, std::max (1, minimumSide));
}

bool JPEGFileFormat::writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream)
{
    if (! sourceImage.isValid())
        return false;

    const auto markers = extraMarkers (sourceImage);
    const juce::Image::BitmapData pixels (sourceImage, juce::Image::BitmapData::readOnly);
    std::vector<uint8_t> row ((size_t) pixels.width * 3);

    CompressJob job;
    job.pixels = &pixels;
    job.markers = &markers;
    job.row = &row;
    job.quality = juce::jlimit (1, 100, juce::roundToInt ((quality < 0.0f ? 0.85f : quality) * 100.0f));
    job.densityX = (unsigned int) (int) imageFormats::getImageProperty (sourceImage, "resX", 72);
    job.densityY = (unsigned int) (int) imageFormats::getImageProperty (sourceImage, "resY", 72);
    return runCompress (job, destStream);
}
