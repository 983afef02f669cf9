#include "platform/ImageFileWriter.h"

#include "platform/ExifMetadata.h"
#include "platform/PictureEncoders.h"
#include "platform/ReplacingFile.h"
#include "platform/StraightArgbImage.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

namespace platform
{
namespace encoders
{
bool Sink::write (const void* data, size_t numBytes) noexcept
{
    if (numBytes == 0)
        return true;
    if (writeAllBytes (descriptor, data, numBytes))
        return true;
    errorNumber = errno;
    return false;
}

juce::String Sink::describeFailure() const
{
    return "The file could not be written: " + juce::String (std::strerror (errorNumber)) + ".";
}

void subtractLeft (const uint8_t* in, int width, int channels, uint8_t* out) noexcept
{
    uint8_t left[4] = {};
    for (int x = 0; x < width; ++x, in += 4, out += channels)
    {
        const uint8_t pixel[4] = { in[1], in[2], in[3], in[0] };
        for (int c = 0; c < channels; ++c)
        {
            out[c] = (uint8_t) (pixel[c] - left[c]);
            left[c] = pixel[c];
        }
    }
}

bool isComplete (const juce::File& file, SaveFormat format)
{
    if (format == SaveFormat::tiff)
        return isCompleteTiff (file);

    // The other formats end in a marker: JPEG and JPEG 2000 code streams in "end of image",
    // PNG in its IEND chunk.
    static const uint8_t endOfImage[] = { 0xff, 0xd9 };
    static const uint8_t pngEnd[] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82 };
    const auto* expected = format == SaveFormat::png ? pngEnd : endOfImage;
    const size_t length = format == SaveFormat::png ? sizeof (pngEnd) : sizeof (endOfImage);

    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() < (int64_t) length || ! in.setPosition (in.getTotalLength() - (int64_t) length))
        return false;
    uint8_t tail[sizeof (pngEnd)] = {};
    return in.read (tail, (int) length) == (int) length && std::memcmp (tail, expected, length) == 0;
}

void inParallel (int count, int minPerBand, const std::function<void (int first, int end)>& work)
{
    if (count <= 0)
        return;
    tbb::parallel_for (tbb::blocked_range<int> (0, count, (size_t) std::max (1, minPerBand)),
                       [&work] (const tbb::blocked_range<int>& range) { work (range.begin(), range.end()); });
}
} // namespace encoders

namespace
{
bool hasTransparentPixels (const StraightArgbImage& image)
{
    std::atomic<bool> found { false };
    encoders::inParallel (image.getHeight(), 64, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow && ! found.load (std::memory_order_relaxed); ++y)
        {
            const auto* p = image.getPixels() + (size_t) y * image.getBytesPerRow();
            for (int x = 0; x < image.getWidth(); ++x)
                if (p[(size_t) x * 4] != 255)
                {
                    found = true;
                    break;
                }
        }
    });
    return found;
}

bool isDiskFull (int errorNumber) noexcept
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

/** Bytes the folder's file system still gives this user, or -1 when it does not say. */
int64_t freeSpaceIn (const juce::File& folder)
{
    struct statvfs info {};
    if (::statvfs (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return -1;
    return (int64_t) info.f_bavail * (int64_t) info.f_frsize;
}
} // namespace

float jpeg2000CompressionRatio (int quality) noexcept
{
    return 1.0f + (float) (100 - juce::jlimit (0, 99, quality)) * 0.5f;
}

bool writeImageFile (const StraightArgbImage& image, const juce::File& destination,
                     const ImageWriteSettings& settings, juce::String& error, WriteFailure* failure)
{
    auto fail = [&] (WriteFailure kind, const juce::String& message)
    {
        error = message;
        if (failure != nullptr)
            *failure = kind;
        return false;
    };
    error = {};
    if (failure != nullptr)
        *failure = WriteFailure::none;
    if (image.getPixels() == nullptr || image.getWidth() <= 0 || image.getHeight() <= 0)
        return fail (WriteFailure::noPicture, "There is no picture to save.");
    const auto folder = destination.getParentDirectory();
    if (! folder.isDirectory())
        return fail (WriteFailure::noFolder, "The folder " + folder.getFullPathName().quoted() + " does not exist.");

    auto systemFailure = [&] (int errorNumber, const juce::String& message)
    {
        return fail (isDiskFull (errorNumber) ? WriteFailure::diskFull : WriteFailure::other, message);
    };

    ReplacingFile file (destination);
    if (! file.isOpen())
        return systemFailure (file.getErrorNumber(),
                              "The file could not be created: " + juce::String (std::strerror (file.getErrorNumber())) + ".");

    encoders::Sink sink;
    sink.descriptor = file.getDescriptor();
    const bool withAlpha = settings.format != SaveFormat::jpeg && hasTransparentPixels (image);
    juce::String encoderError;
    bool encoded = false;
    switch (settings.format)
    {
        case SaveFormat::jpeg: encoded = encoders::writeJpeg (image, sink, settings, encoderError); break;
        case SaveFormat::jpeg2000: encoded = encoders::writeJpeg2000 (image, sink, settings, withAlpha, encoderError); break;
        case SaveFormat::png: encoded = encoders::writePng (image, sink, settings, withAlpha, encoderError); break;
        case SaveFormat::tiff: encoded = encoders::writeTiff (image, sink, settings, withAlpha, encoderError); break;
    }
    if (! encoded)
        return systemFailure (sink.errorNumber, encoderError);

    if (! file.giveName())
        return systemFailure (file.getErrorNumber(),
                              "The file could not be written: " + juce::String (std::strerror (file.getErrorNumber())) + ".");

    errno = 0;
    if (! writeExifDictionary (file.getNamedFile(), settings.exif, image.getWidth(), image.getHeight(),
                               settings.dpiWidth, settings.dpiHeight)
        || ! encoders::isComplete (file.getNamedFile(), settings.format))
    {
        // exiv2 rewrites the whole file with the metadata, and a disk that fills while it does
        // leaves the file cut short without an error.
        const int cause = errno;
        const auto free = freeSpaceIn (folder);
        const bool noRoom = isDiskFull (cause) || (free >= 0 && free < file.getNamedFile().getSize());
        return fail (noRoom ? WriteFailure::diskFull : WriteFailure::other,
                     noRoom ? "The disk is full." : "The picture's EXIF data could not be written.");
    }

    if (! file.commit())
        return systemFailure (file.getErrorNumber(),
                              "The file could not be put in place: " + juce::String (std::strerror (file.getErrorNumber())) + ".");
    return true;
}

juce::String describeWriteFailure (const juce::File& file, WriteFailure failure, const juce::String& error,
                                   const juce::String& verb)
{
    if (failure == WriteFailure::diskFull)
        return "There is not enough space on the disk to save " + file.getFileName().quoted()
               + ". Make room on the disk or choose another place, then save again.";
    return file.getFileName().quoted() + " could not be " + verb + ". " + error;
}
} // namespace platform
