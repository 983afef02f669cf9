#include "files/ApplicationIcons.h"

#include "foundation/ImageFormats.h"
#include "foundation/OutsideXml.h"

namespace applicationIcons
{
namespace
{
/** Elements the framework's SVG reader must never see: "image" decodes embedded data with the
    framework's own decoders or opens any file its link names; "use" and "clipPath" are
    followed by id, and a document can make them refer to themselves without end.
*/
bool isLeftOut (const juce::XmlElement& element)
{
    const auto tag = element.getTagNameWithoutNamespace();
    return tag.equalsIgnoreCase ("image") || tag.equalsIgnoreCase ("use") || tag.equalsIgnoreCase ("clipPath");
}

void removeLeftOutElements (juce::XmlElement& parent)
{
    // The tree is at most outsideXml::maxDepth deep, so recursion is bounded.
    for (auto* child = parent.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (isLeftOut (*child))
            parent.removeChildElement (child, true);
        else
            removeLeftOutElements (*child);
        child = next;
    }
}

juce::Image drawSvgFile (const juce::File& file, int size)
{
    juce::MemoryBlock bytes;
    if (file.getSize() > (juce::int64) maxSvgBytes || ! file.loadFileAsData (bytes))
        return {};
    const auto drawable = parseSvg (bytes.getData(), bytes.getSize());
    if (drawable == nullptr)
        return {};
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    drawable->drawWithin (g, { 0.0f, 0.0f, (float) size, (float) size }, juce::RectanglePlacement::centred, 1.0f);
    return image;
}
} // namespace

std::unique_ptr<juce::Drawable> parseSvg (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes > maxSvgBytes)
        return {};
    auto root = outsideXml::parse (data, numBytes);
    if (root == nullptr || ! root->hasTagNameIgnoringNamespace ("svg"))
        return {};
    removeLeftOutElements (*root);
    auto drawable = juce::Drawable::createFromSVG (*root);
    if (drawable == nullptr || drawable->getDrawableBounds().isEmpty())
        return {};
    return drawable;
}

juce::Image loadIconFile (const juce::File& file, int size)
{
    if (size <= 0 || ! file.existsAsFile() || file.getSize() > maxIconFileBytes || file.hasFileExtension ("xpm"))
        return {};

    if (file.hasFileExtension ("svg"))
    {
        auto image = drawSvgFile (file, size);
        if (! image.isValid())
            imageFormats::logUndecodableOnce (file);
        return image;
    }

    auto image = imageFormats::loadPictureFile (file);
    if (image.isValid() && (image.getWidth() != size || image.getHeight() != size))
        image = image.rescaled (size, size, juce::Graphics::highResamplingQuality);
    return image;
}

juce::Image loadApplicationIcon (const platform::DesktopApplication& application,
                                 const juce::Array<juce::File>& dataDirectories, int size)
{
    for (const auto& file : platform::findApplicationIconFiles (application, dataDirectories))
        if (auto image = loadIconFile (file, size); image.isValid())
            return image;
    return {};
}
} // namespace applicationIcons
