#include "AppTestSupport.h"
#include "platform/SettingsFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct SettingsCase
{
    const char* name;
    std::string bytes;
    bool damaged;
    const char* note = nullptr; // the value the file holds under "note", if any
};

void PrintTo (const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

/** The main window started over a settings file already in the support folder. */
struct StartWithSettings : apptest::WindowFixture, ::testing::WithParamInterface<SettingsCase>
{
    void SetUp() override
    {
        const auto support = folder.get().getChildFile ("Murovel Zezor & Vurud");
        settingsFile = support.getChildFile ("Murovel Zezor & Vurud.plist");
        ASSERT_TRUE (support.createDirectory());
        ASSERT_TRUE (settingsFile.replaceWithData (GetParam().bytes.data(), GetParam().bytes.size()));
        apptest::WindowFixture::SetUp();
    }

    juce::File settingsFile;
};

const char* const xmlLookingValue = "&lt;PROPERTIES&gt;&lt;?x?&gt;b&lt;/PROPERTIES&gt;";

const SettingsCase cases[] = {
    // Well-formed, so read as settings without values (the framework's parser loops on it).
    { "ProcessingInstructionBeforeText", "<PROPERTIES><?x?>b</PROPERTIES>", false },
    { "TruncatedUtf8LeadByte", "<PROPERTIES>\xf4", true },
    { "CutShort", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"lastVersionNumber\" val=\"1", true },
    { "InvalidUtf8", "<PROPERTIES><VALUE name=\"ImagePath\" val=\"/tmp/\xff\xfe.jpg\"/></PROPERTIES>", true },
    { "ValueThatLooksLikeXml", std::string ("<PROPERTIES><VALUE name=\"note\" val=\"") + xmlLookingValue + "\"/></PROPERTIES>", false,
      "<PROPERTIES><?x?>b</PROPERTIES>" },
};
} // namespace

TEST_P (StartWithSettings, ShowsThePhotoRenderedAndKeepsTheSettingsReadable)
{
    // The start-up read the file (or set it aside) and the window works.
    ASSERT_TRUE (window->isVisible());
    loadPhoto();
    EXPECT_TRUE (window->isVisible());

    const auto aside = settingsFile.getSiblingFile ("Murovel Zezor & Vurud.plist.damaged");
    EXPECT_EQ (aside.existsAsFile(), GetParam().damaged);
    if (GetParam().damaged)
    {
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (GetParam().bytes.data(), GetParam().bytes.size()));
    }

    // A save after the start keeps what was there: the next start reads it.
    auto* settings = component->getUserSettings();
    ASSERT_NE (settings, nullptr);
    settings->setValue ("afterStart", 1);
    ASSERT_TRUE (platform::saveSettings (*settings));
    window.reset();

    juce::MemoryBlock written;
    ASSERT_TRUE (settingsFile.loadFileAsData (written));
    const auto values = platform::SettingsFile::readValues (written.getData(), written.getSize());
    ASSERT_TRUE (values.has_value());
    EXPECT_EQ ((*values)["afterStart"], "1");
    EXPECT_TRUE (values->containsKey ("lastVersionNumber"));
    if (GetParam().note != nullptr)
    {
        EXPECT_EQ ((*values)["note"], GetParam().note);
    }
}

INSTANTIATE_TEST_SUITE_P (DamagedSettings, StartWithSettings, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<SettingsCase>& info) { return std::string (info.param.name); });
