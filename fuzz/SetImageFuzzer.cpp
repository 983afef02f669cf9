// Image streams inside sets: the compressed and raw forms of both image kinds and the older
// "IMAG" stream. The first byte picks the reader.

#include "foundation/MemoryBlockText.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"

namespace
{
template <typename Image>
void readFromSet (const SxPropertySet& set, bool raw)
{
    if (const auto image = Image::readFromPropertySet (set, "i", raw))
        (void) image->getByteCount();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 4;
    ++data;
    --size;

    if (mode == 0)
    {
        juce::MemoryInputStream in (data, size, false);
        (void) SxImageRgbaBytes::readFromStream (in);
        return 0;
    }

    SxPropertySet set;
    if (mode == 1 || mode == 2)
    {
        // The compressed form: the bytes are the zlib stream.
        set.setStringValue ("i_data", memoryBlockText::encode (data, size));
        if (mode == 1)
            readFromSet<SxImageRgbaBytes> (set, false);
        else
            readFromSet<SxImageAlphaByte> (set, false);
        return 0;
    }

    // The raw form: two bytes of each size, then the pixel bytes.
    if (size < 4)
        return 0;
    set.setFloatValue ("i_width", (float) (data[0] | (data[1] << 8)));
    set.setFloatValue ("i_height", (float) (data[2] | (data[3] << 8)));
    if (size > 4)
        set.setStringValue ("i_data", memoryBlockText::encode (data + 4, size - 4));
    readFromSet<SxImageRgbaBytes> (set, true);
    readFromSet<SxImageAlphaByte> (set, true);
    return 0;
}
