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

/** No tag, packet or record set of a photo is larger; anything claiming more is damage. */
constexpr long maxMetadataBytes = 1 << 20;
constexpr size_t maxPacketBytes = 16u << 20;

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

/** The tags of the first image directory that describe the photo rather than its stored
    pixels: they stay true whatever size, layout or format the picture is saved in. */
bool isDescriptiveImageTag (uint16_t tag)
{
    static const uint16_t tags[] = {
        0x010d, // DocumentName
        0x010e, // ImageDescription
        0x010f, // Make
        0x0110, // Model
        0x0131, // Software
        0x0132, // DateTime
        0x013b, // Artist
        0x013c, // HostComputer
        0x4746, // Rating
        0x4749, // RatingPercent
        0x8298, // Copyright
        0x9c9b, 0x9c9c, 0x9c9d, 0x9c9e, 0x9c9f, // the Windows title, comment, author, keywords, subject
    };
    return std::find (std::begin (tags), std::end (tags), tag) != std::end (tags);
}

bool isKeptTag (const std::string& group, uint16_t tag)
{
    if (group == "Photo")
        return tag != makerNoteTag && tag != interoperabilityPointerTag;
    if (group == "Image")
        return isDescriptiveImageTag (tag);
    return group == "GPSInfo";
}

/** The key under which a tag of the source is kept, or an empty key when it is not part of
    the dictionary. Some writers (OpenImageIO among them) put EXIF-only tags such as LensModel
    into the first image directory instead of the EXIF sub-directory; a tag there that only the
    EXIF sub-directory defines is kept under its proper key so that it is saved where readers
    look for it. */
