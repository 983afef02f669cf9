// Swap files as they lie in the Application Support folder.

#include "foundation/SxImageRgbaBytes.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzsupport::processFolder();
    const auto file = SxImageRgbaBytes::swapFileFor ("fuzz.swap");
    file.replaceWithData (data, size);

    SxImageRgbaBytes image;
    const bool read = image.readSwapFile ("fuzz.swap", false);
    if (read != (image.getWidth() > 0))
        std::abort();
    return 0;
}
