// The resource archive: the directory and every entry it names, read and decoded.

#include "foundation/ResourceArchive.h"
#include "foundation/SxImageAlphaByte.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The archive is set through a static call, so each input has to install its own file before
    // the lookups below.
    ResourceArchive::setArchiveFile (fuzzsupport::fileWith ("archive.bin", data, size));
    for (const auto* category : { "Murovel_Grains", "Murovel_Thumbnail_Grains", "grains" })
    {
        const auto names = ResourceArchive::getEntryNames (category, true);
        // At most four entries per category are loaded, which bounds the work when a directory
        // lists a great many names.
        for (int i = 0; i < juce::jmin (names.size(), 4); ++i)
        {
            juce::MemoryBlock block;
            ResourceArchive::loadEntry (category, names[i], block);
            (void) ResourceArchive::loadGrayImage (category, names[i]);
        }
    }
    return 0;
}
