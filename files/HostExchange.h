#pragma once

#include "files/FileResult.h"
#include "layers/OwnedImage.h"
#include "foundation/SxImageAlphaByte.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <memory>

/** The files through which a host photo application's plug-in hands a picture to the program
    and takes the result back: ".TovaImg.dat" (the picture going out and coming back),
    ".TovaFlag.dat" (present while the host waits), ".TovaData.dat" (the program's "done", the
    int32 32) and ".TovaActionData.dat" (the settings of an earlier run, plist XML).

    Every integer is a little-endian int32. Every field the host wrote is checked against the
    picture and against the bytes left in the file before anything is allocated: a file that
    fails a check is treated as one that cannot be opened.
*/
namespace hostExchange
{
constexpr const char* imgFileName = ".TovaImg.dat";
constexpr const char* flagFileName = ".TovaFlag.dat";
constexpr const char* dataFileName = ".TovaData.dat";
constexpr const char* actionDataFileName = ".TovaActionData.dat";

/** What the Data file holds once the result is written. */
constexpr int doneFlag = 32;

/** The process exit code when the host's files cannot be opened. */
constexpr int unopenableExitCode = 174;

/** The host's picture description: fourteen int32 in the file; planes, rectangle and mode are
    kept as their low 16 bits (signed), the mask flag as its low byte. */
struct HostPictureRecord
{
    int hiPlane = 0, loPlane = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    int imageMode = 0;
    int rowBytes = 0;
    int hasMask = 0;
    int maskLeft = 0, maskTop = 0, maskRight = 0, maskBottom = 0;
    int maskRowBytes = 0;

    int getExtraPlanes() const noexcept { return hiPlane - loPlane; }
    int getWidth() const noexcept { return right - left; }
    int getHeight() const noexcept { return bottom - top; }
};

/** Bytes per pixel of a layout (extra planes, mode); 0 for a pair the exchange does not know. */
int bytesPerPixel (int extraPlanes, int imageMode) noexcept;

/** A thin wrapper over a C stdio file with the exchange's little-endian primitives. Reads fail
    (false) at the end of the file instead of inventing bytes. */
class HostExchangeFile
{
public:
    /** mode: "r+b" to read an existing file, "w+b" to create it anew. */
    HostExchangeFile (const juce::String& path, const char* mode);
    ~HostExchangeFile();

    bool isOpen() const noexcept { return file != nullptr; }

    /** False when no file was open or its buffered bytes could not be written. */
    bool close();

    [[nodiscard]] bool readInt (int& value);
    [[nodiscard]] bool writeInt (int value);

    /** int32 n then n bytes; the text is the bytes up to the first zero (all n when none). False
        for a negative n or one beyond the end of the file, or bytes that are not UTF-8. */
    [[nodiscard]] bool readString (juce::String& text);
    [[nodiscard]] bool writeString (const juce::String& text);

    [[nodiscard]] bool readBytes (void* destination, size_t numBytes);
    [[nodiscard]] bool skip (juce::int64 numBytes);

    /** int32 n, then n bytes (nothing more when n is 0). */
    [[nodiscard]] bool writeBlock (const void* data, int numBytes);

    /** Bytes between the position and the end of the file. */
    juce::int64 getRemaining();

private:
    std::FILE* file = nullptr;

    JUCE_DECLARE_NON_COPYABLE (HostExchangeFile)
};

/** Joins an exchange file name to the base folder: backslashes become "/", a leading "./" is
    dropped, a leading "../" removes the base's last folder, and one "/" separates the two. */
juce::String normaliseExchangePath (const juce::String& base, const juce::String& name);

/** Reads the record; false when the file ends first. */
[[nodiscard]] bool readHostPictureHeader (HostExchangeFile& file, HostPictureRecord& record);

/** Whether a record describes a picture this program can take: a layout from the table, a
    positive size within the decoders' pixel limit, and rows long enough for their pixels. */
bool isUsableRecord (const HostPictureRecord& record) noexcept;

/** Everything the host's Img file carries. */
struct HostImageFile
{
    juce::String categoryName;
    int actionDataLength = 0;
    HostPictureRecord record;
    juce::MemoryBlock profile; ///< the document's ICC profile; empty for none
    juce::MemoryBlock pixels;
    juce::MemoryBlock mask;
};

/** Category name and action-data length; with headerOnly nothing more. False when a field is
    missing, negative or longer than the file, or (in full) when the record is unusable or a
    block is shorter than the rows it must hold. */
[[nodiscard]] bool readHostImageFile (HostExchangeFile& file, bool headerOnly, HostImageFile& contents);

/** The same for the file at the path; a failure when it cannot be opened or fails a check. */
FileResult readHostImageFile (const juce::String& path, bool headerOnly, HostImageFile& contents);

/** The picture and the host mask (255 = keep the source) the file's pixels and mask give. */
struct HostPicture
{
    OwnedImage image;
    OwnedAlphaImage mask;
};

/** Converts the host's pixels to A, R, G, B; 16-bit samples are scaled by 255 / 32768 and
    capped at 255. The contents must have been read by readHostImageFile. */
HostPicture convertHostPixels (const HostImageFile& contents);

/** Packs the result into the host's layout (rowBytes x height bytes, unused row bytes zero):
    the mask (255 = keep the source, as convertHostPixels gives it) supplies the fifth sample of
    the four-extra layouts. */
juce::MemoryBlock packHostPixels (const HostPictureRecord& record, const SxImageRgbaBytes& result,
                                  const SxImageAlphaByte* mask);

/** Writes the Img file anew: application name, action-data text, packed pixels. */
FileResult writeHostImageFile (const juce::String& path, const juce::String& applicationName,
                               const juce::String& actionDataXml, const juce::MemoryBlock& packedPixels);

/** Deletes and recreates the Data file holding the int32 32. */
FileResult writeDoneFlag (const juce::String& path);

/** Converts the picture between the ICC profile and sRGB (toSrgb: from the profile) with a
    perceptual transform; false (picture unchanged) when the profile is empty or unusable. */
bool convertWithProfile (SxImageRgbaBytes& image, const juce::MemoryBlock& profile, bool toSrgb);

/** Replaces the mask by a zero-filled one of the new size which, unless mode is 50, holds the
    whole old mask scaled into it (mode 4: 3 when growing, 1 when shrinking, 4 otherwise). */
void resizeAlphaImageInPlace (OwnedAlphaImage& image, int width, int height, int mode);
} // namespace hostExchange
