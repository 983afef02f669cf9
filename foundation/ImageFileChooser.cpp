/*
 * Asks the user for one image in a modal open panel and carries the folder over to the next time
 * through the user defaults. The stored folder is read before the panel opens and written only
 * after the user confirms, so a cancelled panel leaves the stored value as it was.
 */
#include "foundation/ImageFileChooser.h"

#include "foundation/ProductServices.h"
#include "platform/OpenPanel.h"
#include "platform/UserDefaults.h"

namespace imageFileChooser
{
namespace
{
constexpr const char* lastDirectoryKey = "LastDirectory";
}

const juce::StringArray& fileTypes()
{
    static const juce::StringArray types { "NEF", "CR2", "jpeg", "jpg", "png", "tiff", "tif", "psd" };
    return types;
}

juce::File startFolder (const platform::UserDefaults& defaults)
{
    const auto text = defaults.getString (lastDirectoryKey);
    const juce::URL url (text);
    if (text.isNotEmpty() && url.isLocalFile())
    {
        const auto folder = url.getLocalFile();
        if (folder.isDirectory())
            return folder;
    }
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void rememberFolder (platform::UserDefaults& defaults, const juce::File& folder)
{
    // Written as URL text because startFolder parses it as a URL and accepts only a local file;
    // false leaves out any URL parameters.
    defaults.setString (lastDirectoryKey, juce::URL (folder).toString (false));
    defaults.synchronise();
}
} // namespace imageFileChooser

juce::File chooseImageFile()
{
    platform::UserDefaults defaults (ProductServices::get().getApplicationSupportFolder());
    platform::OpenPanel panel (imageFileChooser::fileTypes(), imageFileChooser::startFolder (defaults));
    if (! panel.runModal())
        return {};
    imageFileChooser::rememberFolder (defaults, panel.getCurrentFolder());
    return panel.getChosenFile();
}
