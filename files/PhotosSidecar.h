#pragma once

#include "files/FileResult.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

/** The ".photosData" file the photo library's editing extension hands over beside the photo,
    in which the settings of the last edit of that photo are kept:

    offset 0   int32 tag "VER2" (0x32524556)
    offset 4   int32 number of pairs
    offset 8   the pairs: key and value as zero-terminated UTF-8 text

    All integers little-endian; the pairs are a property set in its binary form.
*/
namespace photosSidecar
{
constexpr int tag = 0x32524556; // "VER2"

/** The sidecars this program writes hold one effect's settings; anything far larger is not one. */
constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

/** Whether the path's name ends in ".photosData" (ignoring case). */
bool isSidecarPath (const juce::String& path);

/** Reads the pairs of a sidecar stream into the set. A failure (the set untouched) when the
    stream does not start with the tag; a pair with an empty key is skipped and a stream that
    ends early gives the pairs read so far. */
FileResult read (juce::InputStream& stream, SxPropertySet& settings);

/** The same for a file; a failure for a missing, oversized or unreadable file. */
FileResult read (const juce::File& file, SxPropertySet& settings);

/** Writes the tag and the set's binary form. The file is replaced atomically, so a failure keeps
    what it held; its folders are made when missing. Only a regular file is replaced: a folder,
    a link or any other kind of file at the path is refused and left alone. */
FileResult write (const juce::File& file, const SxPropertySet& settings);
} // namespace photosSidecar
