// Project files in every form the program opens: a project that opens has a picture, and the
// working copy the main component makes of it can be made.

#include "files/PhotoLoader.h"
#include "files/ProjectFile.h"
#include "foundation/SxImageRgbaBytes.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    projectFile::Contents contents;
    if (! projectFile::read (in, contents))
        return 0;

    if (contents.source == nullptr || contents.source->isEmpty())
        __builtin_trap();
    photoLoader::makeWorkingCopy (*contents.source, { 0.0f, 0.0f, 64.0f, 64.0f }, 0);
    return 0;
}
