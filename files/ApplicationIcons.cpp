/*
 * Turns icon files on disk into square images, with SVG text read as an XML tree and raster files
 * left to the shared picture lookup. loadApplicationIcon tries its candidates in order through
 * loadIconFile, which branches on the file extension. An SVG file goes through drawSvgFile to
 * parseSvg, where prepareForDrawing must clean the tree before the framework turns it into a
 * drawing. Failure travels back as a null drawable or a null image.
 */
#include "files/ApplicationIcons.h"

#include "foundation/ImageFormats.h"
#include "platform/OutsideXml.h"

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
    // The namespace prefix and the letter case are ignored, so "svg:image" and "IMAGE" are caught
    // as well.
    const auto tag = element.getTagNameWithoutNamespace();
    return tag.equalsIgnoreCase ("image") || tag.equalsIgnoreCase ("use") || tag.equalsIgnoreCase ("clipPath");
}

bool startsNumber (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isDigit (c) || c == '-' || c == '+' || c == '.';
}

/** One number of path data (sign, digits, fraction, exponent), or empty when none starts here. */
juce::String readNumber (juce::String::CharPointerType& p)
{
    // p is the caller's own position and moves past what was read. A second point or a sign ends
    // the number, so "1.5.5-2" gives "1.5", ".5" and "-2" in three calls.
    const auto start = p;
    if (*p == '-' || *p == '+')
        ++p;
    int digits = 0;
    while (juce::CharacterFunctions::isDigit (*p))
        ++p, ++digits;
    if (*p == '.')
        for (++p; juce::CharacterFunctions::isDigit (*p); ++p)
            ++digits;
    if (digits > 0 && (*p == 'e' || *p == 'E'))
    {
        // Looks ahead before moving p: in "2e" p stays on the "e", which wholePathData then
        // refuses as neither a command nor the start of a number.
        auto exponent = p + 1;
        if (*exponent == '-' || *exponent == '+')
            ++exponent;
        if (juce::CharacterFunctions::isDigit (*exponent))
            for (p = exponent; juce::CharacterFunctions::isDigit (*p);)
                ++p;
    }
    return digits > 0 ? juce::String (start, p) : juce::String();
}

// Removes the left-out elements with their whole subtrees and rewrites the data of the remaining
// "path" elements in place. Data that wholePathData refuses becomes an empty "d", so that path
// draws nothing while the rest of the icon stays.
void prepareForDrawing (juce::XmlElement& parent)
{
    // The tree is at most outsideXml::maxDepth deep, so recursion is bounded.
    for (auto* child = parent.getFirstChildElement(); child != nullptr;)
    {
        // Fetched before the removal below, which deletes the child and with it the link to the
        // next one.
        auto* next = child->getNextElement();
        if (isLeftOut (*child))
        {
            parent.removeChildElement (child, true);
        }
        else
        {
            if (child->getTagNameWithoutNamespace() == "path" && child->hasAttribute ("d"))
                child->setAttribute ("d", wholePathData (child->getStringAttribute ("d")));
            prepareForDrawing (*child);
        }
        child = next;
    }
}
} // namespace

// One pass over the text. A command letter is written without a space and a finished set of
// numbers ends with one, so a trailing space in `out` tells that the current command has had at
// least one full set. "M1 2 3 4" becomes "M 1 2 L 3 4".
juce::String wholePathData (const juce::String& data)
{
    // The two tables run in step, with each command as a capital and small pair. Line follows
    // move, so index + 2 turns "M" into "L" and "m" into "l".
    static const juce::String commands ("MmLlHhVvCcSsQqTtAaZz");
    static const int argumentCounts[] = { 2, 2, 2, 2, 1, 1, 1, 1, 6, 6, 4, 4, 4, 4, 2, 2, 7, 7, 0, 0 };

    juce::String out;
    int command = -1;
    juce::StringArray set;
    for (auto p = data.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = *p;
        if (juce::CharacterFunctions::isWhitespace (c) || c == ',')
        {
            ++p;
        }
        else if (commands.containsChar (c))
        {
            if (! set.isEmpty() || (command >= 0 && argumentCounts[command] > 0 && ! out.endsWithChar (' ')))
                return {};
            command = commands.indexOfChar (c);
            ++p;
            if (argumentCounts[command] == 0)
                out << "Z ";
            else
                out << juce::String::charToString (c); // its numbers follow without a space
        }
        else if (startsNumber (c) && command >= 0 && argumentCounts[command] > 0)
        {
            const auto number = readNumber (p);
            if (number.isEmpty())
                return {};
            set.add (number);
            if (set.size() == argumentCounts[command])
            {
                // Further sets repeat the command; after a move they are lines.
                if (! out.endsWithChar (commands[command]))
                    out << (command <= 1 ? juce::String::charToString (commands[command + 2]) : juce::String::charToString (commands[command]));
                out << " " << set.joinIntoString (" ") << " ";
                set.clear();
            }
        }
        else
        {
            return {};
        }
    }
    // The end of the text is held to the same test as a new letter: in "M1 1H" the output ends
    // with "H", not a space, and the result is empty.
    if (! set.isEmpty() || (command >= 0 && argumentCounts[command] > 0 && ! out.endsWithChar (' ')))
        return {};
    return out.trimEnd();
}

namespace
{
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
    prepareForDrawing (*root);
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
    // Raster icons are stretched to the square without keeping their proportions, so 64 x 32 at
    // size 32 becomes 32 x 32; an SVG drawing keeps its own.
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
