/*
 * Checks how a property set keeps strings, typed values, images and child sets, and how it passes
 * them through its XML and binary forms. Small helpers build a set, write it to bytes or parse it
 * from literal text, and the tests compare the outcome with fixed expectations. Reading XML
 * replaces what a set held, while reading binary merges into it. Copies of a set share one image,
 * which one test requests from four threads at once.
 */
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
juce::MemoryBlock binaryForm (const SxPropertySet& set)
{
    juce::MemoryOutputStream out;
    set.writeToStream (out);
    return out.getMemoryBlock();
}

void readBinary (SxPropertySet& set, const juce::MemoryBlock& bytes)
{
    // The stream reads straight from the caller's block because the last argument asks for no
    // copy, so the block has to live until the read ends; a reference held through this call is
    // enough.
    juce::MemoryInputStream in (bytes, false);
    set.readFromStream (in);
}

// Each int gives its first byte in memory, which is the low byte on a little-endian machine: 0xff
// becomes the single byte ff. On a big-endian machine the first byte would be 0 for values like
// these.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
        block.append (&v, 1);
    return block;
}

SxPropertySet setWith (std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    SxPropertySet set;
    for (const auto& [key, value] : pairs)
        set.setStringValue (key, value);
    return set;
}

// Uses EXPECT_NE because ASSERT macros return without a value and cannot stand in a function that
// returns one. Text that does not parse therefore records a failure and gives back an empty set.
SxPropertySet restored (const juce::String& xmlText)
{
    SxPropertySet set;
    auto xml = juce::parseXML (xmlText);
    EXPECT_NE (xml, nullptr);
    if (xml != nullptr)
        set.restoreFromXml (*xml);
    return set;
}

/** A change counter: the base's notification is the one hook sets offer. */
struct CountingSet : SxPropertySet
{
    void propertyChanged() override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (SxPropertySet, KeysAreCaseSensitiveAndKeepTheirOrderInBothForms)
{
    // The order is not alphabetical and b differs from B only in case, so sorting or case-blind
    // lookup would both change the result.
    const auto set = setWith ({ { "b", "1" }, { "a", "2" }, { "B", "3" } });
    const auto& keys = set.getAllProperties().getAllKeys();
    ASSERT_EQ (keys, juce::StringArray ({ "b", "a", "B" }));

    SxPropertySet fromXml;
    fromXml.restoreFromXml (*set.createXml());
    EXPECT_EQ (fromXml.getAllProperties(), set.getAllProperties());
    EXPECT_EQ (fromXml.getAllProperties().getAllKeys(), keys);

    SxPropertySet fromBinary;
    readBinary (fromBinary, binaryForm (set));
    EXPECT_EQ (fromBinary.getAllProperties().getAllKeys(), keys);
    EXPECT_EQ (fromBinary.getAllProperties().getAllValues(), juce::StringArray ({ "1", "2", "3" }));
}

TEST (SxPropertySet, BinaryFormBytes)
{
    EXPECT_EQ (testsupport::bytesOf (binaryForm (SxPropertySet())), (std::vector<uint8_t> { 0, 0, 0, 0 }));
    // Four bytes of little-endian count come first, then each key and value ends in a zero byte: 4
    // for the count, 2 for k and 3 for vw make 9.
    const auto form = testsupport::bytesOf (binaryForm (setWith ({ { "k", "vw" } })));
    EXPECT_EQ (form, (std::vector<uint8_t> { 1, 0, 0, 0, 'k', 0, 'v', 'w', 0 }));
}

TEST (SxPropertySet, XmlFormOfAnEmptySetIsPlistWithEmptyDict)
{
    auto xml = SxPropertySet().createXml();
    EXPECT_EQ (xml->getTagName(), "plist");
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "dict");
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 0);
}

TEST (SxPropertySet, XmlFileHasTheShapeOfTheBuiltInPresets)
{
    SxPropertySet set;
    set.setStringValue ("Name", "Soft & Warm");
    set.setFloatValue ("Strength", 0.15f);
    set.setIntValue ("Count", 3);
    set.setBoolValue ("On", true);

    const auto text = set.createXml()->toString();
    // The text is compared whole, so indentation and CRLF line ends count too. Values become
    // string elements whichever setter stored them: true becomes 1, and 0.15f shows the digits of
    // the nearest float once widened to double.
    EXPECT_EQ (text,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<plist>\r\n"
               "  <dict>\r\n"
               "    <key>Name</key>\r\n"
               "    <string>Soft &amp; Warm</string>\r\n"
               "    <key>Strength</key>\r\n"
               "    <string>0.1500000059604645</string>\r\n"
               "    <key>Count</key>\r\n"
               "    <string>3</string>\r\n"
               "    <key>On</key>\r\n"
               "    <string>1</string>\r\n"
               "  </dict>\r\n"
               "</plist>\r\n");
}

