#pragma once

#include "platform/DesktopApplications.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>

/** Icons of other applications (the Send To list), decoded by the program's own readers: raster
    files through the one image lookup (PNG, JPEG, GIF, JRA), SVG through the outside-XML parser.
    Formats the program has no hardened reader for (XPM and others) are not read.
*/
namespace applicationIcons
{
/** An icon file is a few kilobytes; anything larger is not read. SVG text is held to less,
    since drawing it is slower than decoding a picture of the same size.
*/
constexpr juce::int64 maxIconFileBytes = 8 * 1024 * 1024;
constexpr size_t maxSvgBytes = 1024 * 1024;

/** The drawing of an SVG document, or nullptr when it does not parse within the outside-XML
    limits, its root is not "svg" or it draws nothing. Path data is rewritten whole (see
    wholePathData). Embedded and linked pictures, "use" references and clip
    paths are left out: they would reach the framework's own decoders, files named by the
    document, or references that loop.
*/
std::unique_ptr<juce::Drawable> parseSvg (const void* data, size_t numBytes);

/** SVG path data as whole commands, each with all of its numbers, spaced; empty when a command
    lacks numbers or the text holds anything else. The framework's path reader steps past the
    end of its text on path data that ends inside a command ("M1 1H").
*/
juce::String wholePathData (const juce::String& data);

/** An icon file drawn or scaled to size × size; a null image when it cannot be read (logged
    once for the run) or is of a format the program does not read.
*/
juce::Image loadIconFile (const juce::File& file, int size);

/** The first of the application's icon files that reads, at size × size; a null image when
    none does.
*/
juce::Image loadApplicationIcon (const platform::DesktopApplication& application,
                                 const juce::Array<juce::File>& dataDirectories, int size);
} // namespace applicationIcons
