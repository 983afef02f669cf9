// PNG, JPEG, GIF and JRA through the one format lookup every decode of the program uses.

#include "foundation/ImageFormats.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto image = imageFormats::loadFrom (data, size);
    if (image.isValid() && ! imageFormats::isDecodableSize (image.getWidth(), image.getHeight()))
        std::abort();
    return 0;
}
