// JPEG photos as the photo reader opens them itself (the common kinds; the others go to the
// OpenImageIO module, which is not instrumented here): header, EXIF resolution and pixels.

#include "FuzzSupport.h"
#include "platform/JpegPhotoInput.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = fuzzsupport::fileWith ("photo.jpg", data, size);
    platform::JpegPhotoInput input;
    if (input.open (file) != platform::JpegPhotoInput::Opened::ready)
        return 0;

    // The loader refuses sizes it cannot hold before decoding; here a smaller bound keeps each
    // run quick.
    const auto& header = input.getHeader();
    if (header.width <= 0 || header.height <= 0 || (int64_t) header.width * header.height > (1 << 20))
        return 0;
    std::vector<uint8_t> pixels ((size_t) header.width * (size_t) header.height * 4);
    std::string error;
    if (! input.decodeArgb (pixels.data(), error) && error.empty())
        std::abort();
    return 0;
}
