/*
 * Saves a picture by encoding it into a file beside the destination and moving that file into
 * place as the last step. For JPEG, PNG and TIFF the EXIF data first goes through a small file, is
 * parsed back into a metadata list and then handed to the encoder; JPEG 2000 is encoded first and
 * gets its EXIF data afterwards. The encoders send their bytes to a Sink, which appends to memory
 * or writes to a descriptor and keeps the errno of a failed write, from which the writer tells a
 * full disk from other failures. Row work is split into bands that may run on several threads at
 * once.
 */
#include "platform/ImageFileWriter.h"

#include "platform/ExifMetadata.h"
#include "platform/PictureEncoders.h"
#include "platform/ReplacingFile.h"
#include "platform/StraightArgbImage.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

namespace platform
{
namespace encoders
{
// A set memory vector takes precedence over the descriptor. The two byte counters move on the
// descriptor path alone, as they serve the early flushing.
bool Sink::write (const void* data, size_t numBytes) noexcept
{
    if (numBytes == 0)
        return true;
    if (memory != nullptr)
    {
        const auto* bytes = static_cast<const uint8_t*> (data);
        memory->insert (memory->end(), bytes, bytes + numBytes);
        return true;
    }
    if (! writeAllBytes (descriptor, data, numBytes))
    {
        // Copied at once, because a later system call may overwrite errno before writeImageFile
        // looks for a full disk.
        errorNumber = errno;
        return false;
    }
    // The disk starts on each megabyte as it is written, so the flush before the
    // rename has little left to wait for.
    written += numBytes;
    constexpr uint64_t stride = 1 << 20;
    // With writes of 700000 bytes, the first stays below 1048576 and starts nothing; the second
    // brings the total to 1400000 and hands over the range from 0 to there. The result is ignored
    // since this is a head start and does not decide whether the save succeeded. The counters
    // match file positions as long as the writing is sequential.
    if (written - handedToDisk >= stride)
    {
        (void) ::sync_file_range (descriptor, (off64_t) handedToDisk, (off64_t) (written - handedToDisk), SYNC_FILE_RANGE_WRITE);
        handedToDisk = written;
    }
    return true;
}

// Overwrites bytes at a given place without moving the point where write continues: pwrite leaves
// the descriptor's position alone, and the memory vector keeps its size.
bool Sink::writeAt (uint64_t offset, const void* data, size_t numBytes) noexcept
{
    if (memory != nullptr)
    {
        // The offset is compared first so that the subtraction cannot wrap below zero. With 10
        // bytes in memory, 4 bytes at offset 6 fit and 5 bytes are refused.
        if (offset > memory->size() || numBytes > memory->size() - offset)
            return false;
        std::memcpy (memory->data() + offset, data, numBytes);
        return true;
    }
    const auto* bytes = static_cast<const uint8_t*> (data);
    while (numBytes > 0)
    {
        const auto written = ::pwrite (descriptor, bytes, numBytes, (off_t) offset);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno and would repeat forever, so it ends the loop as an
        // I/O error.
        if (written <= 0)
        {
            errorNumber = written < 0 ? errno : EIO;
            return false;
        }
        // pwrite may accept only part of the data, so the next round continues with the rest.
        bytes += written;
        offset += (uint64_t) written;
        numBytes -= (size_t) written;
    }
    return true;
}

juce::String Sink::describeFailure() const
{
    return "The file could not be written: " + juce::String (std::strerror (errorNumber)) + ".";
}

// Turns one row of alpha-first pixels into colour-first samples and stores each as its difference
// from the same channel of the pixel to the left. Red values 10, 12, 11 become 10, 2, 255: the
// difference wraps at 256, and a reader that adds modulo 256 gets the originals back. The first
// pixel is kept as it is, since left starts at zero. channels may be at most 4.
void subtractLeft (const uint8_t* in, int width, int channels, uint8_t* out) noexcept
{
    uint8_t left[4] = {};
    for (int x = 0; x < width; ++x, in += 4, out += channels)
    {
        // Alpha moves to the end, so a channel count of 3 simply drops it.
        const uint8_t pixel[4] = { in[1], in[2], in[3], in[0] };
        for (int c = 0; c < channels; ++c)
        {
            out[c] = (uint8_t) (pixel[c] - left[c]);
            left[c] = pixel[c];
        }
    }
}

bool isCompleteJpeg2000 (const juce::File& file)
{
    // The code stream, the last box, ends in the "end of code stream" marker.
    juce::FileInputStream in (file);
    uint8_t tail[2] = {};
    // The length is tested before the seek, so an empty or one-byte file never leads to a negative
    // position.
    return in.openedOk() && in.getTotalLength() >= 2 && in.setPosition (in.getTotalLength() - 2)
           && in.read (tail, 2) == 2 && tail[0] == 0xff && tail[1] == 0xd9;
}

// Calls work with half-open ranges that together cover 0 to count once, and returns when all have
// finished, so work may capture the caller's locals by reference. Ranges can run at the same time
// and in any order, so work must not write to shared data without care.
void inParallel (int count, int minPerBand, const std::function<void (int first, int end)>& work)
{
    if (count <= 0)
        return;
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer cannot see how oneTBB's library (built without it) hands tasks
    // between threads, so its builds run the same bands on threads whose start and join it sees.
    const int bandSize = std::max (1, minPerBand);
    // Rounded up so that a partial last band counts: 100 items in bands of 64 give 2 bands, 0 to
    // 64 and 64 to 100.
    const int numBands = (count + bandSize - 1) / bandSize;
    std::atomic<int> nextBand { 0 };
    const auto claimBands = [&] {
        for (int band; (band = nextBand.fetch_add (1)) < numBands;)
            work (band * bandSize, std::min (count, (band + 1) * bandSize));
    };
    std::vector<std::thread> helpers;
    // The calling thread claims bands too, so the loop below starts one helper fewer. The inner
    // max covers hardware_concurrency returning 0 when it does not know.
    const int numThreads = std::min (numBands, std::max (1, (int) std::thread::hardware_concurrency()));
    for (int i = 1; i < numThreads; ++i)
        helpers.emplace_back (claimBands);
    claimBands();
    for (auto& helper : helpers)
        helper.join();
#else
    // The grain size only stops further splitting: a range longer than it may still be halved, so
    // 100 rows with a grain of 64 can arrive as two bands of 50.
    tbb::parallel_for (tbb::blocked_range<int> (0, count, (size_t) std::max (1, minPerBand)),
                       [&work] (const tbb::blocked_range<int>& range) { work (range.begin(), range.end()); });
#endif
}
} // namespace encoders

namespace
{
// Looks for a first byte other than 255 in a pixel, in bands of rows; one hit makes the other
// bands stop at their next row.
bool hasTransparentPixels (const StraightArgbImage& image)
{
    std::atomic<bool> found { false };
    encoders::inParallel (image.getHeight(), 64, [&] (int firstRow, int endRow)
    {
        // A relaxed load is enough, because seeing the flag late costs a few more rows and cannot
        // change the answer.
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
    // f_bavail leaves out the blocks reserved for the superuser and is counted in units of
    // f_frsize.
    return (int64_t) info.f_bavail * (int64_t) info.f_frsize;
}
} // namespace

float jpeg2000CompressionRatio (int quality) noexcept
{
    // Quality 80 gives 1 + 20 * 0.5 = 11. The limit of 99 keeps the ratio at 1.5 or more, so 100
    // gives 1.5 here as well; the encoder handles lossless itself and does not ask for a ratio
    // then.
    return 1.0f + (float) (100 - juce::jlimit (0, 99, quality)) * 0.5f;
}

bool writeImageFile (const StraightArgbImage& image, const juce::File& destination,
                     const ImageWriteSettings& settings, juce::String& error, WriteFailure* failure)
{
    // Sets the message and the kind together and returns false, so that an error exit is a single
    // return statement.
    auto fail = [&] (WriteFailure kind, const juce::String& message)
    {
        error = message;
        if (failure != nullptr)
            *failure = kind;
        return false;
    };
    // Cleared before the first check, so a caller that reuses its variables does not see an
    // earlier failure after a success.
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

    // The format is tested first, which spares JPEG the scan of the pixels.
    const bool withAlpha = settings.format != SaveFormat::jpeg && hasTransparentPixels (image);
    int metadataErrorNumber = 0;
    auto writeMetadata = [&] (const juce::File& file)
    {
        // Library calls do not reset errno on success, so it is cleared here to keep an older
        // error from being taken for this one.
        errno = 0;
        const bool written = writeExifDictionary (file, settings.exif, image.getWidth(), image.getHeight(),
                                                  settings.dpiWidth, settings.dpiHeight);
        metadataErrorNumber = errno;
        return written;
    };
    // exiv2 rewrites a whole file, and a disk that fills while it does leaves the file cut
    // short without an error: the file's end tells.
    auto metadataFailure = [&] (int64_t needed)
    {
        const auto free = freeSpaceIn (folder);
        // An unknown amount of free space (-1) does not count as a full disk; then errno alone
        // decides.
        const bool noRoom = isDiskFull (metadataErrorNumber) || (free >= 0 && free < needed);
        return fail (noRoom ? WriteFailure::diskFull : WriteFailure::other,
                     noRoom ? "The disk is full." : "The picture's EXIF data could not be written.");
    };
    auto describeErrno = [] (const char* what, int errorNumber)
    {
        return juce::String (what) + ": " + juce::String (std::strerror (errorNumber)) + ".";
    };

    // Every format but JPEG 2000 gets its metadata from a stand-in file (the same headers,
    // hardly any pixels) that exiv2 rewrites instead of the large file; the encoder then
    // writes that metadata with the pixels.
    encoders::Metadata metadata;
    const bool throughStandIn = settings.format != SaveFormat::jpeg2000;
    if (throughStandIn)
    {
        const int width = image.getWidth(), height = image.getHeight();
        const auto standIn = settings.format == SaveFormat::jpeg ? encoders::jpegStandIn (width, height, settings)
                             : settings.format == SaveFormat::png ? encoders::pngStandIn (width, height, withAlpha, settings)
                                                                  : encoders::tiffStandIn (width, height, withAlpha, settings);
        // Made from the same destination but never committed, so this step leaves an existing
        // picture alone. It needs a name because the metadata writer works on a path, not on a
        // descriptor.
        ReplacingFile standInFile (destination);
        if (! standInFile.isOpen() || ! writeAllBytes (standInFile.getDescriptor(), standIn.data(), standIn.size())
            || ! standInFile.giveName())
        {
            // When the file object reports no error of its own, the failed step was writeAllBytes,
            // which leaves its reason in errno.
            const int errorNumber = standInFile.getErrorNumber() != 0 ? standInFile.getErrorNumber() : errno;
            return systemFailure (errorNumber, describeErrno ("The file could not be created", errorNumber));
        }
        const bool written = writeMetadata (standInFile.getNamedFile());
        juce::MemoryBlock bytes;
        standInFile.getNamedFile().loadFileAsData (bytes);
        const auto* data = static_cast<const uint8_t*> (bytes.getData());
        const std::vector<uint8_t> withMetadata (data, data + bytes.getSize());
        const bool parsed = settings.format == SaveFormat::jpeg ? encoders::jpegMetadataOf (withMetadata, metadata)
                            : settings.format == SaveFormat::png ? encoders::pngMetadataOf (withMetadata, metadata)
                                                                 : encoders::tiffMetadataOf (withMetadata, metadata);
        if (standIn.empty() || ! written || ! parsed)
            return metadataFailure ((int64_t) standIn.size() + 65536);
    }

    ReplacingFile file (destination);
    if (! file.isOpen())
        return systemFailure (file.getErrorNumber(), describeErrno ("The file could not be created", file.getErrorNumber()));

    encoders::Sink sink;
    sink.descriptor = file.getDescriptor();
    juce::String encoderError;
    bool encoded = false;
    switch (settings.format)
    {
        case SaveFormat::jpeg: encoded = encoders::writeJpeg (image, sink, settings, metadata, encoderError); break;
        case SaveFormat::jpeg2000: encoded = encoders::writeJpeg2000 (image, sink, settings, withAlpha, encoderError); break;
        case SaveFormat::png: encoded = encoders::writePng (image, sink, withAlpha, metadata, encoderError); break;
        case SaveFormat::tiff: encoded = encoders::writeTiff (image, sink, withAlpha, metadata, encoderError); break;
    }
    // The message comes from the encoder and the kind from the sink's errno, so a failure inside
    // the encoder itself is reported as other.
    if (! encoded)
        return systemFailure (sink.errorNumber, encoderError);

    if (! throughStandIn)
    {
        if (! file.giveName())
            return systemFailure (file.getErrorNumber(), describeErrno ("The file could not be written", file.getErrorNumber()));
        // The check of the file's end must follow the metadata step, which is what may cut the
        // file short. The free space is then compared with the file's own size, as the rewrite
        // needs about that much room.
        if (! writeMetadata (file.getNamedFile()) || ! encoders::isCompleteJpeg2000 (file.getNamedFile()))
            return metadataFailure (file.getNamedFile().getSize());
    }

    // Must stay last: until here an existing file at the destination is untouched, and each
    // earlier exit leaves it so.
    if (! file.commit())
        return systemFailure (file.getErrorNumber(), describeErrno ("The file could not be put in place", file.getErrorNumber()));
    return true;
}

juce::String describeWriteFailure (const juce::File& file, WriteFailure failure, const juce::String& error,
                                   const juce::String& verb)
{
    // The writer's message and the verb are left out here, since the user needs to know what to do
    // rather than which step failed.
    if (failure == WriteFailure::diskFull)
        return "There is not enough space on the disk to save " + file.getFileName().quoted()
               + ". Make room on the disk or choose another place, then save again.";
    return file.getFileName().quoted() + " could not be " + verb + ". " + error;
}
} // namespace platform
