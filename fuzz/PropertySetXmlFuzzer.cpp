// The XML property-set form as presets and stored sets carry it, images included: parse,
// restore, decode every image, write out again and read that back.

#include "platform/OutsideXml.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto xml = outsideXml::parse (data, size);
    if (xml == nullptr)
        return 0;

    SxPropertySet set;
    set.restoreFromXml (*xml);
    for (int i = 0; i < set.getNumImages(); ++i)
        if (auto* image = set.getImage (i))
            (void) image->getByteCount();
    for (int i = 0; i < set.getNumAlphaImages(); ++i)
        if (auto* image = set.getAlphaImage (i))
            (void) image->getByteCount();

    // Our own output goes through the same gate and must come back.
    const auto text = set.createXml()->toString();
    if (outsideXml::parse (text) == nullptr)
        std::abort();
    return 0;
}