std::string dictionaryKey (const Exiv2::Exifdatum& datum)
{
    const auto tag = datum.tag();
    const auto group = datum.groupName();
    if (group == "Image" && ! isKnownTag ("Image", tag) && isKnownTag ("Photo", tag))
        return isKeptTag ("Photo", tag) ? Exiv2::ExifKey (tag, "Photo").key() : std::string();
    return isKeptTag (group, tag) ? datum.key() : std::string();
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

ExifDictionary readDictionary (Exiv2::Image& image)
{
    ExifDictionary dictionary;
    std::vector<ExifEntry> misplaced;
    for (const auto& datum : image.exifData())
    {
        auto key = dictionaryKey (datum);
        const long size = datum.size();
        if (key.empty() || size < 0 || size > maxMetadataBytes)
            continue;
        const bool inPlace = key == datum.key();
        (inPlace ? dictionary.entries : misplaced).push_back (makeEntry (datum, std::move (key)));
    }
    // A tag found in both places keeps the value of the EXIF sub-directory.
    for (auto& entry : misplaced)
        if (dictionary.find (entry.key) == nullptr)
            dictionary.entries.push_back (std::move (entry));

    if (image.xmpPacket().size() <= maxPacketBytes)
        dictionary.xmpPacket = image.xmpPacket();
    if (! image.iptcData().empty())
    {
        const auto records = Exiv2::IptcParser::encode (image.iptcData());
        if (records.size_ > 0 && records.size_ <= maxMetadataBytes)
            dictionary.iptc.assign (records.pData_, records.pData_ + records.size_);
    }
    return dictionary;
}

void readResolution (const Exiv2::ExifData& data, float& dpiWidth, float& dpiHeight)
{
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

int readOrientation (const Exiv2::ExifData& data)
{
    auto found = data.findKey (Exiv2::ExifKey ("Exif.Image.Orientation"));
    if (found == data.end() || found->count() < 1)
        return 1;
    const long value = found->toLong();
    return value >= 1 && value <= 8 ? (int) value : 1;
}

/** Resolution as a rational with a denominator of 100: 72 dpi is 7200/100. */
Exiv2::URational resolutionRational (float dpi)
{
    return Exiv2::URational ((uint32_t) std::lround (juce::jlimit (0.0f, 1.0e7f, dpi) * 100.0f), 100);
}

void addExifEntries (Exiv2::ExifData& data, const ExifDictionary& exif)
{
    for (const auto& entry : exif.entries)
    {
        Exiv2::ExifKey key (entry.key);
        if (! isKeptTag (key.groupName(), key.tag()))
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
}

/** The source's XMP packet with what it says about the stored pixels made true for the new
    picture and its thumbnails left out; false when the packet does not parse. */
bool decodeXmpForPicture (const std::string& packet, Exiv2::XmpData& xmp, int width, int height,
                          float dpiWidth, float dpiHeight)
{
    if (Exiv2::XmpParser::decode (xmp, packet) != 0)
        return false;

    for (auto i = xmp.begin(); i != xmp.end();)
        i = i->key().rfind ("Xmp.xmp.Thumbnails", 0) == 0 ? xmp.erase (i) : i + 1;

    const auto setIfPresent = [&xmp] (const char* name, const std::string& value)
    {
        if (xmp.findKey (Exiv2::XmpKey (name)) != xmp.end())
            xmp[name] = value;
    };
    const auto rational = [] (float dpi)
    {
        const auto r = resolutionRational (dpi);
        return std::to_string (r.first) + "/" + std::to_string (r.second);
    };
    setIfPresent ("Xmp.tiff.Orientation", "1");
    setIfPresent ("Xmp.tiff.ImageWidth", std::to_string (width));
    setIfPresent ("Xmp.tiff.ImageLength", std::to_string (height));
    setIfPresent ("Xmp.exif.PixelXDimension", std::to_string (width));
    setIfPresent ("Xmp.exif.PixelYDimension", std::to_string (height));
    setIfPresent ("Xmp.tiff.XResolution", rational (dpiWidth));
    setIfPresent ("Xmp.tiff.YResolution", rational (dpiHeight));
    setIfPresent ("Xmp.tiff.ResolutionUnit", "2");
    return true;
}

/** Writes the metadata into the file through exiv2, the XMP packet and IPTC records only when
    asked; false when exiv2 failed. The caller holds the exiv2 lock. */
bool writeMetadata (const juce::File& file, const ExifDictionary& exif, bool withPackets, int width, int height,
                    float dpiWidth, float dpiHeight)
{
    try
    {
        auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
        if (image.get() == nullptr)
            return false;
        image->readMetadata();
        auto& data = image->exifData();
        addExifEntries (data, exif);

        if (data.findKey (Exiv2::ExifKey ("Exif.Photo.PixelXDimension")) != data.end())
            data["Exif.Photo.PixelXDimension"] = (uint32_t) width;
        if (data.findKey (Exiv2::ExifKey ("Exif.Photo.PixelYDimension")) != data.end())
            data["Exif.Photo.PixelYDimension"] = (uint32_t) height;
        data["Exif.Image.XResolution"] = resolutionRational (dpiWidth);
        data["Exif.Image.YResolution"] = resolutionRational (dpiHeight);
        data["Exif.Image.ResolutionUnit"] = (uint16_t) 2;
        data["Exif.Image.Orientation"] = (uint16_t) 1;

        // A packet or record set that does not parse is left out rather than failing the save.
        Exiv2::XmpData xmp;
        if (withPackets && ! exif.xmpPacket.empty()
            && decodeXmpForPicture (exif.xmpPacket, xmp, width, height, dpiWidth, dpiHeight))
            image->setXmpData (xmp);
        Exiv2::IptcData iptc;
        if (withPackets && ! exif.iptc.empty()
            && Exiv2::IptcParser::decode (iptc, exif.iptc.data(), (uint32_t) exif.iptc.size()) == 0)
            image->setIptcData (iptc);

        image->writeMetadata();
        return true;
    }
    catch (...)
    {
        return false;
    }
}
} // namespace

PhotoMetadata readPhotoMetadata (const juce::File& file)
{
    PhotoMetadata metadata;
    std::lock_guard<std::mutex> hold (exivLock());
    try
    {
        auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
        if (image.get() == nullptr)
            return metadata;
        image->readMetadata();
        metadata.dictionary = readDictionary (*image);
        metadata.orientation = readOrientation (image->exifData());
        readResolution (image->exifData(), metadata.dpiWidth, metadata.dpiHeight);
    }
    catch (...)
    {
        // exiv2 reports damaged metadata by throwing: a photo without readable metadata.
        metadata = PhotoMetadata();
    }
    return metadata;
}

ExifDictionary readExifDictionary (const juce::File& file)
{
    return readPhotoMetadata (file).dictionary;
}

bool writeExifDictionary (const juce::File& file, const ExifDictionary& exif, int width, int height,
                          float dpiWidth, float dpiHeight)
{
    std::lock_guard<std::mutex> hold (exivLock());
    // Packets the format cannot hold (JPEG ends an XMP or IPTC segment at 64 KB) are left out
    // rather than failing the save; the EXIF tags are written then without them.
    return writeMetadata (file, exif, true, width, height, dpiWidth, dpiHeight)
           || writeMetadata (file, exif, false, width, height, dpiWidth, dpiHeight);
}
} // namespace platform
