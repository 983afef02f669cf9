// Installed applications with their icons: a data folder holding one desktop entry and an icon
// file in the theme and the pixmaps folder; the entries found, each icon looked up and drawn
// as the Send To list draws it.
//
// Input: one byte choosing the icon's extension, a 2-byte little-endian length, that many bytes
// of desktop entry, the rest the icon file.

#include "files/ApplicationIcons.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const char* const extensions[] = { "png", "svg", "gif", "jpg", "xpm" };
    const juce::String extension = extensions[data[0] % 5];
    const size_t entrySize = std::min<size_t> (size - 3, (size_t) (data[1] | data[2] << 8));
    const auto* icon = data + 3 + entrySize;
    const size_t iconSize = size - 3 - entrySize;

    const auto dataFolder = fuzzsupport::processFolder().getChildFile ("data");
    for (const char* folder : { "applications", "icons/hicolor/48x48/apps", "pixmaps" })
        dataFolder.getChildFile (folder).createDirectory();
    dataFolder.getChildFile ("applications/viewer.desktop").replaceWithData (data + 3, entrySize);
    const auto themeIcon = dataFolder.getChildFile ("icons/hicolor/48x48/apps/viewer." + extension);
    themeIcon.replaceWithData (icon, iconSize);
    dataFolder.getChildFile ("pixmaps/viewer." + extension).replaceWithData (icon, iconSize);

    (void) applicationIcons::loadIconFile (themeIcon, 32);
    for (const auto& application : platform::findImageApplications ({ dataFolder }, {}))
        // An absolute Icon= path names a file of the machine, not of this input: listed only.
        if (juce::File::isAbsolutePath (application.icon))
            (void) platform::findApplicationIconFiles (application, { dataFolder });
        else
            (void) applicationIcons::loadApplicationIcon (application, { dataFolder }, 32);

    themeIcon.deleteFile();
    dataFolder.getChildFile ("pixmaps/viewer." + extension).deleteFile();
    return 0;
}
