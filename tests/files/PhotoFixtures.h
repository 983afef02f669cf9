#pragma once

#include "foundation/SxImageRgbaBytes.h"
#include "layers/OwnedImage.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace photofixtures
{
/** The real photos the tests open (Debian's mate-backgrounds, GPL-2+). */
inline juce::File elephants() { return juce::File ("/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg"); }
inline juce::File smallJpeg() { return juce::File ("/usr/share/backgrounds/mate/nature/Aqua.jpg"); }
inline juce::File smallPng() { return juce::File ("/usr/share/backgrounds/mate/abstract/Spring.png"); }

/** A picture whose every pixel differs: a gradient with a transparent left half when asked. */
inline OwnedImage gradient (int width, int height, bool transparentLeft)
{
    OwnedImage image (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = image->getRowPointer (y) + x * 4;
            p[0] = transparentLeft && x < width / 2 ? (uint8_t) (x * 7 % 200) : 255;
            p[1] = (uint8_t) (x * 255 / std::max (1, width - 1));
            p[2] = (uint8_t) (y * 255 / std::max (1, height - 1));
            p[3] = (uint8_t) ((x + y) * 3);
        }
    return image;
}

/** Runs a command-line tool (oiiotool, exiv2) and says what it printed when it failed. */
inline ::testing::AssertionResult runTool (const juce::StringArray& arguments, juce::String* output = nullptr)
{
    juce::ChildProcess tool;
    if (! tool.start (arguments))
        return ::testing::AssertionFailure() << arguments[0] << " did not start";
    const auto text = tool.readAllProcessOutput();
    tool.waitForProcessToFinish (30000);
    if (output != nullptr)
        *output = text;
    if (tool.getExitCode() != 0)
        return ::testing::AssertionFailure() << arguments.joinIntoString (" ") << ": " << text;
    return ::testing::AssertionSuccess();
}

inline void writeBytes (const juce::File& file, const std::vector<uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}

inline std::vector<uint8_t> readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return std::vector<uint8_t> (data, data + block.getSize());
}

/** A photo with a transparent left half, 240 x 180 dpi and the large photo's EXIF. */
inline juce::File writeTransparentPhoto (const juce::File& folder, const juce::String& name = "transparent.png")
{
    auto picture = gradient (120, 80, true);
    platform::ImageWriteSettings settings;
    settings.format = platform::SaveFormat::png;
    settings.dpiWidth = 240.0f;
    settings.dpiHeight = 180.0f;
    settings.exif = platform::readExifDictionary (elephants());
    const auto file = folder.getChildFile (name);
    juce::String error;
    platform::writeImageFile (platform::StraightArgbImage (picture->getPixels(), 120, 80), file, settings, error);
    return file;
}
} // namespace photofixtures
