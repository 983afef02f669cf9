/*
 * Turns a photo file into A, R, G, B bytes in two steps. open picks a decoder from the leading
 * bytes, reads size, channels and resolution from the header, and keeps the decoder only if these
 * are usable; decodeArgb then fills the caller's buffer from it. JPEG files go to the program's
 * own decoder first and fall back to the ImageIO backend, which also takes the other formats. Both
 * steps report failure by returning false with a message in error.
 */
#include "platform/ImageFileReader.h"

#include "platform/ImageIOBackend.h"
#include "platform/JpegPhotoInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{
namespace
{
// The magic's size is passed in because some of them contain zero bytes, where strlen would stop
// short. The length test comes first so that memcmp stays inside the bytes given.
bool startsWith (const uint8_t* bytes, size_t numBytes, const char* magic, size_t magicSize)
{
    return numBytes >= magicSize && std::memcmp (bytes, magic, magicSize) == 0;
}

// The backend's name for the format's reader; null for unknown, which open turns into its "not a
// photo" error.
const char* pluginFor (PhotoFormat format)
{
    switch (format)
    {
        case PhotoFormat::jpeg: return "jpeg";
        case PhotoFormat::png: return "png";
        case PhotoFormat::tiff: return "tiff";
        case PhotoFormat::psd: return "psd";
        case PhotoFormat::bmp: return "bmp";
        case PhotoFormat::jpeg2000: return "jpeg2000";
        case PhotoFormat::cameraRaw: return "raw";
        case PhotoFormat::unknown: break;
    }
    return nullptr;
}

/** Pixels per inch from the decoder's resolution attributes; 0 when there are none or the
    unit says they only give the pixels' aspect. */
float toPixelsPerInch (float value, const std::string& unit)
{
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative values.
    if (! (value > 0.0f) || ! std::isfinite (value))
        return 0.0f;
    if (unit == "in" || unit == "inch")
        return value;
    // 100 pixels per centimetre become 254 per inch.
    if (unit == "cm")
        return value * 2.54f;
    return 0.0f;
}

juce::String damagedPhotoError (const std::string& decoderMessage)
{
    const auto message = juce::String (decoderMessage).trim();
    return "The photo is damaged or incomplete" + (message.isNotEmpty() ? ": " + message : juce::String ("."));
}
} // namespace

PhotoFormat sniffPhotoFormat (const void* leadingBytes, size_t numBytes, const juce::String& fileName)
{
    const auto* b = static_cast<const uint8_t*> (leadingBytes);
    if (startsWith (b, numBytes, "\xFF\xD8\xFF", 3))
        return PhotoFormat::jpeg;
    if (startsWith (b, numBytes, "\x89PNG\r\n\x1A\n", 8))
        return PhotoFormat::png;
    if (startsWith (b, numBytes, "8BPS", 4))
        return PhotoFormat::psd;
    // Two letters alone could begin an ordinary text, so the length of a BMP file header is
    // required as well.
    if (startsWith (b, numBytes, "BM", 2) && numBytes >= 14)
        return PhotoFormat::bmp;
    // Accepts both the boxed file and a bare codestream.
    if (startsWith (b, numBytes, "\0\0\0\x0CjP  \r\n\x87\n", 12) || startsWith (b, numBytes, "\xFF\x4F\xFF\x51", 4))
        return PhotoFormat::jpeg2000;
    if (startsWith (b, numBytes, "II*\0", 4) || startsWith (b, numBytes, "MM\0*", 4))
    {
        // Raw files can begin with the same four bytes as a TIFF. The letters at offset 8 settle
        // it whatever the file is called; otherwise the extension decides, so a NEF file renamed
        // to "x.tif" is taken for a TIFF. The size test guards the reads of b[8] and b[9].
        const bool canonRaw = numBytes >= 10 && b[8] == 'C' && b[9] == 'R';
        const auto extension = fileName.fromLastOccurrenceOf (".", false, false);
        if (canonRaw || extension.equalsIgnoreCase ("nef") || extension.equalsIgnoreCase ("cr2"))
            return PhotoFormat::cameraRaw;
        return PhotoFormat::tiff;
    }
    return PhotoFormat::unknown;
}

/** One of the two: the program's own JPEG decoder, or the module's input for every other file. */
struct ImageFileReader::Decoder
{
    // Just one of these is set after a successful open, and decodeArgb chooses its path by testing
    // jpeg.
    std::unique_ptr<JpegPhotoInput> jpeg;
    std::unique_ptr<ImageIOBackend::Input> input;
};

// Defined here, after Decoder, because the unique_ptr member needs the complete type to delete it.
ImageFileReader::ImageFileReader() = default;
ImageFileReader::~ImageFileReader() = default;

