#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Hands an address (web page, mail link) or a folder to the desktop's opener, xdg-open, as
    one argument without a shell. Empty text, or text the opener would read as an option,
    opens nothing; false then, or when the opener could not be started. */
bool openWithDesktop (const juce::String& target);
} // namespace platform
