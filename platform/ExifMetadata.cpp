#include "platform/ExifMetadata.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace platform
{
namespace
{
constexpr uint16_t makerNoteTag = 0x927c;
constexpr uint16_t interoperabilityPointerTag = 0xa005;
constexpr uint16_t orientationTag = 0x0112;

/** exiv2 keeps process-wide state (its XMP parser, its log level); one call at a time. Its
    warnings about metadata it skips would only clutter the console. */
std::mutex& exivLock()
{
    static std::mutex lock;
    static const bool muted = []
    {
        Exiv2::LogMsg::setLevel (Exiv2::LogMsg::mute);
        return true;
    }();
    juce::ignoreUnused (muted);
    return lock;
}

bool isKnownTag (const char* group, uint16_t tag)
{
    for (const auto* info = Exiv2::ExifTags::tagList (group); info != nullptr && info->tag_ != 0xffff; ++info)
        if (info->tag_ == tag)
            return true;
    return false;
}

/** The key under which a tag of the source is kept, or an empty key when it is not part of
    the dictionary. Some writers (OpenImageIO among them) put EXIF-only tags such as LensModel
    into the first image directory instead of the EXIF sub-directory; a tag there that only the
    EXIF sub-directory defines is kept under its proper key so that it is saved where readers
    look for it. */
std::string dictionaryKey (const Exiv2::Exifdatum& datum)
{
    const auto tag = datum.tag();
    if (tag == makerNoteTag || tag == interoperabilityPointerTag || tag == orientationTag)
        return {};
    if (datum.groupName() == "Photo")
        return datum.key();
    if (datum.groupName() == "Image" && ! isKnownTag ("Image", tag) && isKnownTag ("Photo", tag))
        return Exiv2::ExifKey (tag, "Photo").key();
    return {};
}

ExifEntry makeEntry (const Exiv2::Exifdatum& datum, std::string key)
{
    ExifEntry entry;
    entry.key = std::move (key);
    entry.typeId = (uint16_t) datum.typeId();
    entry.count = (uint32_t) std::max (0L, datum.count());
    entry.data.resize ((size_t) datum.size());
    if (! entry.data.empty())
        datum.copy (entry.data.data(), Exiv2::littleEndian);
    return entry;
}
} // namespace

ExifDictionary readExifDictionary (const juce::File& file)
{
    ExifDictionary dictionary;
    std::lock_guard<std::mutex> hold (exivLock());
    try
    {
        auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
        if (image.get() == nullptr)
            return dictionary;
        image->readMetadata();

        std::vector<ExifEntry> misplaced;
        for (const auto& datum : image->exifData())
        {
            auto key = dictionaryKey (datum);
            const long size = datum.size();
            if (key.empty() || size < 0 || size > (1 << 20))
                continue;
            const bool inPlace = datum.groupName() == "Photo";
            (inPlace ? dictionary.entries : misplaced).push_back (makeEntry (datum, std::move (key)));
        }
        // A tag found in both places keeps the value of the EXIF sub-directory.
        for (auto& entry : misplaced)
            if (dictionary.find (entry.key) == nullptr)
                dictionary.entries.push_back (std::move (entry));
    }
    catch (...)
    {
        // exiv2 reports damaged metadata by throwing: a photo without readable EXIF.
        dictionary.entries.clear();
    }
    return dictionary;
}

void readExifResolution (const juce::File& file, float& dpiWidth, float& dpiHeight)
{
    dpiWidth = dpiHeight = 0.0f;
    std::lock_guard<std::mutex> hold (exivLock());
    try
    {
        auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
        if (image.get() == nullptr)
            return;
        image->readMetadata();
        const auto& data = image->exifData();

        auto unit = data.findKey (Exiv2::ExifKey ("Exif.Image.ResolutionUnit"));
        const long unitValue = unit != data.end() && unit->count() > 0 ? unit->toLong() : 2;
        const float toInch = unitValue == 2 ? 1.0f : unitValue == 3 ? 2.54f : 0.0f;

        auto read = [&] (const char* name)
        {
            auto found = data.findKey (Exiv2::ExifKey (name));
            if (found == data.end() || found->count() < 1)
                return 0.0f;
            const float value = found->toFloat() * toInch;
            return std::isfinite (value) && value > 0.0f ? value : 0.0f;
        };
        dpiWidth = read ("Exif.Image.XResolution");
        dpiHeight = read ("Exif.Image.YResolution");
    }
    catch (...)
    {
        dpiWidth = dpiHeight = 0.0f;
    }
}

bool writeExifDictionary (const juce::File& file, const ExifDictionary& exif, int width, int height,
                          float dpiWidth, float dpiHeight)
{
    std::lock_guard<std::mutex> hold (exivLock());
    try
    {
        auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
        if (image.get() == nullptr)
            return false;
        image->readMetadata();
        auto& data = image->exifData();

        for (const auto& entry : exif.entries)
        {
            Exiv2::ExifKey key (entry.key);
            if (key.groupName() != "Photo" || key.tag() == makerNoteTag || key.tag() == interoperabilityPointerTag)
                continue;

            auto value = Exiv2::Value::create ((Exiv2::TypeId) entry.typeId);
            if (value.get() == nullptr
                || value->read (entry.data.data(), (long) entry.data.size(), Exiv2::littleEndian) != 0)
                continue;

            auto existing = data.findKey (key);
            if (existing != data.end())
                data.erase (existing);
            data.add (key, value.get());
        }

        if (data.findKey (Exiv2::ExifKey ("Exif.Photo.PixelXDimension")) != data.end())
            data["Exif.Photo.PixelXDimension"] = (uint32_t) width;
        if (data.findKey (Exiv2::ExifKey ("Exif.Photo.PixelYDimension")) != data.end())
            data["Exif.Photo.PixelYDimension"] = (uint32_t) height;

        // Resolution as a rational with a denominator of 100: 72 dpi is 7200/100.
        auto rational = [] (float dpi) { return Exiv2::URational ((uint32_t) std::lround (dpi * 100.0f), 100); };
        data["Exif.Image.XResolution"] = rational (dpiWidth);
        data["Exif.Image.YResolution"] = rational (dpiHeight);
        data["Exif.Image.ResolutionUnit"] = (uint16_t) 2;

        auto orientation = data.findKey (Exiv2::ExifKey ("Exif.Image.Orientation"));
        if (orientation != data.end())
            data.erase (orientation);

        image->writeMetadata();
        return true;
    }
    catch (...)
    {
        return false;
    }
}
} // namespace platform