TEST (SxPropertySet, XmlReaderPairsElementsByPositionWhateverTheirTags)
{
    // The three children of dict pair up as a with 1 and b with nothing, so b exists with an empty
    // value and the default is not used. The second child of the root adds no pairs.
    auto set = restored ("<plist><dict><key>a</key><string>1</string><key>b</key></dict><other/></plist>");
    EXPECT_EQ (set.getAllProperties().getAllKeys(), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (set.getValue ("b", "missing"), "");

    // Neither the root, the dict nor the key and value tags need their usual names. The key k
    // comes twice, so the later value replaces the earlier one and one property remains.
    auto renamed = restored ("<x><y><p>k</p><q>v<i>w</i></q><p>k</p><q>last</q></y></x>");
    EXPECT_EQ (renamed.getAllProperties().size(), 1);
    EXPECT_EQ (renamed.getValue ("k"), "last");

    auto empty = restored ("<plist/>");
    EXPECT_EQ (empty.getAllProperties().size(), 0);
}

TEST (SxPropertySet, XmlReaderReplacesPropertiesAndNotifiesOnce)
{
    CountingSet set;
    set.setStringValue ("old", "1");
    set.changes = 0;
    auto xml = setWith ({ { "x", "1" }, { "y", "2" } }).createXml();
    set.restoreFromXml (*xml);
    EXPECT_FALSE (set.containsKey ("old"));
    EXPECT_EQ (set.getValue ("y"), "2");
    EXPECT_EQ (set.changes, 2); // the clear, then once for the new properties
}

TEST (SxPropertySet, BinaryReaderMergesWithoutClearing)
{
    auto set = setWith ({ { "x", "1" } });
    readBinary (set, binaryForm (setWith ({ { "y", "2" } })));
    EXPECT_EQ (set.getValue ("x"), "1");
    EXPECT_EQ (set.getValue ("y"), "2");

    // Replacing x keeps its old place, so the order stays x, y and does not become y, x.
    readBinary (set, binaryForm (setWith ({ { "x", "3" } })));
    EXPECT_EQ (set.getAllProperties().getAllKeys(), juce::StringArray ({ "x", "y" }));
    EXPECT_EQ (set.getValue ("x"), "3");
}

TEST (SxPropertySet, HostileBinaryFormsEndCleanly)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock input;
        juce::StringArray keys;
        juce::StringArray values;
    };
    // The count is an upper limit, not a promise: reading ends when either the count or the data
    // runs out. Four ff bytes read as -1 and give no pairs. In the last row the value v is still
    // consumed with its empty key; otherwise v would be taken for the next key.
    const Case cases[] = {
        { "count says 5, holds 2", bytes ({ 5, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }), { "a", "b" }, { "1", "2" } },
        { "huge count, holds 1", bytes ({ 0xff, 0xff, 0xff, 0x7f, 'a', 0, '1', 0 }), { "a" }, { "1" } },
        { "negative count", bytes ({ 0xff, 0xff, 0xff, 0xff, 'a', 0, '1', 0 }), {}, {} },
        { "zero count", bytes ({ 0, 0, 0, 0, 'a', 0, '1', 0 }), {}, {} },
        { "truncated count", bytes ({ 3, 0 }), {}, {} },
        { "empty stream", bytes ({}), {}, {} },
        { "value cut off", bytes ({ 1, 0, 0, 0, 'a', 0, 'x', 'y' }), { "a" }, { "xy" } },
        { "value missing", bytes ({ 2, 0, 0, 0, 'a', 0 }), { "a" }, { "" } },
        { "unterminated key", bytes ({ 1, 0, 0, 0, 'k', 'e', 'y' }), { "key" }, { "" } },
        { "empty key skipped", bytes ({ 2, 0, 0, 0, 0, 'v', 0, 'k', 0, 'w', 0 }), { "k" }, { "w" } },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        readBinary (set, c.input);
        EXPECT_EQ (set.getAllProperties().getAllKeys(), c.keys) << c.name;
        EXPECT_EQ (set.getAllProperties().getAllValues(), c.values) << c.name;
    }
}

