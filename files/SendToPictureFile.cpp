#include "files/SendToPictureFile.h"

namespace sendToPictureFile
{
juce::File folder (const juce::File& picturesFolder, const juce::String& makerName)
{
    const auto result = picturesFolder.getChildFile (juce::File::createLegalFileName (makerName));
    return result.createDirectory().wasOk() && result.isDirectory() ? result : juce::File();
}

juce::File firstFree (const juce::File& folder, const juce::String& baseName)
{
    auto base = juce::File::createLegalFileName (baseName.trim());
    if (base.isEmpty() || base == "." || base == "..")
        base = "Picture";

    auto file = folder.getChildFile (base + ".png");
    for (int i = 1; file.exists(); ++i)
        file = folder.getChildFile (base + "(" + juce::String (i) + ").png");
    return file;
}
} // namespace sendToPictureFile