bool ImageFileReader::open (const juce::File& file)
{
    // The previous photo is dropped first, so after a failed open decodeArgb refuses instead of
    // decoding the old one.
    decoder.reset();
    width = height = channels = 0;
    dpiWidth = dpiHeight = 0.0f;
    format = PhotoFormat::unknown;
    error = {};

    uint8_t leading[16] = {};
    size_t numRead = 0;
    {
        // The inner block closes this stream before a decoder opens the same file.
        juce::FileInputStream in (file);
        if (! in.openedOk())
        {
            error = "The file could not be read.";
            return false;
        }
        // A negative count would become huge as size_t; it is taken as no bytes, which sniffs as
        // unknown.
        numRead = (size_t) std::max (0, in.read (leading, (int) sizeof (leading)));
    }

    format = sniffPhotoFormat (leading, numRead, file.getFileName());
    const char* plugin = pluginFor (format);
    if (plugin == nullptr)
    {
        error = "The file is not a photo in a format this program reads.";
        return false;
    }

    auto opened = std::make_unique<Decoder>();
    if (format == PhotoFormat::jpeg)
    {
        opened->jpeg = std::make_unique<JpegPhotoInput>();
        // Any result but ready is no error yet: the file goes on to the backend below.
        if (opened->jpeg->open (file) != JpegPhotoInput::Opened::ready)
            opened->jpeg.reset();
    }

    if (opened->jpeg == nullptr)
    {
        std::string message;
        auto* backend = getImageIOBackend (message);
        opened->input = backend != nullptr ? backend->open (file.getFullPathName().toStdString(), plugin, message) : nullptr;
        if (opened->input == nullptr)
        {
            error = "The photo could not be opened: " + juce::String (message).trim();
            // With no message from the backend the sentence would end in a bare colon, so it is
            // replaced.
            if (error.endsWithChar (':') || error.endsWith (": "))
                error = "The photo could not be opened.";
            return false;
        }
    }

    const auto& spec = opened->jpeg != nullptr ? opened->jpeg->getHeader() : opened->input->getHeader();
    // decodeArgb relies on these limits: positive sizes for its strides and pixel count, at least
    // one channel to read, and a single plane.
    if (spec.width <= 0 || spec.height <= 0 || spec.depth != 1 || spec.channels <= 0 || spec.channels > 64)
    {
        error = "The photo's header gives no usable size.";
        return false;
    }

    width = spec.width;
    height = spec.height;
    channels = spec.channels;
    dpiWidth = toPixelsPerInch (spec.xResolution, spec.resolutionUnit);
    dpiHeight = toPixelsPerInch (spec.yResolution, spec.resolutionUnit);

    // Handed over last, so a decoder is present only together with valid size fields.
    decoder = std::move (opened);
    return true;
}

// Needs a successful open first and a destination of width x height x 4 bytes, whose size cannot
// be checked here. On false it may already be partly written and should not be used.
bool ImageFileReader::decodeArgb (uint8_t* destination)
{
    if (decoder == nullptr || destination == nullptr)
    {
        error = "No photo is open.";
        return false;
    }

    if (decoder->jpeg != nullptr)
    {
        std::string message;
        if (decoder->jpeg->decodeArgb (destination, message))
            return true;
        error = damagedPhotoError (message);
        return false;
    }

    auto& input = *decoder->input;
    // Widened before multiplying, since the product of two int sizes could overflow.
    const auto pixelCount = (size_t) width * (size_t) height;
    const std::ptrdiff_t xstride = 4, ystride = (std::ptrdiff_t) width * 4;

    bool ok = false;
    // Channels beyond the fourth are not read.
    if (channels >= 4)
    {
        // Colour and alpha straight into place, then each pixel's alpha rotated to the front.
        ok = input.readChannels (0, 4, destination, xstride, ystride);
        if (ok)
            for (size_t i = 0; i < pixelCount; ++i)
            {
                uint8_t* p = destination + i * 4;
                // Alpha is saved before the shift overwrites it, and the bytes move from the back:
                // 10, 20, 30, 255 becomes 255, 10, 20, 30.
                const uint8_t a = p[3];
                p[3] = p[2];
                p[2] = p[1];
                p[1] = p[0];
                p[0] = a;
            }
    }
    else if (channels == 3)
    {
        // Starting one byte in leaves the first byte of each pixel free for the opaque alpha set
        // below.
        ok = input.readChannels (0, 3, destination + 1, xstride, ystride);
        if (ok)
            for (size_t i = 0; i < pixelCount; ++i)
                destination[i * 4] = 255;
    }
    else
    {
        // Grey, with or without alpha: grey into red, alpha into the alpha byte.
        ok = input.readChannels (0, 1, destination + 1, xstride, ystride);
        // The channel range excludes its end, so 1 to 2 reads just the alpha.
        if (ok && channels == 2)
            ok = input.readChannels (1, 2, destination, xstride, ystride);
        if (ok)
            for (size_t i = 0; i < pixelCount; ++i)
            {
                uint8_t* p = destination + i * 4;
                if (channels != 2)
                    p[0] = 255;
                // Grey spreads from the red byte: a value of 90 without alpha ends as 255, 90, 90,
                // 90.
                p[2] = p[3] = p[1];
            }
    }

    // A decoder that only warned about missing data still reported it: a truncated photo is
    // refused rather than shown half grey.
    const auto message = juce::String (input.getErrors()).trim();
    if (! ok || message.isNotEmpty())
    {
        error = damagedPhotoError (message.toStdString());
        return false;
    }
    return true;
}
} // namespace platform
