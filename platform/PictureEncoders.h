#pragma once

#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <functional>

/** The encoders behind writeImageFile. Each writes the whole file to a descriptor the caller
    owns, never ends the process on an error (every library's error path returns to us), and
    returns false with the cause; the system's error number of a failed write is kept in the
    sink so that the caller can tell a full disk from other failures.
*/
namespace platform::encoders
{
/** Where an encoder's bytes go. */
struct Sink
{
    int descriptor = -1;
    int errorNumber = 0;

    /** False (remembering errno) when the system refused the bytes. */
    bool write (const void* data, size_t numBytes) noexcept;

    /** The sentence for a write that the system refused. */
    juce::String describeFailure() const;
};

/** Runs work (first, end) over [0, count) in bands on the worker threads, bands of at least
    minPerBand items. */
void inParallel (int count, int minPerBand, const std::function<void (int first, int end)>& work);

/** One row of alpha, red, green, blue pixels as red, green, blue (and alpha) bytes, each
    minus the same channel of the pixel to its left: PNG's "sub" filter and TIFF's horizontal
    predictor alike. */
void subtractLeft (const uint8_t* argbRow, int width, int channels, uint8_t* out) noexcept;

/** Whether the file still holds a whole picture of the format after a tool that works on
    paths rewrote it: such tools may not notice that the disk filled before they finished. */
bool isComplete (const juce::File& file, SaveFormat format);
bool isCompleteTiff (const juce::File& file);

bool writeJpeg (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, juce::String& error);
bool writePng (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, bool withAlpha, juce::String& error);
bool writeTiff (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, bool withAlpha, juce::String& error);
bool writeJpeg2000 (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, bool withAlpha, juce::String& error);
} // namespace platform::encoders
