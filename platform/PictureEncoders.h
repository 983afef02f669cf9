#pragma once

#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <functional>
#include <vector>

/** The encoders behind writeImageFile. Each writes the whole file to a descriptor the caller
    owns, never ends the process on an error (every library's error path returns to us), and
    returns false with the cause; the system's error number of a failed write is kept in the
    sink so that the caller can tell a full disk from other failures.
*/
namespace platform::encoders
{
/** Where an encoder's bytes go: the descriptor, or memory when one is given. */
struct Sink
{
    int descriptor = -1;
    int errorNumber = 0;
    std::vector<uint8_t>* memory = nullptr;

    /** Bytes written so far, and how many of them the disk was asked to take already. */
    uint64_t written = 0, handedToDisk = 0;

    /** False (remembering errno) when the system refused the bytes. */
    bool write (const void* data, size_t numBytes) noexcept;

    /** Writes over bytes written before, at that offset from the start. */
    bool writeAt (uint64_t offset, const void* data, size_t numBytes) noexcept;

    /** The sentence for a write that the system refused. */
    juce::String describeFailure() const;
};

/** Metadata that exiv2 wrote into a small stand-in of the file (the same headers, hardly any
    pixels), put into the real file as it is encoded, so that the large file is written once:
    JPEG marker segments (APPn, COM; marker and payload) or whole PNG chunks. */
struct MetadataPiece
{
    uint8_t marker = 0;
    std::vector<uint8_t> bytes;
    bool afterPixels = false;
};
using Metadata = std::vector<MetadataPiece>;

/** The stand-in files with the picture's size and resolution, and what exiv2 added to them;
    false when the stand-in is not a whole file of its format. */
std::vector<uint8_t> jpegStandIn (int width, int height, const ImageWriteSettings& settings);
bool jpegMetadataOf (const std::vector<uint8_t>& standIn, Metadata& metadata);
std::vector<uint8_t> pngStandIn (int width, int height, bool withAlpha, const ImageWriteSettings& settings);
bool pngMetadataOf (const std::vector<uint8_t>& standIn, Metadata& metadata);
std::vector<uint8_t> tiffStandIn (int width, int height, bool withAlpha, const ImageWriteSettings& settings);
bool tiffMetadataOf (const std::vector<uint8_t>& standIn, Metadata& metadata);

/** Runs work (first, end) over [0, count) in bands on the worker threads, bands of at least
    minPerBand items. */
void inParallel (int count, int minPerBand, const std::function<void (int first, int end)>& work);

/** One row of alpha, red, green, blue pixels as red, green, blue (and alpha) bytes, each
    minus the same channel of the pixel to its left: PNG's "sub" filter and TIFF's horizontal
    predictor alike. */
void subtractLeft (const uint8_t* argbRow, int width, int channels, uint8_t* out) noexcept;

/** Whether a JPEG 2000 file still holds a whole picture after exiv2 rewrote it: it may not
    notice that the disk filled before it finished. */
bool isCompleteJpeg2000 (const juce::File& file);

bool writeJpeg (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, const Metadata& metadata,
                juce::String& error);
/** The resolution is one of the stand-in's chunks. */
bool writePng (const StraightArgbImage& image, Sink& sink, bool withAlpha, const Metadata& metadata, juce::String& error);
/** The stand-in comes first in the file, its strip tables pointing at the strips after it. */
bool writeTiff (const StraightArgbImage& image, Sink& sink, bool withAlpha, const Metadata& metadata, juce::String& error);
bool writeJpeg2000 (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, bool withAlpha, juce::String& error);
} // namespace platform::encoders
