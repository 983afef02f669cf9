/*
 * Keeps a key/value store that also carries images and named child sets, and turns it into XML or
 * a binary stream and back. Image text arrives among the properties in restoreFromXml, moves into
 * holders that decode on demand, and becomes properties again only in the temporary copy createXml
 * makes. Each image list runs parallel to its path list, and the child sets to their names, so
 * both sides must grow, copy and clear together. Copies of a set share the holders, whose mutex
 * lets threads using different copies share one decode.
 */
#include "foundation/SxPropertySet.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/Utf8Text.h"

#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>

/** An image of a set: decoded, or still the compressed text it was stored as, decoded the first
    time it is asked for. A preset may carry pictures nobody looks at, and decoding is costly.
*/
template <typename Image>
class StoredSetImage
{
public:
    // Takes a reference of its own, so the caller still has to release the one it holds.
    explicit StoredSetImage (Image* decodedImage) : image (SxImageRef<Image>::sharing (decodedImage)) {}
    explicit StoredSetImage (const juce::String& compressedText) : storedText (compressedText) {}

    // The pointer is borrowed: once set, image is not replaced, so it stays good for as long as
    // this holder lives.
    Image* get()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (image == nullptr)
        {
            // The image reader takes its input from a property set, so the text goes into a
            // temporary one under "i_data", the key that belongs to prefix "i".
            SxPropertySet stored;
            stored.setStringValue ("i_data", storedText);
            image = Image::readFromPropertySet (stored, "i", false);
            // A failed decode leaves a default-made image instead of null, so callers get a
            // picture and the decode is not tried again.
            if (image == nullptr)
                image = makeImage<Image>();
            storedText = {};
        }
        return image.get();
    }

    /** Writes the image under a key prefix; one never decoded goes out as it came in. */
    void writeTo (SxPropertySet& set, const juce::String& keyPrefix)
    {
        // Without the lock, another thread's get could clear storedText between the test of image
        // and the read of the text.
        const std::lock_guard<std::mutex> lock (mutex);
        if (image != nullptr)
            image->writeToPropertySet (set, keyPrefix, false);
        else
            set.setStringValue (keyPrefix + "_data", storedText);
    }

private:
    // Guards both fields below. Null in image means that storedText still holds the picture.
    std::mutex mutex;
    SxImageRef<Image> image;
    juce::String storedText;
};

// false makes keys case-sensitive, so "Size" and "size" are two properties.
SxPropertySet::SxPropertySet()
    : juce::PropertySet (false)
{
}

SxPropertySet::SxPropertySet (const SxPropertySet& other)
    : juce::PropertySet (other)
{
    // The base constructor copies only the properties, so a list added to this class must also be
    // added to the two helpers below.
    copyImagesAndChildrenFrom (other);
}

SxPropertySet& SxPropertySet::operator= (const SxPropertySet& other)
{
    // Self-assignment would otherwise empty the lists before copying from them.
    if (this == &other)
        return *this;

    releaseImagesAndChildren();
    copyImagesAndChildrenFrom (other);
    // Runs last so that a propertyChanged override already finds the new images and child sets in
    // place.
    juce::PropertySet::operator= (other); // copies the properties and calls propertyChanged once
    return *this;
}

SxPropertySet::~SxPropertySet()
{
    releaseImagesAndChildren();
}

// Dropping a holder frees its image only when no other copy of the set shares it.
void SxPropertySet::releaseImagesAndChildren()
{
    images.clear();
    alphaImages.clear();
    imagePaths.clear();
    alphaImagePaths.clear();
    childSets.clear();
    childSetNames.clear();
}

// For images only the pointers are copied; child sets are copied by value, though their own images
// are shared in the same way.
void SxPropertySet::copyImagesAndChildrenFrom (const SxPropertySet& other)
{
    images = other.images;
    alphaImages = other.alphaImages;
    imagePaths = other.imagePaths;
    alphaImagePaths = other.alphaImagePaths;
    childSets = other.childSets;
    childSetNames = other.childSetNames;
}

//==============================================================================
void SxPropertySet::setIntValue (const juce::String& key, int value)
{
    if (key.isNotEmpty())
        setValue (key, value);
}

void SxPropertySet::setStringValue (const juce::String& key, const juce::String& value)
{
    if (key.isNotEmpty())
        setValue (key, value);
}

void SxPropertySet::setFloatValue (const juce::String& key, float value)
{
    // Widened because JUCE's variant has no float type, only double.
    if (key.isNotEmpty())
        setValue (key, (double) value);
}

void SxPropertySet::setBoolValue (const juce::String& key, bool value)
{
    if (key.isNotEmpty())
        setValue (key, value);
}

float SxPropertySet::getFloatValue (const juce::String& key, float defaultValue) const
{
    return (float) getDoubleValue (key, (double) defaultValue);
}

