#pragma once

#include "foundation/SxImageAlphaByte.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>


/** The read-only resource archive that ships beside the program (the grain textures and their
    thumbnails): named entries grouped in categories, found through a directory that is read
    once per process.

    File layout: an int64 directory offset D at 0; at D an int64 directory length L and then
    L bytes of a binary SxPropertySet. Its "binaryFileVersion" property holds the version; every
    property is a category whose value is an SxPropertySet in XML form with "Count" and, per
    entry i, "Name<i>", "Location<i>" (absolute offset) and "Size<i>". From version 1 on the
    entry bytes are stored XOR-ed with scrambleByte.

    Every offset and size in the file is checked against the file's real length before anything
    is read or allocated; an entry that does not lie wholly inside the file cannot be read.
    Lookups may come from any thread.
*/
class ResourceArchive
{
public:
    /** The version our writer produces: entries scrambled. */
    static constexpr int currentVersion = 1;

    /** The byte every entry byte is XOR-ed with from version 1 on. */
    static constexpr uint8_t scrambleByte = 0x5b;

    /** Entries in the first category of that name; 0 when there is none. */
    static int getEntryCount (const juce::String& category);

    /** The entry names of every category of that name, in order: as stored, or reduced to the
        bare file name (no folders, no extension).
    */
    static juce::StringArray getEntryNames (const juce::String& category, bool asStored);

    /** The first entry whose stored name, or bare file name, equals the name exactly. On success
        bytes holds a new array of size bytes (an empty entry gives a zero-length array) and true
        is returned; otherwise bytes is left null.
    */
    static bool readEntry (const juce::String& category, const juce::String& name,
                           std::unique_ptr<uint8_t[]>& bytes, int& size);

    /** The entry decoded through the program's image format lookup; a null image when it is
        missing or does not decode.
    */
    static juce::Image loadImage (const juce::String& category, const juce::String& name);

    /** The entry decoded and reduced to grey ((R + G + B) / 3 of the straight-alpha colours);
        nullptr when it is missing or does not decode. The caller holds the reference.
    */
    static OwnedAlphaImage loadGrayImage (const juce::String& category, const juce::String& name);

    /** The same for a picture wanted small: a JPEG entry is decoded at the largest 1/2, 1/4 or
        1/8 reduction whose shorter side is still at least minimumSide; other formats at full size.
    */
    static OwnedAlphaImage loadGrayImage (const juce::String& category, const juce::String& name, int minimumSide);

    /** Replaces the block's content with the entry's bytes; leaves it unchanged and answers false
        when the entry cannot be read.
    */
    static bool loadEntry (const juce::String& category, const juce::String& name, juce::MemoryBlock& block);

    /** Reads the directory unless it is loaded already. A directory without categories (for
        instance a missing archive) is not kept, so the next lookup tries again.
    */
    static void loadDirectory();

    /** The archive read: the product's short name + ".bin" beside the executable, or the file set
        with setArchiveFile.
    */
    static juce::File getArchiveFile();

    /** Reads another archive from now on (a default File goes back to the installed one) and
        forgets the directory read so far. For tests and tools.
    */
    static void setArchiveFile (const juce::File& file);
};
