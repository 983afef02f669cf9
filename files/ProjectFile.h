#pragma once

#include "files/FileResult.h"
#include "layers/OwnedImage.h"
#include "foundation/SxPropertySet.h"

#include <juce_core/juce_core.h>

/** Project files: an edit kept so that it can be reopened. The current form is the preset
    container ("VER3": header, binary settings, thumbnail) whose settings hold the layer stack,
    the colour history, the full-size source photo under "ORIG_IMAGE" and its resolution under
    "doc_WidthDPI"/"doc_HeightDPI". "VER2" files are the same without a thumbnail. The oldest
    form is an ignored int32, the set's XML text ended by a zero byte, then the photo as an
    "IMAG" image stream.

    Reading is all or nothing: a project is usable only when its photo decodes, so callers can
    read first and let go of the photo being edited afterwards.
*/
namespace projectFile
{
constexpr const char* sourceImageKey = "ORIG_IMAGE";
constexpr const char* widthDpiKey = "doc_WidthDPI";
constexpr const char* heightDpiKey = "doc_HeightDPI";

enum class Form
{
    ver3,
    ver2,
    legacy
};

struct Contents
{
    Form form = Form::ver3;
    SxPropertySet settings;     ///< the stack and colour keys (the photo's keys included)
    OwnedImage source;          ///< never empty after a successful read
    float dpiWidth = 72.0f;
    float dpiHeight = 72.0f;
};

/** Reads a project from the stream's position; a failure (and contents left meaningless) when
    it holds no picture that can be edited. */
FileResult read (juce::InputStream& stream, Contents& contents);

/** The same for a file; a failure's message names the file. */
FileResult read (const juce::File& file, Contents& contents);

/** The photo and resolution keys of a set: "ORIG_IMAGE" as a new image (null when missing or
    unreadable), each resolution as a float with 72 for a missing, non-positive or non-finite
    value. */
OwnedImage readSourceImage (const SxPropertySet& set);
float readDpi (const SxPropertySet& set, const char* key);

/** Adds the photo (compressed form) and the two resolutions (as doubles) to the set; a failure
    when the photo cannot be kept in that form (empty, or wider or taller than 32767). */
FileResult writeDocumentProperties (SxPropertySet& set, const SxImageRgbaBytes& source, float dpiWidth, float dpiHeight);

/** Writes the whole project atomically: the settings with the document properties added, and a
    thumbnail of the preview. On failure the old file stays as it was. */
FileResult write (const juce::File& file, const SxPropertySet& settings, const SxImageRgbaBytes& source,
                  float dpiWidth, float dpiHeight, const SxImageRgbaBytes* preview);
} // namespace projectFile
