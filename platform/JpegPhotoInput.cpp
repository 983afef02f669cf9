#include "platform/JpegPhotoInput.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace platform
{
namespace
{
constexpr int exifMarker = JPEG_APP0 + 1;

uint32_t readUnsigned (const uint8_t* p, int size, bool bigEndian)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= (uint32_t) p[bigEndian ? i : size - 1 - i] << (8 * (size - 1 - i));
    return value;
}

/** The X and Y resolution of an EXIF block's main directory, 0 for each it lacks; false when the
    block holds them in a form whose reading by the module is not certain (another type, a zero
    denominator, a value a float cannot hold exactly) or breaks off around them. */
bool readExifResolution (const uint8_t* block, size_t size, float& x, float& y)
{
    x = y = 0.0f;
    if (size < 8)
        return true;
    const bool bigEndian = block[0] == 'M' && block[1] == 'M';
    if (! bigEndian && ! (block[0] == 'I' && block[1] == 'I'))
        return true;
    if (readUnsigned (block + 2, 2, bigEndian) != 42)
        return true;

    const uint64_t directory = readUnsigned (block + 4, 4, bigEndian);
    if (directory + 2 > size)
        return false;
    const uint32_t count = readUnsigned (block + directory, 2, bigEndian);
    if (directory + 2 + (uint64_t) count * 12 > size)
        return false;

    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = block + directory + 2 + i * 12;
        const auto tag = readUnsigned (entry, 2, bigEndian);
        if (tag != 0x011A && tag != 0x011B)
            continue;
        const auto type = readUnsigned (entry + 2, 2, bigEndian);
        const auto values = readUnsigned (entry + 4, 4, bigEndian);
        const uint64_t at = readUnsigned (entry + 8, 4, bigEndian);
        if (type != 5 || values != 1 || at + 8 > size)
            return false;
        const auto numerator = readUnsigned (block + at, 4, bigEndian);
        const auto denominator = readUnsigned (block + at + 4, 4, bigEndian);
        // Below 2^24 both are exact floats, so every way of dividing them gives the same float.
        if (denominator == 0 || numerator >= (1u << 24) || denominator >= (1u << 24))
            return false;
        (tag == 0x011A ? x : y) = (float) numerator / (float) denominator;
    }
    return true;
}

bool startsWith (const jpeg_saved_marker_ptr marker, const char* text)
{
    const auto length = std::strlen (text) + 1;
    return marker->data_length >= length && std::memcmp (marker->data, text, length) == 0;
}

bool contains (const jpeg_saved_marker_ptr marker, const char* text)
{
    const auto* begin = reinterpret_cast<const char*> (marker->data);
    const auto* end = begin + marker->data_length;
    return std::search (begin, end, text, text + std::strlen (text)) != end;
}
} // namespace

/** libjpeg's state: plain C data only, so a jump out of libjpeg skips no destructor. */
struct JpegPhotoInput::State
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    FILE* file;
    bool created;
    char message[JMSG_LENGTH_MAX];
};

