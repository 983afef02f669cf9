// The Img file a host's plug-in writes: read in full, converted to the picture and its mask,
// packed back into the host's layout, and converted through the document's colour profile.

#include "files/HostExchange.h"
#include "foundation/SxImageRgbaBytes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = fuzzsupport::fileWith (hostExchange::imgFileName, data, size);
    hostExchange::HostImageFile contents;
    if (! hostExchange::readHostImageFile (file.getFullPathName(), false, contents))
        return 0;

    auto picture = hostExchange::convertHostPixels (contents);
    hostExchange::convertWithProfile (*picture.image, contents.profile, true);
    const auto packed = hostExchange::packHostPixels (contents.record, *picture.image, picture.mask.get());
    if (packed.getSize() != (size_t) contents.record.rowBytes * (size_t) contents.record.getHeight())
        __builtin_trap();
    return 0;
}
