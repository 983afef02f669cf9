/*
 * Finds a decoder by asking each format in turn whether it understands the stream, then lets the
 * first match decode it. The file and memory overloads only wrap their source in a stream and end
 * in the same stream overload, so one lookup order holds for all of them. Beside this stand a size
 * test, an "incomplete" mark kept in the image's own properties, and a log of pictures that failed
 * to decode.
 */
#include "foundation/ImageFormats.h"

#include "foundation/GIFFileFormat.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/PNGFileFormat.h"
#include "foundation/RAWJuceImageFormat.h"

#include <array>
#include <mutex>
#include <set>

namespace imageFormats
{
namespace
{
// Order matters: a JRA test is only made once the framework's formats have said no.
struct DefaultFormats
{
    PNGFileFormat png;
    JPEGFileFormat jpeg;
    GIFFileFormat gif;
    RAWJuceImageFormat raw;

    std::array<juce::ImageFileFormat*, 4> inOrder() { return { &png, &jpeg, &gif, &raw }; }
};

DefaultFormats& defaultFormats()
{
    // A function-local static is created once even when several threads decode at first use.
    static DefaultFormats formats;
    return formats;
}
} // namespace

juce::ImageFileFormat* findImageFormatForStream (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    for (auto* format : defaultFormats().inOrder())
    {
        const bool understood = format->canUnderstand (stream);
        // Rewound after a match too: the test may have consumed header bytes, and decodeImage has
        // to start where the test started.
        stream.setPosition (start);
        if (understood)
            return format;
    }
    return nullptr;
}

juce::Image loadFrom (juce::InputStream& stream)
{
    if (auto* format = findImageFormatForStream (stream))
        return format->decodeImage (stream);
    return {};
}

juce::Image loadFrom (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    juce::BufferedInputStream buffered (in, 8192);
    return loadFrom (buffered);
}

juce::Image loadFrom (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes <= 4)
        return {};
    // With false the stream reads the caller's memory in place, so the data must stay valid until
    // the decode returns.
    juce::MemoryInputStream in (data, numBytes, false);
    return loadFrom (in);
}

juce::Image loadPictureFile (const juce::File& file)
{
    auto image = loadFrom (file);
    if (! image.isValid() && file.existsAsFile())
        logUndecodableOnce (file);
    return image;
}

void logUndecodableOnce (const juce::File& file)
{
    // Icons are read on a worker thread while the message thread lists thumbnails.
    static std::mutex lock;
    static std::set<juce::String> logged;
    const auto path = file.getFullPathName();
    {
        // The lock guards only the set and is released before the log is written; insert reports
        // false for a path that is already there.
        const std::lock_guard<std::mutex> guard (lock);
        if (! logged.insert (path).second)
            return;
    }
    juce::Logger::writeToLog ("Could not read the picture \"" + path + "\".");
}

bool isDecodableSize (int64_t width, int64_t height) noexcept
{
    // Dividing instead of multiplying the sides avoids overflow, and testing width > 0 first rules
    // out a division by zero. A width of 20000 allows heights up to 250000000 / 20000 = 12500.
    return width > 0 && height > 0 && width <= maxPixels && height <= maxPixels / width;
}

void markIncomplete (juce::Image& image)
{
    // A null image has no property set, so there is nothing to mark.
    if (auto* properties = image.getProperties())
        properties->set ("incomplete", true);
}

bool isIncomplete (const juce::Image& image)
{
    return (bool) getImageProperty (image, "incomplete", false);
}

juce::var getImageProperty (const juce::Image& image, const juce::Identifier& key, const juce::var& defaultValue)
{
    if (const auto* properties = image.getProperties())
        if (const auto* value = properties->getVarPointer (key))
            return *value;
    return defaultValue;
}
} // namespace imageFormats
