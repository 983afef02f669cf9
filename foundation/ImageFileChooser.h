#pragma once

#include <juce_core/juce_core.h>

namespace platform { class UserDefaults; }

/** The open panel through which the user picks a photo. */
namespace imageFileChooser
{
/** "NEF", "CR2", "jpeg", "jpg", "png", "tiff", "tif", "psd". */
const juce::StringArray& fileTypes();

/** The folder kept under "LastDirectory" as URL text, or the home folder when none is kept
    or it no longer exists.
*/
juce::File startFolder (const platform::UserDefaults& defaults);

/** Keeps the folder's URL text under "LastDirectory" and writes the defaults out. */
void rememberFolder (platform::UserDefaults& defaults, const juce::File& folder);
} // namespace imageFileChooser

/** Runs the open panel in the last folder used; the chosen photo, or an empty file when the
    user cancelled.
*/
juce::File chooseImageFile();
