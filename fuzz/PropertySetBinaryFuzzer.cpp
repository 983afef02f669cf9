// The binary property-set form: whatever it reads must write out and read back the same.

#include "foundation/SxPropertySet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    SxPropertySet set;
    juce::MemoryInputStream in (data, size, false);
    set.readFromStream (in);

    juce::MemoryOutputStream out;
    set.writeToStream (out);
    SxPropertySet again;
    juce::MemoryInputStream back (out.getData(), out.getDataSize(), false);
    again.readFromStream (back);
    if (again.getAllProperties() != set.getAllProperties())
        std::abort();
    return 0;
}
