#pragma once

#include "foundation/SxImageRgbaBytes.h"
#include "layers/OwnedImage.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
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

/** A 60 x 40 JPEG stored on its side (EXIF and XMP orientation 6) with what cameras and
    photographers put into a photo: camera, author and copyright tags, exposure, GPS position,
    XMP, IPTC, a thumbnail and a maker note; made by oiiotool and exiv2's own tool. Its left
    quarter is red, so the shown top is red. */
inline ::testing::AssertionResult writeTaggedPhoto (const juce::File& file)
{
    const auto thumbnail = file.getSiblingFile (file.getFileNameWithoutExtension() + "-thumb.jpg");
    if (auto made = runTool ({ "oiiotool", "--pattern", "constant:color=0.2,0.6,0.4", "60x40", "3",
                               "--fill:color=1,0,0", "15x40+0+0", "-o", file.getFullPathName() }); ! made)
        return made;
    if (auto made = runTool ({ "oiiotool", "--pattern", "constant:color=0,0,1", "16x12", "3", "-o", thumbnail.getFullPathName() }); ! made)
        return made;
    juce::StringArray arguments { "exiv2" };
    for (const char* command : { "set Exif.Image.Make Ascii MurovelCam", "set Exif.Image.Model Ascii M-1",
                                 "set Exif.Image.Artist Ascii Ana Lind", "set Exif.Image.Copyright Ascii (c) Ana Lind",
                                 "set Exif.Image.Orientation Short 6", "set Exif.Photo.ExposureTime Rational 1/250",
                                 "set Exif.Photo.PixelXDimension Long 60", "set Exif.Photo.PixelYDimension Long 40",
                                 "set Exif.Photo.MakerNote Undefined 1 2 3 4 5 6 7 8",
                                 "set Exif.GPSInfo.GPSLatitudeRef Ascii N", "set Exif.GPSInfo.GPSLatitude Rational 59/1 19/1 0/1",
                                 "set Iptc.Application2.Byline String Ana Lind", "set Iptc.Application2.Copyright String Ana Lind 2026",
                                 "set Xmp.dc.creator XmpSeq Ana Lind", "set Xmp.tiff.Orientation 6", "set Xmp.exif.PixelXDimension 60" })
        arguments.addArray ({ "-M", command });
    arguments.add (file.getFullPathName());
    if (auto tagged = runTool (arguments); ! tagged)
        return tagged;
    return runTool ({ "exiv2", "-it", file.getFullPathName() });
}

/** Every EXIF, IPTC and XMP key of a file with its plain value, as exiv2's own tool reads them. */
inline std::map<juce::String, juce::String> metadataByExiv2 (const juce::File& file)
{
    std::map<juce::String, juce::String> values;
    juce::String text;
    runTool ({ "exiv2", "-Pkv", file.getFullPathName() }, &text);
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.isNotEmpty())
            values[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false).trim();
    return values;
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
