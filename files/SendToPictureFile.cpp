/*
 * Prepares the destination of a picture to be saved: folder makes the maker's directory, and
 * firstFree picks an unused PNG name inside a given directory.
 */
#include "files/SendToPictureFile.h"

namespace sendToPictureFile
{
FileResult folder (const juce::File& picturesFolder, const juce::String& makerName, juce::File& made)
{
    made = picturesFolder.getChildFile (juce::File::createLegalFileName (makerName));
    if (made.createDirectory().wasOk() && made.isDirectory())
        return FileResult::ok();
    made = juce::File();
    return FileResult::fail ("The folder for the picture could not be made in " + picturesFolder.getFullPathName().quoted() + ".");
}

juce::File firstFree (const juce::File& folder, const juce::String& baseName)
{
    auto base = juce::File::createLegalFileName (baseName.trim());
    if (base.isEmpty() || base == "." || base == "..")
        base = "Picture";

    auto file = folder.getChildFile (base + ".png");
    // Nothing is created here, so two calls with no write between them return the same name.
    for (int i = 1; file.exists(); ++i)
        file = folder.getChildFile (base + "(" + juce::String (i) + ").png");
    return file;
}
} // namespace sendToPictureFile
