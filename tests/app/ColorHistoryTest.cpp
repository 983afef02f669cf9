/*
 * Checks how the colour history moves between memory, its file and a project's property set. Each
 * test owns a History, which clears the one shared file at both ends of its life, so tests that
 * use the file must not run at the same time. Colours are packed as alpha, red, green, blue, and
 * the cases cover missing, partial, out-of-range and unreadable input.
 */
#include "app/ColorHistoryAddon.h"
#include "foundation/ColorHistoryFile.h"
#include "foundation/SxPropertySet.h"

#include <gtest/gtest.h>

namespace
{
/** A history whose file lies in the test's support folder, removed before and after. */
struct History : ColorHistoryAddon
{
    History() { getColorHistoryFile().deleteFile(); }
    ~History() { getColorHistoryFile().deleteFile(); }
};

constexpr PackedArgb clear = argb::pack (0, 0, 0, 0);
} // namespace

TEST (ColorHistory, WithoutAFileTheHistoryIsTwentySevenTransparentBlacks)
{
    History history;
    history.loadColorHistory();
    EXPECT_EQ (history.getColorHistory(), std::vector<PackedArgb> (27, clear));
}

TEST (ColorHistory, ProjectsCarryEveryByteAndReplaceTheFilesEntries)
{
    History history;
    // Every channel differs within a colour, so swapped channels would show, and an alpha of 0
    // must not wipe the other three bytes.
    history.setColorHistory ({ argb::pack (255, 1, 2, 3), argb::pack (0, 255, 128, 7), argb::pack (17, 0, 0, 254) });
    SxPropertySet project;
    history.writeToPropertySet (project);
    EXPECT_EQ (project.getIntValue ("totalColors", -1), 3);
    EXPECT_EQ (project.getIntValue ("ColorGreen1", -1), 128);

    // The file first holds 27 saved colours; a project of 3 rewrites entries 0 to 2 only, and
    // the other 24 come back at the next start.
    ColorHistoryAddon earlier;
    earlier.setColorHistory (std::vector<PackedArgb> (27, argb::pack (9, 9, 9, 9)));
    earlier.saveColorHistory();

    ColorHistoryAddon loaded;
    // No save follows, yet the restarted history below sees these colours, so reading a project
    // must itself write the file.
    loaded.readFromPropertySet (project);
    EXPECT_EQ (loaded.getColorHistory(), history.getColorHistory());

    ColorHistoryAddon restarted;
    restarted.loadColorHistory();
    ASSERT_EQ (restarted.getColorHistory().size(), 27u);
    EXPECT_EQ (std::vector<PackedArgb> (restarted.getColorHistory().begin(), restarted.getColorHistory().begin() + 3), history.getColorHistory());
    EXPECT_EQ (restarted.getColorHistory()[3], argb::pack (9, 9, 9, 9));
    EXPECT_EQ (restarted.getColorHistory()[26], argb::pack (9, 9, 9, 9));
}

TEST (ColorHistory, ProjectCountsAreClampedToTheHistorysSize)
{
    // Counts are given as text so that a non-number can be tried too; null leaves the property
    // out, which yields the full 27.
    const struct { const char* count; size_t colours; } cases[] = {
        { nullptr, 27 }, { "3", 3 }, { "0", 0 }, { "-5", 0 }, { "28", 27 }, { "2147483647", 27 }, { "banana", 0 },
    };
    for (const auto& c : cases)
    {
        History history;
        SxPropertySet project;
        if (c.count != nullptr)
            project.setStringValue ("totalColors", c.count);
        // 300 - 256 = 44. The other channels of entry 0 are not set and read as 0, alpha included.
        project.setIntValue ("ColorRed0", 300); // bytes are taken modulo 256
        history.readFromPropertySet (project);
        EXPECT_EQ (history.getColorHistory().size(), c.colours) << (c.count ? c.count : "missing");
        if (! history.getColorHistory().empty())
        {
            EXPECT_EQ (history.getColorHistory()[0], argb::pack (0, 44, 0, 0));
        }
    }
}

TEST (ColorHistory, ADamagedFileReadsAsAnEmptyHistory)
{
    const char* files[] = {
        "",
        "not xml at all",
        "<PROPERTIES><VALUE name=\"red0\" val=\"12\"/>",             // truncated
        "<OTHER><VALUE name=\"red0\" val=\"12\"/></OTHER>",           // another file
        "<PROPERTIES><VALUE name=\"red0\" val=\"twelve\"/></PROPERTIES>", // a colour that is no number
        "<!DOCTYPE x [<!ENTITY a \"b\">]><PROPERTIES/>",
        "<PROPERTIES><VALUE name=\"red0\" val=\"\xff\xfe\"/></PROPERTIES>",
    };
    for (const char* text : files)
    {
        History history;
        ASSERT_TRUE (ColorHistoryAddon::getColorHistoryFile().replaceWithText (text));
        // Three colours are put in first, so an empty result proves that loading discarded them.
        history.setColorHistory (std::vector<PackedArgb> (3, argb::pack (1, 2, 3, 4)));
        history.loadColorHistory();
        EXPECT_TRUE (history.getColorHistory().empty()) << text;
    }

    // A sound file with a few entries gives transparent black for the rest, bytes modulo 256.
    const juce::String sound ("<PROPERTIES><VALUE name=\"red1\" val=\"257\"/><VALUE name=\"alpha1\" val=\"-1\"/>"
                              "<VALUE name=\"lastVersion\" val=\"x\"/></PROPERTIES>");
    // Parses the text directly, without the file. Entry 1 gets red 257 - 256 = 1 and alpha -1 +
    // 256 = 255, and the unrelated lastVersion value does not spoil the result.
    const auto colours = colorhistory::readColours (sound.toRawUTF8(), sound.getNumBytesAsUTF8(), 27);
    ASSERT_EQ (colours.size(), 27u);
    EXPECT_EQ (colours[0], clear);
    EXPECT_EQ (colours[1], argb::pack (255, 1, 0, 0));
}
