#pragma once

#include <juce_core/juce_core.h>

/** Names the hardware the program runs on. The identifier is the firmware's product name
    (/sys/class/dmi/id/product_name) or, where there is none, the machine field of uname. */
class UIDeviceHardware
{
public:
    /** The folder of the firmware's product name can be pointed elsewhere (tests). */
    explicit UIDeviceHardware (juce::File productNameFile = juce::File ("/sys/class/dmi/id/product_name"));

    /** The identifier in ASCII: any other character becomes '?'. */
    juce::String platform() const;

    /** The identifier mapped to a model name; an identifier without one is returned as it is. */
    juce::String platformString() const;

    /** The model name of a vendor identifier ("iPhone10,3" gives "iPhone X", "x86_64" gives
        "Simulator"); the identifier itself when the list has no entry for it. */
    static juce::String modelNameFor (const juce::String& identifier);

private:
    juce::String readIdentifier() const;

    juce::File productNameFile;
};
