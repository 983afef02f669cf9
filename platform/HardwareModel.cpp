/*
 * Gives the machine's DMI product name when that line can be read and is not blank, else the
 * machine string from uname, else a fixed word, so the result has text in it on each path.
 */
#include "platform/HardwareModel.h"

#include <sys/utsname.h>

namespace platform
{
juce::String readSystemTextLine (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    juce::MemoryBlock bytes;
    // At most 256 bytes are read, so a longer line comes back cut.
    in.readIntoMemoryBlock (bytes, 256);
    const auto* data = static_cast<const char*> (bytes.getData());
    if (bytes.getSize() == 0 || ! juce::CharPointer_UTF8::isValidString (data, (int) bytes.getSize()))
        return {};
    return juce::String::fromUTF8 (data, (int) bytes.getSize()).upToFirstOccurrenceOf ("\n", false, false).trim();
}

juce::String hardwareModelName()
{
    const auto product = readSystemTextLine (juce::File ("/sys/class/dmi/id/product_name"));
    if (product.isNotEmpty())
        return product;

    struct utsname names {};
    if (uname (&names) == 0 && names.machine[0] != 0)
        return juce::String::fromUTF8 (names.machine);
    return "unknown";
}
} // namespace platform
