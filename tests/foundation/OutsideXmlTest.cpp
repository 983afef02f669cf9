#include "platform/OutsideXml.h"
#include "foundation/SxPropertySet.h"
#include "foundation/Utf8Text.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST (Utf8Text, AcceptsOnlyStrictUtf8)
{
    const struct
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        { "", true },
        { "plain ASCII", true },
        { "K\xc3\xb6rnung \xe2\x82\xac \xf0\x9f\x93\xb7", true }, // two, three and four bytes
        { "\xf4\x8f\xbf\xbf", true },                             // U+10FFFF
        { "\x80", false },                                        // continuation without lead
        { "\xc3", false },                                        // truncated
        { "a\xe2\x82", false },
        { "\xc0\xaf", false },                                    // overlong '/'
        { "\xe0\x80\xaf", false },
        { "\xed\xa0\x80", false },                                // surrogate
        { "\xf4\x90\x80\x80", false },                            // above U+10FFFF
        { "\xf8\x88\x80\x80\x80", false },
        { std::string ("a\0b", 3), false },                       // zero byte
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (utf8Text::isValid (c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
        juce::String text ("old");
        EXPECT_EQ (utf8Text::toString (c.bytes.data(), c.bytes.size(), text), c.valid);
        EXPECT_EQ (text, c.valid ? juce::String::fromUTF8 (c.bytes.data(), (int) c.bytes.size()) : juce::String());
    }
}

TEST (OutsideXml, BuildsTheTreeTheFrameworkBuildsFromOurOwnText)
{
    SxPropertySet set;
    set.setStringValue ("name", juce::String::fromUTF8 ("K\xc3\xb6rnung <&> \"quoted\" 'single'"));
    set.setStringValue ("spaces", "  leading and trailing  ");
    set.setFloatValue ("value", 0.15f);
    set.setStringValue ("nested", set.createXml()->toString());
    const auto text = set.createXml()->toString();

    const auto ours = outsideXml::parse (text);
    const auto theirs = juce::parseXML (text);
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (theirs, nullptr);
    EXPECT_TRUE (ours->isEquivalentTo (theirs.get(), false));

    const char* withMarkup = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- note -->\n"
                             "<root a=\"1 &amp; 2\" b='x'>\n  <child>one<![CDATA[<two>]]>&#x41;&#66;</child>\n"
                             "  <empty/>\n  <?pi data?>\n</root>";
    const auto parsed = outsideXml::parse (juce::String (withMarkup));
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getNumChildElements(), 2);
    EXPECT_NE (parsed->getChildByName ("empty"), nullptr);
    EXPECT_EQ (parsed->getChildByName ("child")->getAllSubText(), "one<two>AB");
    EXPECT_EQ (parsed->getStringAttribute ("a"), "1 & 2");
}

TEST (OutsideXml, RefusesWhatIsNotAPlainWellFormedUtf8Document)
{
    std::string nested;
    for (int i = 0; i < outsideXml::maxDepth; ++i)
        nested += "<a>";
    for (int i = 0; i < outsideXml::maxDepth; ++i)
        nested += "</a>";
    EXPECT_NE (outsideXml::parse (nested.data(), nested.size()), nullptr);
    const auto deeper = "<b>" + nested + "</b>";

    const std::string cases[] = {
        deeper,
        "",
        "<a>",
        "<a></b>",
        "<a>\xff</a>",
        "<a>\xc3</a>",
        "<a>&#0;</a>",
        "<a>&undefined;</a>",
        "<!DOCTYPE a><a/>",
        "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
        "<a/><b/>",
        std::string ("<a>\0</a>", 8),
    };
    for (const auto& c : cases)
        EXPECT_EQ (outsideXml::parse (c.data(), c.size()), nullptr) << c.substr (0, 40);

    testsupport::TemporaryFolder folder;
    EXPECT_EQ (outsideXml::parse (folder.get().getChildFile ("missing.xml")), nullptr);
    EXPECT_EQ (outsideXml::parse (folder.get()), nullptr);
}
} // namespace