TEST (SxPropertySet, BinaryReaderHandlesValuesLongerThanItsBuffer)
{
    const juce::String longValue = juce::String::repeatedString ("abc", 200000); // 600000 bytes
    SxPropertySet set;
    set.setStringValue ("long", longValue);
    // A short property after the long one shows that reading resumes at the right byte.
    set.setStringValue ("after", "ok");

    SxPropertySet back;
    readBinary (back, binaryForm (set));
    EXPECT_EQ (back.getValue ("long"), longValue);
    EXPECT_EQ (back.getValue ("after"), "ok");
}

TEST (SxPropertySet, ReadStringStopsAtZeroOrTheEnd)
{
    // The length 5 is given explicitly because the literal has a zero inside, where a length taken
    // from the C string would stop at 2.
    juce::MemoryInputStream in ("ab\0cd", 5, false);
    EXPECT_EQ (SxPropertySet::readString (in, 1), "ab");
    // The terminating zero is consumed with the string: a, b and the zero move the position to 3,
    // so the next call starts at c.
    EXPECT_EQ (in.getPosition(), 3);
    EXPECT_EQ (SxPropertySet::readString (in, 1), "cd");
    EXPECT_EQ (SxPropertySet::readString (in, 1), "");
}

TEST (SxPropertySet, ImagesTravelThroughTheXmlForm)
{
    auto* colour = new SxImageRgbaBytes (2, 1);
    colour->setPixel (argb::pack (255, 10, 20, 30), 1, 0);
    auto* grey = new SxImageAlphaByte (3, 1);
    grey->setPixel (200, 2, 0);

    // Images enter a set through the XML form; build one that carries both.
    SxPropertySet source;
    source.setStringValue ("name", "v");
    colour->writeToPropertySet (source, "propertyImage0", false);
    source.setStringValue ("propertyPath0", "p");
    source.setIntValue ("propertyImageCount", 1);
    grey->writeToPropertySet (source, "propertyAlphaImage0", false);
    source.setStringValue ("propertyAlphaPath0", "q");
    source.setIntValue ("propertyAlphaImageCount", 1);
    colour->release();
    grey->release();

    SxPropertySet set;
    set.restoreFromXml (*source.createXml());
    ASSERT_EQ (set.getNumImages(), 1);
    EXPECT_EQ (set.getImagePath (0), "p");
    EXPECT_EQ (set.getImage (0)->getPixel (1, 0), argb::pack (255, 10, 20, 30));
    // The set holds the single reference; getImage hands out the pointer without adding one, so
    // callers must not release it.
    EXPECT_EQ (set.getImage (0)->getReferenceCount(), 1);
    ASSERT_EQ (set.getNumAlphaImages(), 1);
    EXPECT_EQ (set.getAlphaImagePath (0), "q");
    EXPECT_EQ (set.getAlphaImage (0)->getPixel (2, 0), 200);
    EXPECT_EQ (set.getValue ("propertyImageCount"), "1");
    EXPECT_FALSE (set.containsKey ("propertyImage0_data"));
    EXPECT_FALSE (set.containsKey ("propertyPath0"));
    EXPECT_FALSE (set.containsKey ("propertyAlphaPath0"));

    // A round trip keeps one image under its path; copies share it by reference.
    SxPropertySet again;
    again.restoreFromXml (*set.createXml());
    ASSERT_EQ (again.getNumImages(), 1);
    EXPECT_EQ (again.getImagePath (0), "p");
    EXPECT_EQ (again.getValue ("propertyImageCount"), "1");
    EXPECT_EQ (again.getAllProperties().getAllKeys(),
               juce::StringArray ({ "name", "propertyImageCount", "propertyAlphaImageCount" }));

    {
        // Copies made before the image is first asked for share it too, and it lives on in
        // whichever copy is left.
        auto copy = std::make_unique<SxPropertySet> (again);
        SxPropertySet survivor (*copy);
        EXPECT_EQ (copy->getImage (0), again.getImage (0));
        EXPECT_EQ (survivor.getImage (0), again.getImage (0));
        // Three sets share the image here and its own count is still 1, so the sharing does not
        // add references to the image itself.
        EXPECT_EQ (again.getImage (0)->getReferenceCount(), 1);
        copy.reset();
        again = SxPropertySet();
        EXPECT_EQ (survivor.getImage (0)->getPixel (1, 0), argb::pack (255, 10, 20, 30));
        // Refills the set emptied above, because the next step needs it to hold the path already.
        again.restoreFromXml (*set.createXml());
    }

    // Reading the same form into a set that holds the path drops the second image.
    again.restoreFromXml (*set.createXml());
    EXPECT_EQ (again.getNumImages(), 1);
}

