/*
 * Checks that platform::SettingsFile and the framework's PropertiesFile read each other's files
 * alike, and that content which XML or UTF-8 cannot carry costs as little as possible. Tests write
 * a file in an inner scope, let that object go, then open the same path with a second object, so
 * what is compared comes from disk and not from memory. A single bad value is dropped on its own;
 * a file that cannot be read as a whole is renamed with ".damaged" added and the settings start
 * empty. The last test repeats that through UserDefaults.
 */
#include "platform/SettingsFile.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using platform::SettingsFile;

/** Values as the program keeps them: a layer stack stored as XML text (which the framework's
    writer nests as an element), and text with everything an attribute has to escape. */
juce::StringPairArray programValues()
{
    // The false makes key lookups case-sensitive, so a reader that changed the case of a name
    // would fail the comparison.
    juce::StringPairArray values (false);
    values.set ("lastVersionNumber", "132613");
    values.set ("startupLayerSettings", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<SET version=\"2\">\n"
                                        "  <VALUE name=\"contrast\" val=\"40\"/>\n  <VALUE name=\"mode\" val=\"B &amp; W\"/>\n</SET>\n");
    // The bytes have to be marked as UTF-8, because a plain char pointer given to juce::String is
    // taken as ASCII.
    values.set ("LastDirectory", juce::String (juce::CharPointer_UTF8 ("/home/u/caf\xc3\xa9 \"&\" <x> 'q'")));
    values.set ("windowSavedState", "fs 0 0 1024 601");
    values.set ("multiLine", "one\ntwo\r\n\tthree  ");
    return values;
}

/** The values a framework PropertiesFile reads from the file (only ever given our own files). */
juce::StringPairArray frameworkRead (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Keeps this temporary from writing the file back, so that reading for a comparison cannot
    // alter what a later step reads.
    options.doNotSave = true;
    return juce::PropertiesFile (file, options).getAllProperties();
}

void expectSameValues (const juce::StringPairArray& expected, const juce::StringPairArray& actual)
{
    // The loop below walks the expected names alone, so this size check is what catches extra
    // values in the actual set.
    EXPECT_EQ (actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        const auto& name = expected.getAllKeys()[i];
        // Looking up a missing name gives an empty string, so without this check a lost value
        // would pass for an expected empty one.
        EXPECT_TRUE (actual.containsKey (name)) << name;
        EXPECT_EQ (actual[name], expected.getAllValues()[i]) << name;
    }
}
} // namespace

TEST (SettingsFile, ReadsWhatTheFrameworkWroteAndWritesWhatItReads)
{
    testsupport::TemporaryFolder folder;
    const auto old = folder.get().getChildFile ("old.plist");
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile framework (old, options);
        // The values go straight into the underlying array, past the change tracking that setValue
        // does, so the changed flag is set by hand on the next line.
        framework.getAllProperties().addArray (programValues());
        framework.setNeedsToBeSaved (true);
        ASSERT_TRUE (framework.save());
    }
    ASSERT_TRUE (old.loadFileAsString().contains ("<SET version=\"2\">")) << "the stack is nested as XML";

    // The reference is what the framework reads back, not programValues(): the nested stack
    // returns as one line of XML without its declaration, so its text differs from the one stored.
    const auto expected = frameworkRead (old);
    {
        SettingsFile settings (old, -1);
        expectSameValues (expected, settings.getAllProperties());
        EXPECT_FALSE (settings.needsToBeSaved()) << "loading is not a change";
        settings.setValue ("added", "1");
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    // Our file holds every value as text; the framework and we read it back the same.
    auto again = expected;
    // After our save the framework must find the old values unchanged plus this one, which shows
    // that the rewrite loses nothing it had loaded.
    again.set ("added", "1");
    expectSameValues (again, frameworkRead (old));
    expectSameValues (again, SettingsFile (old, -1).getAllProperties());
}

TEST (SettingsFile, ValuesThatLookLikeXmlSurviveSaveAndLoad)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("settings.plist");
    // The strings resemble the file's own root, nested values, declarations, entities and a CDATA
    // end, but as values they are plain text. A DOCTYPE is harmless here because it is escaped
    // inside an attribute, while the damaged-file test below shows one in the file itself being
    // refused.
    const char* texts[] = { "<PROPERTIES><?x?>b</PROPERTIES>", "<a>b</a>", "<?xml version=\"1.0\"?><x y=\"1\"/>",
                            "<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>", "&amp; &lt; &#1; ]]>", "<caf\xc3\xa9/>", "" };
    {
        SettingsFile settings (file, -1);
        for (int i = 0; i < (int) std::size (texts); ++i)
            settings.setValue ("v" + juce::String (i), juce::String::fromUTF8 (texts[i]));

        // The framework's own save is not virtual: reached through the base class it writes
        // nothing, and saveSettings writes through ours.
        juce::PropertiesFile& base = settings;
        EXPECT_FALSE (base.saveIfNeeded());
        EXPECT_FALSE (file.exists());
        ASSERT_TRUE (platform::saveSettings (base));
        // A successful write through saveSettings must also clear the changed flag, although it
        // was handed just the base class.
        EXPECT_FALSE (settings.needsToBeSaved());
    }
    SettingsFile loaded (file, -1);
    // The default "missing" tells a value that was lost from the last text, which is empty and has
    // to come back as empty.
    for (int i = 0; i < (int) std::size (texts); ++i)
        EXPECT_EQ (loaded.getValue ("v" + juce::String (i), "missing"), juce::String::fromUTF8 (texts[i])) << i;
}

