// The "Color History" file: its values read, its colours taken, and what it held written back
// and read again to the same colours.

#include "foundation/ColorHistoryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto colours = colorhistory::readColours (data, size, 27);
    if (colours.empty())
        return 0;

    const auto values = colorhistory::readValues (data, size);
    const auto text = colorhistory::writeColours (*values, colours);
    const auto again = colorhistory::readColours (text.toRawUTF8(), text.getNumBytesAsUTF8(), 27);
    if (again != colours)
        std::abort();
    return 0;
}