TEST (SetImageThreads, CopiesOnRenderThreadsDecodeTheirSharedImageOnce)
{
    SxImageRgbaBytes colour (64, 48);
    colour.setPixel (argb::pack (255, 1, 2, 3), 5, 7);
    SxPropertySet stored;
    colour.writeToPropertySet (stored, "propertyImage0", false);
    stored.setIntValue ("propertyImageCount", 1);

    for (int round = 0; round < 20; ++round)
    {
        SxPropertySet original;
        original.restoreFromXml (*stored.createXml());
        // The copies are made before anyone asks for the image, so the first request comes from
        // the threads and they meet in it.
        SxPropertySet copies[4] = { original, original, original, original };
        SxImageRgbaBytes* seen[4] = {};
        std::vector<std::thread> threads;
        // Each thread writes its own slot of seen and uses its own copy, so the test itself shares
        // nothing but the image under the copies. The slots are read only after all threads have
        // joined.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&, t] { seen[t] = copies[t].getImage (0); });
        for (auto& thread : threads)
            thread.join();
        for (auto* image : seen)
            EXPECT_EQ (image, original.getImage (0));
        EXPECT_EQ (original.getImage (0)->getPixel (5, 7), argb::pack (255, 1, 2, 3));
    }
}

TEST (SxPropertySet, ImpossibleImageCountsReadNothing)
{
    // A negative count, the largest 32-bit int and text that is no number must all end with no
    // images, and the count text stays as it was.
    for (const char* count : { "-3", "2147483647", "abc" })
    {
        auto set = restored (juce::String ("<plist><dict><key>propertyImageCount</key><string>") + count
                             + "</string></dict></plist>");
        EXPECT_EQ (set.getNumImages(), 0) << count;
        EXPECT_EQ (set.getValue ("propertyImageCount"), count);
    }

    // A count above the images really there reads those that are.
    auto set = restored ("<plist><dict><key>propertyImageCount</key><string>2</string>"
                         "<key>propertyImage0_data</key><string></string></dict></plist>");
    EXPECT_EQ (set.getNumImages(), 0);
    EXPECT_FALSE (set.containsKey ("propertyImage0_data"));
}

TEST (SxPropertySet, ChildSetsKeepTheFirstOfANameAndStayOutOfBothForms)
{
    SxPropertySet set;
    set.addChildSet (setWith ({ { "v", "first" } }), "layer");
    set.addChildSet (setWith ({ { "v", "second" } }), "layer");
    EXPECT_EQ (set.getNumChildSets(), 1);
    EXPECT_EQ (set.getChildSet ("layer").getValue ("v"), "first");
    EXPECT_EQ (set.getChildSet ("unknown").getAllProperties().size(), 0);

    SxPropertySet copy (set);
    EXPECT_EQ (copy.getChildSet ("layer").getValue ("v"), "first");

    SxPropertySet fromXml;
    fromXml.restoreFromXml (*set.createXml());
    EXPECT_EQ (fromXml.getNumChildSets(), 0);
    EXPECT_EQ (testsupport::bytesOf (binaryForm (set)), (std::vector<uint8_t> { 0, 0, 0, 0 }));
}

TEST (SxPropertySet, TypedValues)
{
    SxPropertySet set;
    EXPECT_EQ (set.getFloatValue ("k", 72.0f), 72.0f);
    set.setStringValue ("k", "300");
    EXPECT_EQ (set.getFloatValue ("k", 72.0f), 300.0f);

    set.setFloatValue ("f", 0.1f);
    EXPECT_EQ (set.getValue ("f"), "0.1000000014901161");
    EXPECT_EQ (set.getFloatValue ("f", 0.0f), 0.1f);

    set.setBoolValue ("b", false);
    EXPECT_EQ (set.getValue ("b"), "0");
    set.setIntValue ("", 4); // empty keys are ignored
    EXPECT_FALSE (set.containsKey (""));
}

TEST (SxPropertySet, FileNameWithoutExtension)
{
    struct Case { const char* path; const char* expected; };
    // Only a dot after the last slash counts, and not when it opens the name: a/.png keeps .png
    // and x.y/z gives z. With several dots just the last part goes, so a.b.c gives a.b, and a path
    // that ends in a slash gives an empty name.
    const Case cases[] = {
        { "a/b.png", "b" }, { "a/.png", ".png" }, { ".png", ".png" }, { "name", "name" },
        { "x.y/z", "z" }, { "/grains/Grain-01.jpg", "Grain-01" }, { "a.b.c", "a.b" }, { "dir/", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SxPropertySet::getFileNameWithoutExtension (c.path), c.expected) << c.path;
}
