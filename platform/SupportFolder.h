#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** The product's own folder for settings, swap files and presets: $XDG_DATA_HOME/<product>,
    or ~/.local/share/<product> when XDG_DATA_HOME is unset, empty or not an absolute path.
    Created when missing. Every path the program keeps under "Application Support" starts here.
*/
juce::File applicationSupportFolder (const juce::String& productName);
} // namespace platform
