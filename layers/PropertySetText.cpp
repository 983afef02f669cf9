/*
 * Turns a property set into one line of XML text and back. A set that yields no XML gives an empty
 * string, which the restore refuses.
 */
#include "layers/PropertySetText.h"

#include "platform/OutsideXml.h"
#include "foundation/SxPropertySet.h"

juce::String xmlTextOf (const SxPropertySet& set)
{
    const auto xml = set.createXml();
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
}

bool restoreFromXmlText (SxPropertySet& set, const juce::String& text)
{
    if (text.isEmpty())
        return false;

    // Parsing comes before the set is touched, so a failure leaves it unchanged.
    const auto xml = outsideXml::parse (text);
    if (xml == nullptr)
        return false;

    set.restoreFromXml (*xml);
    return true;
}
