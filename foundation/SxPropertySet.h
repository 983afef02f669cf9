#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;
template <typename Image> class StoredSetImage;

/** The program's key/value store: JUCE's PropertySet with case-sensitive keys, plus colour and
    single-channel images that travel with the set, named child sets that live only in memory,
    and the program's own XML and binary forms.

    Images enter a set only through restoreFromXml (or by copying a set that holds some); child
    sets only through addChildSet. Neither form writes child sets. Images read from XML stay in
    their stored form until first asked for; copies of a set share each image, decoded once.
*/
class SxPropertySet : public juce::PropertySet
{
public:
    SxPropertySet();
    SxPropertySet (const SxPropertySet& other);
    SxPropertySet& operator= (const SxPropertySet& other);
    ~SxPropertySet() override;

    // Typed setters: an empty key is ignored; values are kept as the variant writes them.
    void setIntValue (const juce::String& key, int value);
    void setStringValue (const juce::String& key, const juce::String& value);
    void setFloatValue (const juce::String& key, float value);
    void setBoolValue (const juce::String& key, bool value);

    float getFloatValue (const juce::String& key, float defaultValue) const;

    using juce::PropertySet::getAllProperties;
    /** The properties in their order, for readers that must not change them. */
    const juce::StringPairArray& getAllProperties() const noexcept
    {
        return const_cast<SxPropertySet*> (this)->juce::PropertySet::getAllProperties();
    }

    // Images and child sets ------------------------------------------------------------
    /** Takes a reference and appends, unless the path is already in the list. */
    void addImage (SxImageRgbaBytes* image, const juce::String& path);
    void addAlphaImage (SxImageAlphaByte* image, const juce::String& path);

    int getNumImages() const noexcept { return (int) images.size(); }
    /** The image (decoded now if it was still in its stored form), or nullptr for an index out
        of range. The set keeps the reference; an image the stored form could not describe is
        empty (0 x 0).
    */
    SxImageRgbaBytes* getImage (int index) const;
    juce::String getImagePath (int index) const { return imagePaths[index]; }
    int getNumAlphaImages() const noexcept { return (int) alphaImages.size(); }
    SxImageAlphaByte* getAlphaImage (int index) const;
    juce::String getAlphaImagePath (int index) const { return alphaImagePaths[index]; }

    /** Appends a copy, unless a child set of that name exists (the first one stays). */
    void addChildSet (const SxPropertySet& set, const juce::String& name);

    /** A copy of the first child set of that name, or an empty set. */
    SxPropertySet getChildSet (const juce::String& name) const;
    int getNumChildSets() const noexcept { return (int) childSets.size(); }

    // Forms -----------------------------------------------------------------------------
    /** The XML form: "plist" holding one "dict" of alternating "key" and "string" elements,
        with the images written compressed under "propertyImage<i>"/"propertyAlphaImage<i>".
    */
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** Replaces the properties from an XML tree and rebuilds the images it carries. Images and
        child sets already in the set are kept.
    */
    void restoreFromXml (const juce::XmlElement& root);

    /** The binary form: a signed 32-bit little-endian count, then zero-terminated UTF-8 key and
        value per property. Images and child sets are not written. Every string ends with its
        terminator, whatever bytes it holds, so no pair can run into the next.
    */
    void writeToStream (juce::OutputStream& stream) const;

    /** Merges a binary form into the set: keys the stream does not name stay. A stream that
        ends early yields the pairs read so far; a pair whose key or value is not valid UTF-8 is
        skipped. The source may be read past the set's end.
    */
    void readFromStream (juce::InputStream& stream);

    /** The bytes up to the next zero byte (or the end of the stream) as UTF-8 text. Bytes that
        are not valid UTF-8 give an empty string and `valid` false.
    */
    static juce::String readString (juce::InputStream& stream, int growthStep, bool* valid = nullptr);

    /** The bare file name of a path: "a/b.png" gives "b", "a/.png" gives ".png". */
    static juce::String getFileNameWithoutExtension (const juce::String& path);

    /** The read-ahead buffer and the value scratch step of the binary reader. */
    static constexpr int streamBufferSize = 231072;

private:
    void releaseImagesAndChildren();
    void copyImagesAndChildrenFrom (const SxPropertySet& other);
    template <typename Image>
    void restoreImages (const char* countKey, const char* dataPrefix, const char* pathPrefix);

    // Shared between copies; each holds one reference once decoded.
    std::vector<std::shared_ptr<StoredSetImage<SxImageRgbaBytes>>> images;
    juce::StringArray imagePaths;
    std::vector<std::shared_ptr<StoredSetImage<SxImageAlphaByte>>> alphaImages;
    juce::StringArray alphaImagePaths;
    std::vector<SxPropertySet> childSets;
    juce::StringArray childSetNames;
};
