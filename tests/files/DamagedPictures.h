#pragma once

#include "PhotoFixtures.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <vector>

/** Picture files damaged the ways that once ended the program at start-up when it found them
    among its thumbnails or another application's icons.
*/
namespace damagedpictures
{
struct Damaged
{
    const char* what;
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> text (const char* s)
{
    return std::vector<uint8_t> (s, s + std::char_traits<char>::length (s));
}

/** A real JPEG cut to 870 bytes, its frame header asking for 3-bit samples. */
inline std::vector<uint8_t> damagedJpeg()
{
    auto bytes = photofixtures::readBytes (photofixtures::smallJpeg());
    bytes.resize (std::min<size_t> (bytes.size(), 870));
    for (size_t i = 0; i + 4 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2))
        {
            bytes[i + 4] = 3; // the sample precision, after the marker and the segment length
            break;
        }
    return bytes;
}

/** The raster files, valid only in name: each is read as what its first bytes say. */
inline std::vector<Damaged> rasterFiles()
{
    const auto png = photofixtures::readBytes (photofixtures::smallPng());
    return {
        { "PNG signature alone", std::vector<uint8_t> (png.begin(), png.begin() + 8) },
        { "PNG cut to 300 bytes", std::vector<uint8_t> (png.begin(), png.begin() + 300) },
        // A 16 x 16 GIF announcing a colour table of 256 entries, cut inside its first image.
        { "24-byte GIF", { 'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0xF7, 0, 0,
                           0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 8 } },
        { "damaged JPEG", damagedJpeg() },
    };
}

/** SVG documents the framework's XML parser over-reads or loops on, and ones whose references
    loop or reach other files.
*/
inline std::vector<Damaged> svgFiles()
{
    return {
        { "15-byte SVG with an open quote", text ("<svg a=\"\xc3\xa9\xf4") },
        { "processing instruction before text", text ("<svg><?x?>b</svg>") },
        { "entity definitions", text ("<!DOCTYPE svg [<!ENTITY a \"&#38;a;\">]><svg>&a;</svg>") },
        { "not SVG", text ("<html><body/></html>") },
    };
}
/** Every file above with the extension it is stored under: the raster files under the one
    given (a thumbnail is always ".jpg", whatever it holds), the SVG documents as ".svg".
*/
struct StoredFile
{
    juce::String what, extension;
    std::vector<uint8_t> bytes;
};

inline std::vector<StoredFile> everyFile (const juce::String& rasterExtension)
{
    std::vector<StoredFile> files;
    for (auto& damaged : rasterFiles())
        files.push_back ({ damaged.what, rasterExtension, damaged.bytes });
    for (auto& damaged : svgFiles())
        files.push_back ({ damaged.what, ".svg", damaged.bytes });
    return files;
}
} // namespace damagedpictures