//==============================================================================
void SxPropertySet::addImage (SxImageRgbaBytes* image, const juce::String& path)
{
    // The path is the identity of an image: a second one under the same path, even an empty path,
    // is ignored and no reference is taken.
    if (image == nullptr || imagePaths.contains (path))
        return;
    images.push_back (std::make_shared<StoredSetImage<SxImageRgbaBytes>> (image));
    imagePaths.add (path);
}

void SxPropertySet::addAlphaImage (SxImageAlphaByte* image, const juce::String& path)
{
    if (image == nullptr || alphaImagePaths.contains (path))
        return;
    alphaImages.push_back (std::make_shared<StoredSetImage<SxImageAlphaByte>> (image));
    alphaImagePaths.add (path);
}

SxImageRgbaBytes* SxPropertySet::getImage (int index) const
{
    // May decode although the method is const, because the holder is reached through a pointer and
    // does its own locking.
    return juce::isPositiveAndBelow (index, (int) images.size()) ? images[(size_t) index]->get() : nullptr;
}

SxImageAlphaByte* SxPropertySet::getAlphaImage (int index) const
{
    return juce::isPositiveAndBelow (index, (int) alphaImages.size()) ? alphaImages[(size_t) index]->get() : nullptr;
}

void SxPropertySet::addChildSet (const SxPropertySet& set, const juce::String& name)
{
    if (childSetNames.contains (name))
        return;
    // Later property changes in the caller's set do not reach this copy.
    childSets.push_back (set);
    childSetNames.add (name);
}

