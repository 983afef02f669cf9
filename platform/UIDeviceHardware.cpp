/*
 * Finds an identifier for the machine and turns it into a name to show. readIdentifier tries the
 * product name file first and falls back to uname; both object queries begin with it and read
 * their source anew on each call, since nothing is cached. platform reduces the result to
 * printable ASCII, while platformString hands the untouched text to modelNameFor, a static lookup
 * that needs no object.
 */
#include "platform/UIDeviceHardware.h"
#include "platform/ShortestUtf8.h"

#include <sys/utsname.h>

UIDeviceHardware::UIDeviceHardware (juce::File file) : productNameFile (std::move (file)) {}

// The first line of the file counts when it passes the UTF-8 check and is not blank after
// trimming. A file that cannot be opened, is empty or holds other bytes leads on to uname, and a
// failing uname gives an empty string.
juce::String UIDeviceHardware::readIdentifier() const
{
    // A product name is a line of text; more than this is not one.
    constexpr int maxBytes = 256;
    juce::FileInputStream in (productNameFile);
    if (in.openedOk())
    {
        char bytes[maxBytes] = {};
        // A negative count from a failed read becomes 0, so the length stays 0 and the uname
        // fallback is taken.
        const int got = std::max (0, in.read (bytes, maxBytes));
        int length = 0;
        // A read that fills the buffer leaves no zero byte at its end, so the count bounds the
        // scan. For the bytes "X1\n" it stops at length 2.
        while (length < got && bytes[length] != 0 && bytes[length] != '\n')
            ++length;
        // The bytes come from outside the program and fromUTF8 expects well-formed input, so the
        // check has to come before the conversion.
        if (platform::isShortestUtf8 (bytes, (size_t) length))
        {
            const auto name = juce::String::fromUTF8 (bytes, length).trim();
            if (name.isNotEmpty())
                return name;
        }
    }

    struct utsname system {};
    if (::uname (&system) == 0)
        return juce::String::fromUTF8 (system.machine).trim();
    return {};
}

juce::String UIDeviceHardware::platform() const
{
    auto identifier = readIdentifier();
    juce::String ascii;
    // Replaces by character, not by byte: "Café 2" gives "Caf? 2" with a single mark. Control
    // characters and 0x7f are replaced too.
    for (auto c : identifier)
        ascii += (c >= 0x20 && c < 0x7f) ? c : (juce::juce_wchar) '?';
    return ascii;
}

juce::String UIDeviceHardware::platformString() const
{
    // Uses the raw identifier, not the text from platform(), so a name the list lacks keeps its
    // non-ASCII characters.
    return modelNameFor (readIdentifier());
}

juce::String UIDeviceHardware::modelNameFor (const juce::String& identifier)
{
    // The vendor's published identifiers; where one occurs twice the earlier entry wins.
    static const struct { const char* id; const char* name; } models[] = {
        { "iPhone1,1", "iPhone 2G" }, { "iPhone1,2", "iPhone 3G" }, { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" }, { "iPhone3,2", "iPhone 4" }, { "iPhone3,3", "iPhone 4 (CDMA)" },
        { "iPhone4,1", "iPhone 4S" }, { "iPhone5,1", "iPhone 5" }, { "iPhone5,2", "iPhone 5 (GSM+CDMA)" },
        { "iPhone5,3", "iPhone 5c" }, { "iPhone5,4", "iPhone 5c" }, { "iPhone6,1", "iPhone 5s" },
        { "iPhone6,2", "iPhone 5s" }, { "iPhone7,1", "iPhone 6 Plus" }, { "iPhone7,2", "iPhone 6" },
        { "iPhone8,1", "iPhone 6s" }, { "iPhone8,2", "iPhone 6s Plus" }, { "iPhone8,4", "iPhone SE" },
        { "iPhone9,1", "iPhone 7" }, { "iPhone9,3", "iPhone 7" }, { "iPhone9,2", "iPhone 7 Plus" },
        { "iPhone9,4", "iPhone 7 Plus" }, { "iPhone10,1", "iPhone 8" }, { "iPhone10,4", "iPhone 8" },
        { "iPhone10,2", "iPhone 8 Plus" }, { "iPhone10,5", "iPhone 8 Plus" }, { "iPhone10,3", "iPhone X" },
        { "iPhone10,6", "iPhone X" }, { "iPhone11,2", "iPhone XS" }, { "iPhone11,4", "iPhone XS Max" },
        { "iPhone11,6", "iPhone XS Max" }, { "iPhone11,8", "iPhone XR" },
        { "iPod1,1", "iPod Touch 1G" }, { "iPod2,1", "iPod Touch 2G" }, { "iPod3,1", "iPod Touch 3G" },
        { "iPod4,1", "iPod Touch 4G" }, { "iPod5,1", "iPod Touch 5G" },
        { "iPad1,1", "iPad 1" }, { "iPad2,1", "iPad 2 (WiFi)" }, { "iPad2,2", "iPad 2 (GSM)" },
        { "iPad2,3", "iPad 2 (CDMA)" }, { "iPad2,4", "iPad 2 (WiFi)" }, { "iPad2,5", "iPad Mini (WiFi)" },
        { "iPad2,6", "iPad Mini (GSM)" }, { "iPad2,7", "iPad Mini (GSM+CDMA)" }, { "iPad3,1", "iPad 3 (WiFi)" },
        { "iPad3,2", "iPad 3 (GSM+CDMA)" }, { "iPad3,3", "iPad 3 (GSM)" }, { "iPad3,4", "iPad 4 (WiFi)" },
        { "iPad3,5", "iPad 4 (GSM)" }, { "iPad3,6", "iPad 4 (GSM+CDMA)" }, { "iPad4,1", "iPad Air (WiFi)" },
        { "iPad4,2", "iPad Air (Cellular)" }, { "iPad4,3", "iPad Air" }, { "iPad4,4", "iPad Mini 2G (WiFi)" },
        { "iPad4,5", "iPad Mini 2G (Cellular)" }, { "iPad4,6", "iPad Mini 2G" }, { "iPad4,7", "iPad Mini 3 (WiFi)" },
        { "iPad4,8", "iPad Mini 3 (Cellular)" }, { "iPad4,9", "iPad Mini 3 (China)" },
        { "iPad5,1", "iPad Mini 4 (WiFi)" }, { "iPad5,2", "iPad Mini 4 (Cellular)" },
        { "iPad5,3", "iPad Air 2 (WiFi)" }, { "iPad5,4", "iPad Air 2 (Cellular)" },
        { "iPad6,3", "iPad Pro 9.7" }, { "iPad6,4", "iPad Pro 9.7" }, { "iPad6,7", "iPad Pro 12.9" },
        { "iPad6,8", "iPad Pro 12.9" }, { "iPad6,11", "iPad 5 (WiFi)" }, { "iPad6,12", "iPad 5 (Cellular)" },
        { "iPad7,1", "iPad Pro 12.9 (2nd Gen)" }, { "iPad7,2", "iPad Pro 12.9 (2nd Gen)" },
        { "iPad7,3", "iPad Pro 10.5" }, { "iPad7,4", "iPad Pro 10.5" },
        { "i386", "Simulator" }, { "x86_64", "Simulator" },
    };
    // The comparison is exact and case-sensitive: "iphone1,1" matches no entry and comes back
    // unchanged.
    for (const auto& model : models)
        if (identifier == model.id)
            return model.name;
    return identifier;
}
