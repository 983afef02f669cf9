/*
 * Moves a short list of packed colours between memory, a property-list file in the application
 * support folder and a project's property set. Loading fills the list from the file; reading a
 * project replaces the list and then saves it, so the project's colours also become the file's.
 * Saving merges into the values already stored.
 */
#include "app/ColorHistoryAddon.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/ColorHistoryFile.h"
#include "foundation/ProductServices.h"
#include "foundation/SxPropertySet.h"

namespace
{
uint8_t byteOf (const SxPropertySet& set, const juce::String& key)
{
    // The % operator keeps the sign of a negative value, so 256 is added before the second one: -1
    // becomes 255 and 300 becomes 44. A missing key reads as 0.
    const auto value = set.getIntValue (key, 0);
    return (uint8_t) (((value % 256) + 256) % 256);
}
} // namespace

juce::File ColorHistoryAddon::getColorHistoryFile()
{
    return ProductServices::get().getApplicationSupportFolder().getChildFile ("Color History.plist");
}

void ColorHistoryAddon::loadColorHistory()
{
    colorHistory.clear();
    const auto file = getColorHistoryFile();
    if (! file.existsAsFile())
    {
        // No file yet gives a full list of transparent entries, whereas a file that cannot be
        // loaded leaves the list empty from the clear above.
        colorHistory.assign ((size_t) capacity, argb::pack (0, 0, 0, 0));
        return;
    }

    juce::MemoryBlock bytes;
    if (file.loadFileAsData (bytes))
        colorHistory = colorhistory::readColours (bytes.getData(), bytes.getSize(), capacity);
}

void ColorHistoryAddon::saveColorHistory()
{
    const auto file = getColorHistoryFile();
    std::map<juce::String, juce::String> stored;
    juce::MemoryBlock bytes;
    // The stored values are read first so that writeColours can carry over those it does not
    // replace; without them each save would drop the rest.
    if (file.existsAsFile() && file.loadFileAsData (bytes))
        if (auto values = colorhistory::readValues (bytes.getData(), bytes.getSize()))
            stored = std::move (*values);

    AtomicFileWriter::writeText (file, colorhistory::writeColours (stored, colorHistory));
}

void ColorHistoryAddon::readFromPropertySet (const SxPropertySet& set)
{
    colorHistory.clear();
    // The count comes from a project file: it only says how many of the history's colours to read.
    const int count = juce::jlimit (0, capacity, set.getIntValue ("totalColors", capacity));
    for (int i = 0; i < count; ++i)
    {
        const auto index = juce::String (i);
        colorHistory.push_back (argb::pack (byteOf (set, "ColorAlpha" + index), byteOf (set, "ColorRed" + index),
                                            byteOf (set, "ColorGreen" + index), byteOf (set, "ColorBlue" + index)));
    }

    if (colorHistoryListener != nullptr)
        colorHistoryListener->colorHistoryReplaced (colorHistory, 0);
    saveColorHistory();
}

void ColorHistoryAddon::writeToPropertySet (SxPropertySet& set) const
{
    // The real size is stored, so a history of 5 colours reads back as 5 and not as the default
    // 27.
    set.setIntValue ("totalColors", (int) colorHistory.size());
    for (size_t i = 0; i < colorHistory.size(); ++i)
    {
        const auto index = juce::String ((int) i);
        set.setIntValue ("ColorRed" + index, argb::red (colorHistory[i]));
        set.setIntValue ("ColorGreen" + index, argb::green (colorHistory[i]));
        set.setIntValue ("ColorBlue" + index, argb::blue (colorHistory[i]));
        set.setIntValue ("ColorAlpha" + index, argb::alpha (colorHistory[i]));
    }
}