SxPropertySet SxPropertySet::getChildSet (const juce::String& name) const
{
    const int index = childSetNames.indexOf (name);
    return index >= 0 ? childSets[(size_t) index] : SxPropertySet();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> SxPropertySet::createXml() const
{
    // The image entries go into a copy, which keeps this set's own properties free of them.
    SxPropertySet copy (*this);

    if (! images.empty())
    {
        copy.setIntValue ("propertyImageCount", (int) images.size());
        for (size_t i = 0; i < images.size(); ++i)
        {
            // These keys must match the ones restoreFromXml hands to restoreImages: undecoded
            // image 0 goes out as "propertyImage0_data" with its path in "propertyPath0".
            images[i]->writeTo (copy, "propertyImage" + juce::String ((int) i));
            copy.setStringValue ("propertyPath" + juce::String ((int) i), imagePaths[(int) i]);
        }
    }

    if (! alphaImages.empty())
    {
        copy.setIntValue ("propertyAlphaImageCount", (int) alphaImages.size());
        for (size_t i = 0; i < alphaImages.size(); ++i)
        {
            alphaImages[i]->writeTo (copy, "propertyAlphaImage" + juce::String ((int) i));
            copy.setStringValue ("propertyAlphaPath" + juce::String ((int) i), alphaImagePaths[(int) i]);
        }
    }

    const juce::ScopedLock lock (getLock());
    auto root = std::make_unique<juce::XmlElement> ("plist");
    auto* dict = root->createNewChildElement ("dict");
    const auto& properties = copy.getAllProperties();
    for (int i = 0; i < properties.size(); ++i)
    {
        // Key and value are siblings, and restoreFromXml pairs them by position alone, so the
        // order matters.
        dict->createNewChildElement ("key")->addTextElement (properties.getAllKeys()[i]);
        dict->createNewChildElement ("string")->addTextElement (properties.getAllValues()[i]);
    }
    return root;
}

// Moves image entries from the properties into the lists: for prefix "propertyImage" and i = 2 it
// reads "propertyImage2_data" and "propertyPath2", then removes both.
template <typename Image>
void SxPropertySet::restoreImages (const char* countKey, const char* dataPrefix, const char* pathPrefix)
{
    // Each image needs a key of its own, so a count above the number of keys is corrupt.
    int count = getIntValue (countKey, 0);
    // With 3 properties, a count of 1000 becomes 0 and no image is restored; a negative count
    // simply never enters the loop.
    if (count > getAllProperties().size())
        count = 0;

    for (int i = 0; i < count; ++i)
    {
        const juce::String prefix = dataPrefix + juce::String (i);
        const juce::String pathKey = pathPrefix + juce::String (i);
        const auto storedText = getValue (prefix + "_data");
        const auto path = getValue (pathKey);
        // An entry without text adds neither image nor path, which keeps the lists aligned. If
        // entry 1 of 3 is empty, entry 2 becomes index 1.
        if (storedText.isNotEmpty())
        {
            // The two lists hold different types, so only the branch that fits Image may be
            // compiled.
            if constexpr (std::is_same_v<Image, SxImageRgbaBytes>)
            {
                if (! imagePaths.contains (path))
                {
                    images.push_back (std::make_shared<StoredSetImage<Image>> (storedText));
                    imagePaths.add (path);
                }
            }
            else if (! alphaImagePaths.contains (path))
            {
                alphaImages.push_back (std::make_shared<StoredSetImage<Image>> (storedText));
                alphaImagePaths.add (path);
            }
        }
        // Skipped entries are removed too, so that image text does not linger among the ordinary
        // properties.
        removeValue (prefix + "_data");
        removeValue (pathKey);
    }
}

void SxPropertySet::restoreFromXml (const juce::XmlElement& root)
{
    // JUCE's lock is re-entrant, so the base methods called below can take it again.
    const juce::ScopedLock lock (getLock());
    clear();

    // Tag names are not checked: the first child counts as the dictionary, and its elements are
    // taken in twos.
    if (auto* dict = root.getFirstChildElement())
    {
        auto& properties = getAllProperties();
        for (auto* keyElement = dict->getFirstChildElement(); keyElement != nullptr;)
        {
            auto* valueElement = keyElement->getNextElement();
            // Stored directly in the array, without a notification for each pair; a repeated key
            // keeps the last value.
            properties.set (keyElement->getAllSubText(),
                            valueElement != nullptr ? valueElement->getAllSubText() : juce::String());
            // A last key without a partner gets an empty value and ends the loop.
            keyElement = valueElement != nullptr ? valueElement->getNextElement() : nullptr;
        }
    }

    // Needs the complete properties, since the count may stand anywhere among them.
    restoreImages<SxImageRgbaBytes> ("propertyImageCount", "propertyImage", "propertyPath");
    restoreImages<SxImageAlphaByte> ("propertyAlphaImageCount", "propertyAlphaImage", "propertyAlphaPath");

    // The pairs bypassed setValue, so the change has to be reported here.
    if (getAllProperties().size() > 0)
        propertyChanged();
}

//==============================================================================
void SxPropertySet::writeToStream (juce::OutputStream& stream) const
{
    // The framework's writeString counts characters as it understands them and can leave out
    // the terminator of text that is not valid UTF-8; every string here ends where its bytes do.
    const auto writeTerminated = [&stream] (const juce::String& text) {
        const char* bytes = text.toRawUTF8();
        // The extra byte is the terminator: "ab" is written as three bytes.
        stream.write (bytes, std::strlen (bytes) + 1);
    };

    const auto& properties = getAllProperties();
    stream.writeInt (properties.size());
    for (int i = 0; i < properties.size(); ++i)
    {
        writeTerminated (properties.getAllKeys()[i]);
        writeTerminated (properties.getAllValues()[i]);
    }
}

void SxPropertySet::readFromStream (juce::InputStream& source)
{
    // false leaves ownership of source with the caller.
    juce::BufferedInputStream stream (&source, streamBufferSize, false);

    // The count is only an upper bound: every pair needs bytes that must really be there.
    const int count = stream.readInt();
    auto& properties = getAllProperties();
    for (int i = 0; i < count; ++i)
    {
        // Reads past the end yield zeros, so without this check a huge false count would be looped
        // through in full.
        if (stream.isExhausted())
            break;
        bool keyValid = false, valueValid = false;
        const auto key = readString (stream, 64, &keyValid);
        // Read even when the key was invalid, so that skipping a pair leaves the stream at the
        // start of the next.
        const auto value = readString (stream, streamBufferSize, &valueValid);
        if (keyValid && valueValid && key.isNotEmpty())
            properties.set (key, value);
    }
}

juce::String SxPropertySet::readString (juce::InputStream& stream, int growthStep, bool* valid)
{
    jassert (growthStep > 0);

    // std::string grows geometrically, so long values (nested sets, image data) cost no
    // repeated copying; reading stops exactly after the zero byte.
    std::string bytes;
    // Only a starting capacity: a step of 64 is used as it is, while streamBufferSize is cut to
    // 4096.
    bytes.reserve ((size_t) juce::jlimit (1, 4096, growthStep));
    for (;;)
    {
        const char c = stream.readByte(); // 0 at the end of the stream
        if (c == 0)
            break;
        bytes.push_back (c);
    }
    juce::String text;
    const bool isText = utf8Text::toString (bytes.data(), bytes.size(), text);
    if (valid != nullptr)
        *valid = isText;
    return text;
}

juce::String SxPropertySet::getFileNameWithoutExtension (const juce::String& path)
{
    const int slash = path.lastIndexOfChar ('/');
    const int dot = path.lastIndexOfChar ('.');
    // The dot must follow at least one character of the name. "b.png" has slash -1 and dot 1,
    // giving "b"; in "a.b/c" the dot lies before the slash, so "c" is returned whole.
    if (dot > slash + 1)
        return path.substring (slash + 1, dot);
    return path.substring (slash + 1);
}
