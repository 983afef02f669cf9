/*
 * Puts preset files in natural order, finds them in a folder and converts the favourites setting
 * to and from a list. findPresetFiles returns files in folder scan order, so a caller that wants
 * them in natural order passes the result to sortFiles, which rests on compareNatural.
 * parseFavourites reads the text that formatFavourites writes, and nothing here keeps state
 * between calls.
 */
#include "files/PresetFileOrder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace presetFileOrder
{
namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

/** Reads a run of digits as a number, saturating instead of wrapping. */
juce::uint64 readNumber (const char*& p) noexcept
{
    constexpr auto limit = std::numeric_limits<juce::uint64>::max();
    juce::uint64 value = 0;
    for (; isDigit (*p); ++p)
    {
        const auto digit = (juce::uint64) (*p - '0');
        // Dividing the limit keeps the test itself from overflowing. Once value reaches the limit
        // it stays there, so two runs that both saturate compare equal.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
}
} // namespace

int compareNatural (const juce::String& first, const juce::String& second)
{
    const char* a = first.toRawUTF8();
    const char* b = second.toRawUTF8();
    while (*a != 0 && *b != 0)
    {
        const bool digitA = isDigit (*a), digitB = isDigit (*b);
        if (digitA && digitB)
        {
            // Both calls move their pointer past the whole run, so "a9" and "a10" compare as 9 and
            // 10, and after equal numbers the loop resumes behind them.
            const auto numberA = readNumber (a);
            const auto numberB = readNumber (b);
            if (numberA != numberB)
                return numberA < numberB ? -1 : 1;
            continue;
        }
        if (digitA)
            return -1;
        if (digitB)
            return 1;
        // UTF-8 bytes above 127 are negative here, so "é" sorts before "a".
        const auto byteA = (signed char) *a, byteB = (signed char) *b;
        if (byteA != byteB)
            return byteA < byteB ? -1 : 1;
        ++a;
        ++b;
    }
    if (*a == 0 && *b == 0)
        return 0;
    return *a == 0 ? -1 : 1;
}

void sortFiles (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& x, const juce::File& y) {
        return compareNatural (x.getFileName().toLowerCase(), y.getFileName().toLowerCase()) < 0;
    });
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> found;
    if (! folder.isDirectory())
        return found;

    // Wildcards are case-sensitive here; presets are matched as "*.pre*" ignoring case.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.getFileExtension().startsWithIgnoreCase (".pre"))
            found.add (file);
    return found;
}

juce::StringArray parseFavourites (const juce::String& setting)
{
    juce::StringArray names;
    auto rest = setting.trim();
    for (int end = rest.indexOfChar (';'); end >= 0; end = rest.indexOfChar (';'))
    {
        // Text behind the last ";" is dropped: "a;b;c" gives a and b, while "a;;" gives a and an
        // empty name.
        names.add (rest.substring (0, end));
        rest = rest.substring (end + 1);
    }
    return names;
}

juce::String formatFavourites (const juce::StringArray& favourites)
{
    juce::String text;
    for (const auto& name : favourites)
        text << name << ";";
    return text;
}
} // namespace presetFileOrder