TEST (SettingsFile, CharactersXmlCannotHoldLeaveOutTheirValueNotTheFile)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("settings.plist");
    {
        SettingsFile settings (file, -1);
        settings.setValue ("kept", "yes");
        // The literal is split because a hex escape takes every hex digit that follows: "\x01b"
        // would be the single character 0x1b, not 0x01 and then b.
        settings.setValue ("control", "a\x01" "b");
        // Here the name holds the control character and the value is harmless, so names need the
        // same check as values.
        settings.setValue (juce::String ("bell\x07"), "named badly");
        // Leaving values out still counts as a successful save.
        ASSERT_TRUE (settings.save());
    }
    SettingsFile loaded (file, -1);
    EXPECT_FALSE (file.getSiblingFile ("settings.plist.damaged").exists());
    EXPECT_EQ (loaded.getValue ("kept"), "yes");
    // Three values were set and one is left, so both the bad value and the badly named one are
    // gone, while the missing ".damaged" file shows that what was written parses.
    EXPECT_EQ (loaded.getAllProperties().size(), 1);
}

TEST (SettingsFile, ANestedValueWithAnElementAfterTextIsLeftOutAndTheRestLoads)
{
    // The framework's one-line writer crashes on this nested value (found by fuzzing).
    const std::string bytes = "<PROPERTIES><VALUE name=\"kept\" val=\"1\"/>"
                              "<VALUE name=\"stack\"><SET>j <VALUE name=\"m\"><x/></VALUE></SET></VALUE>"
                              "<VALUE name=\"plain\"><SET><VALUE name=\"m\" val=\"2\"/></SET></VALUE></PROPERTIES>";
    const auto values = SettingsFile::readValues (bytes.data(), bytes.size());
    ASSERT_TRUE (values.has_value());
    // Of the three values "stack" is dropped, because its SET has the text "j " before an element;
    // "kept" and "plain" stay.
    EXPECT_EQ (values->size(), 2);
    EXPECT_EQ ((*values)["kept"], "1");
    // A nested element comes back as its XML on one line, the same form the framework gives.
    EXPECT_EQ ((*values)["plain"], "<SET><VALUE name=\"m\" val=\"2\"/></SET>");
}

TEST (SettingsFile, DamagedFilesAreSetAsideAndTheSettingsStartEmpty)
{
    // These are std::string and not char pointers because the last case has zero bytes, which
    // would end a C string at once. Its length of 8 counts three zeros, the byte 5 and the four
    // letters of "junk".
    const std::string cases[] = {
        "<PROPERTIES>\xf4",                                    // over-reads in the framework's parser
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"a\" val=\"1\"/>\n  <VAL", // cut short
        "<PROPERTIES><VALUE name=\"a\" val=\"caf\xe9\"/></PROPERTIES>", // Latin-1, not UTF-8
        "<PROPERTIES><VALUE name=\"a\" val=\"\xc0\x8c\"/></PROPERTIES>", // overlong UTF-8
        "<!DOCTYPE PROPERTIES [<!ENTITY a \"aaaaaaaaaa\">]><PROPERTIES><VALUE name=\"a\" val=\"&a;\"/></PROPERTIES>",
        "<SET><VALUE name=\"a\" val=\"1\"/></SET>",           // another file's root
        std::string ("\0\0\0\x05junk", 8),                     // not XML at all
    };
    for (const auto& bytes : cases)
    {
        // Names the failing input in the output, since all cases share the same assertions.
        SCOPED_TRACE (bytes);
        testsupport::TemporaryFolder folder;
        const auto file = folder.get().getChildFile ("settings.plist");
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        {
            SettingsFile settings (file, -1);
            // Opening the file is enough to set it aside; no save or other call comes before these
            // checks.
            EXPECT_EQ (settings.getAllProperties().size(), 0);
            EXPECT_FALSE (file.exists());
            juce::MemoryBlock aside;
            ASSERT_TRUE (file.getSiblingFile ("settings.plist.damaged").loadFileAsData (aside));
            // The copy set aside must match byte for byte, so that whatever the user had can still
            // be recovered from it.
            EXPECT_EQ (aside, juce::MemoryBlock (bytes.data(), bytes.size()));

            // The original name is free again after the move, and a new save has to fill it with a
            // file that loads.
            settings.setValue ("fresh", 1);
            ASSERT_TRUE (settings.saveIfNeeded());
        }
        EXPECT_EQ (SettingsFile (file, -1).getIntValue ("fresh"), 1);
    }
}

TEST (UserDefaults, ADamagedStoreIsSetAsideAndTheNextOneIsKept)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile (platform::UserDefaults::fileName);
    // The text stops inside an attribute, as after an interrupted write.
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"LastDirectory\" val=\"/home"));
    {
        platform::UserDefaults defaults (folder.get());
        // A damaged store reads like an empty one: the part of the path that was still legible
        // must not be returned.
        EXPECT_TRUE (defaults.getString ("LastDirectory").isEmpty());
        EXPECT_TRUE (file.getSiblingFile ("UserDefaults.xml.damaged").existsAsFile());
        defaults.setString ("LastDirectory", "/home/u/<Pictures>");
        ASSERT_TRUE (defaults.synchronise());
    }
    // A second object reads from disk, and the angle brackets show that the value was escaped on
    // the way.
    EXPECT_EQ (platform::UserDefaults (folder.get()).getString ("LastDirectory"), "/home/u/<Pictures>");
}