namespace
{
template <typename State>
[[noreturn]] void leave (j_common_ptr info)
{
    auto* state = static_cast<State*> (info->client_data);
    (*info->err->format_message) (info, state->message);
    std::longjmp (state->jump, 1);
}

/** A warning means damaged or missing data that libjpeg would paper over: it ends the decode. */
template <typename State>
void leaveOnWarning (j_common_ptr info, int level)
{
    if (level < 0)
        leave<State> (info);
}

template <typename State>
bool readHeader (State& state)
{
    auto& info = state.info;
    if (setjmp (state.jump) != 0)
        return false;
    jpeg_create_decompress (&info);
    state.created = true;
    jpeg_stdio_src (&info, state.file);
    jpeg_save_markers (&info, exifMarker, 0xffff);
    return jpeg_read_header (&info, FALSE) == JPEG_HEADER_OK;
}

template <typename State>
bool readPixels (State& state, uint8_t* destination)
{
    auto& info = state.info;
    if (setjmp (state.jump) != 0)
        return false;
    // libjpeg-turbo writes the alpha byte (255) and the colour in place, with the same
    // conversion as for plain RGB.
    info.out_color_space = JCS_EXT_ARGB;
    jpeg_start_decompress (&info);
    const size_t rowBytes = (size_t) info.output_width * 4;
    constexpr int rowsAtOnce = 16;
    JSAMPROW rows[rowsAtOnce];
    while (info.output_scanline < info.output_height)
    {
        const auto first = info.output_scanline;
        const auto count = std::min ((JDIMENSION) rowsAtOnce, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = destination + (size_t) (first + i) * rowBytes;
        if (jpeg_read_scanlines (&info, rows, count) == 0)
            return false;
    }
    // Whatever follows the last row (the end marker, trailing bytes) is not read: the module
    // never looked at it either.
    return true;
}
} // namespace

JpegPhotoInput::JpegPhotoInput() = default;

JpegPhotoInput::~JpegPhotoInput()
{
    if (state == nullptr)
        return;
    if (state->created)
        jpeg_destroy_decompress (&state->info);
    if (state->file != nullptr)
        std::fclose (state->file);
}

JpegPhotoInput::Opened JpegPhotoInput::open (const juce::File& file)
{
    header = {};
    state = std::make_unique<State>();
    std::memset (state.get(), 0, sizeof (State));
    state->file = std::fopen (file.getFullPathName().toRawUTF8(), "rb");
    if (state->file == nullptr)
        return Opened::otherKind;

    auto& info = state->info;
    info.err = jpeg_std_error (&state->errors);
    info.client_data = state.get();
    state->errors.error_exit = leave<State>;
    state->errors.emit_message = leaveOnWarning<State>;
    // A header the library finds fault with is left to the module, which reports it as before.
    if (! readHeader (*state))
        return Opened::otherKind;

    const bool colour = info.jpeg_color_space == JCS_YCbCr && info.num_components == 3;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    if (! (colour || grey) || info.data_precision != 8 || info.image_width == 0 || info.image_height == 0)
        return Opened::otherKind;

    float exifX = 0.0f, exifY = 0.0f;
    int exifBlocks = 0;
    for (auto marker = info.marker_list; marker != nullptr; marker = marker->next)
    {
        if (marker->marker != exifMarker)
            continue;
        if (startsWith (marker, "Exif"))
        {
            if (++exifBlocks > 1 || marker->data_length < 6
                || ! readExifResolution (marker->data + 6, marker->data_length - 6, exifX, exifY))
                return Opened::otherKind;
        }
        else if (startsWith (marker, "http://ns.adobe.com/xap/1.0/") && contains (marker, "Resolution"))
        {
            return Opened::otherKind;
        }
    }

    // A JFIF density above 1 on both sides stands before the EXIF resolution; 1 x 1 only gives
    // the pixels' aspect. The JFIF unit applies to whichever values stand.
    float x = exifX, y = exifY;
    if (info.X_density > 1 && info.Y_density > 1)
    {
        x = (float) info.X_density;
        y = (float) info.Y_density;
    }
    if (x != 0.0f || y != 0.0f)
    {
        static const char* const units[] = { "none", "in", "cm" };
        if (info.density_unit > 2)
            return Opened::otherKind;
        header.resolutionUnit = units[info.density_unit];
    }
    header.xResolution = x;
    header.yResolution = y;

    header.width = (int) info.image_width;
    header.height = (int) info.image_height;
    header.depth = 1;
    header.channels = info.num_components;
    return Opened::ready;
}

bool JpegPhotoInput::decodeArgb (uint8_t* destination, std::string& error)
{
    if (state == nullptr || ! state->created || destination == nullptr)
    {
        error = "No photo is open.";
        return false;
    }
    if (readPixels (*state, destination))
        return true;
    error = state->message[0] != 0 ? state->message : "The decoder stopped early.";
    return false;
}
} // namespace platform
