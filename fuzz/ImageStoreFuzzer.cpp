// The image store: an SQLite file of key/blob rows, its keys listed, values read and decoded.

#include "foundation/BlobStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzsupport::processFolder();
    const juce::String fileName ("fuzz-store.db");
    blobStoreDatabaseFile (fileName).replaceWithData (data, size);
    blobStoreDatabaseFile (fileName + "-journal").deleteFile();

    const auto keys = blobStoreListKeys ("Thumbs", fileName);
    for (int i = 0; i < juce::jmin (keys.size(), 4); ++i)
        (void) blobStoreLoadImage (keys[i], "Thumbs", fileName);
    return 0;
}
