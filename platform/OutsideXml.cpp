/*
 * Feeds a whole document to expat in one call and builds the element tree from its callbacks.
 * Start tags push onto a stack of open elements and end tags pop it, while character data collects
 * in between and is flushed at each tag. A callback that meets something disallowed stops the
 * parser and sets a flag, and the tree is handed out only if parsing succeeded, the flag is clear
 * and the stack is empty. The string and file overloads end in the same byte parser.
 */
#include "platform/OutsideXml.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace outsideXml
{
namespace
{
struct TreeBuilder
{
    XML_Parser parser = nullptr;
    std::unique_ptr<juce::XmlElement> root;
    // These pointers do not own: root owns the first element, and each parent owns its children.
    std::vector<juce::XmlElement*> open; // the elements being read, innermost last
    std::string text;                    // character data since the last tag
    // Expat may still make some callbacks after being stopped, so the element and text handlers
    // check this flag first.
    bool refused = false;

    void stop()
    {
        refused = true;
        // XML_FALSE makes the stop final, so XML_Parse returns an error.
        XML_StopParser (parser, XML_FALSE);
    }

    /** Text between tags becomes a text child of the element it sits in, as JUCE keeps it. */
    void flushText()
    {
        if (! text.empty() && ! open.empty())
        {
            const auto content = juce::String::fromUTF8 (text.data(), (int) text.size());
            if (content.containsNonWhitespaceChars())
                open.back()->addChildElement (juce::XmlElement::createTextElement (content));
        }
        text.clear();
    }

    static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
    {
        auto& builder = *static_cast<TreeBuilder*> (user);
        if (builder.refused)
            return;
        // With maxDepth at 256, the 257th nested element is refused before it is created.
        if ((int) builder.open.size() >= maxDepth)
            return builder.stop();

        // Flushing before the new child is added keeps the order: in <a>x<b/>y</a>, x goes into a
        // ahead of b, and y follows when a closes.
        builder.flushText();
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributes[i])),
                                   juce::String::fromUTF8 (attributes[i + 1]));

        // Kept because ownership moves to root or the parent before the element is pushed.
        auto* raw = element.get();
        if (builder.open.empty())
            builder.root = std::move (element);
        else
            builder.open.back()->addChildElement (element.release());
        builder.open.push_back (raw);
    }

    static void XMLCALL endElement (void* user, const XML_Char*)
    {
        auto& builder = *static_cast<TreeBuilder*> (user);
        if (builder.refused || builder.open.empty())
            return;
        // Must come before the pop, while the closing element is still the one that receives the
        // text.
        builder.flushText();
        builder.open.pop_back();
    }

    static void XMLCALL characterData (void* user, const XML_Char* data, int length)
    {
        auto& builder = *static_cast<TreeBuilder*> (user);
        // Expat may deliver one run of text in several pieces, so they are joined here and
        // converted only at the next tag.
        if (! builder.refused && length > 0)
            builder.text.append (data, (size_t) length);
    }

    // Stopping at the start of the declaration means that no entity defined in it is ever
    // expanded.
    static void XMLCALL startDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*> (user)->stop();
    }

    static void XMLCALL entityDeclaration (void* user, const XML_Char*, int, const XML_Char*, int,
                                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (user)->stop();
    }
};

struct ParserDeleter
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};
} // namespace

std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes)
{
    // XML_Parse takes its length as an int, so larger input is refused rather than cut by the cast
    // below.
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return nullptr;

    // The encoding is fixed to UTF-8: a declaration naming another one cannot change it.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder;
    builder.parser = parser.get();
    // The handlers are static functions and reach the builder through this pointer, so it must
    // outlive the parse.
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), TreeBuilder::startElement, TreeBuilder::endElement);
    XML_SetCharacterDataHandler (parser.get(), TreeBuilder::characterData);
    XML_SetStartDoctypeDeclHandler (parser.get(), TreeBuilder::startDoctype);
    XML_SetEntityDeclHandler (parser.get(), TreeBuilder::entityDeclaration);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // XML_TRUE marks this as the last piece, so a document that breaks off is an error instead of
    // a wait for more.
    const auto status = XML_Parse (parser.get(), static_cast<const char*> (data), (int) numBytes, XML_TRUE);
    if (status != XML_STATUS_OK || builder.refused || ! builder.open.empty())
        return nullptr;
    return std::move (builder.root);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // The bytes up to the terminator, whatever the string thinks its length is.
    const char* raw = text.toRawUTF8();
    return parse (raw, std::strlen (raw));
}

std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // An empty file loads as zero bytes, which the byte parser answers with nullptr.
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return nullptr;
    return parse (bytes.getData(), bytes.getSize());
}
} // namespace outsideXml
