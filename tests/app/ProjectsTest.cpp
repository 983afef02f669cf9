/*
 * Saves projects and opens them again through a complete application component, checking that
 * photo, effect, colours and undo history come back and that bad input leaves a usable state. Two
 * fixtures replace the dialogs with scripted answers and collect error titles: one reduces the
 * colour history to a single number, the other keeps the real history and its file. A typical case
 * saves, changes everything, opens the file and waits for rendering to settle before it compares.
 */
#include "AppTestSupport.h"

#include "files/ProjectFile.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
/** The product component with the project questions answered by the test. */
struct ProjectApp : TestApp
{
    void settle() { EXPECT_TRUE (pumpUntil ([this] { return ! isPreviewRendering() && ! isRenderBusy(); })); }

    // The type name is part of the text, so two different effects whose settings happen to match
    // still compare as different.
    juce::String effectState()
    {
        SxPropertySet set;
        effect()->saveState (set, {});
        return effect()->getTypeName() + "\n" + set.getAllProperties().getDescription();
    }

    // An answer of 0 cancels the opening and 1 saves the edit first, as the test on unsaved edits
    // shows. The counter tells whether the question was asked at all.
    int askToSaveChanges() override
    {
        ++questions;
        return answer;
    }
    juce::File chooseProjectSaveFile() override { return saveTarget; }
    void reportPhotoError (const juce::String& title, const juce::String&) override { errors.add (title); }
    void writeColorHistory (SxPropertySet& set) override { set.setIntValue ("totalColors", colours); }
    // The fallback of -1 is a value no test stores, so a project that lacks the key shows up as a
    // wrong count and not as 0.
    void readColorHistory (const SxPropertySet& set) override { colours = set.getIntValue ("totalColors", -1); }

    int answer = 2;
    int questions = 0;
    int colours = 0;
    juce::File saveTarget;
    juce::StringArray errors;
};
} // namespace

TEST (Projects, ReopenRestoresPhotoWorkingCopyEffectColoursAndOneUndoStep)
{
    ProjectApp app;
    app.loadPhoto (400, 300);
    app.effectSelected (2);
    app.effect()->randomize();
    app.colours = 3;
    app.settle();
    const auto saved = app.effectState();
    // The photo is cloned because the component replaces its own copy when the next one is loaded.
    OwnedImage photo (app.getSourceImage()->clone());
    const auto file = app.folder.get().getChildFile ("edit.jhp");
    ASSERT_TRUE (app.saveProject (file));

    // Photo, effect and colours are all changed before the project is opened, so none of the
    // checks can pass on leftover state.
    app.loadPhoto (50, 40);
    app.effectSelected (0);
    app.colours = 0;
    app.settle();

    app.openProject (file);
    app.settle();
    EXPECT_TRUE (app.errors.isEmpty());
    ASSERT_NE (app.getSourceImage(), nullptr);
    EXPECT_TRUE (sameBytes (*app.getSourceImage(), *photo));
    // The working copy is scaled to 1301 columns. The height is 300 x 1301 / 400 = 975.75, cut to
    // 975.
    EXPECT_EQ (app.getWorkingImage()->getWidth(), 1301);
    EXPECT_EQ (app.getWorkingImage()->getHeight(), 975);
    // The base layer must point at the new working copy; the old one was replaced when the project
    // opened.
    EXPECT_EQ (app.baseLayer()->getSourceImage(), app.getWorkingImage());
    EXPECT_EQ (app.effectState(), saved);
    EXPECT_EQ (app.colours, 3);
    // A top index of 0 means exactly one step: the history starts afresh with the opened project.
    EXPECT_EQ (app.getUndo().getTop(), 0);
    EXPECT_EQ (app.getCurrentFile(), file);
    EXPECT_EQ (app.settings->getValue ("ImagePath"), file.getFullPathName());
    EXPECT_TRUE (SxImageRgbaBytes::swapFileFor (GenericAppComponent::swapFileName).existsAsFile());
}

TEST (Projects, OnePixelPhotoOpensWithoutDividingByZero)
{
    ProjectApp app;
    app.loadPhoto (1, 1);
    app.settle();
    const auto file = app.folder.get().getChildFile ("dot.jhp");
    ASSERT_TRUE (app.saveProject (file));
    app.openProject (file);
    app.settle();
    ASSERT_NE (app.getWorkingImage(), nullptr);
    // A single pixel keeps its size, unlike the 400 x 300 photo above, which is enlarged to 1301
    // columns.
    EXPECT_EQ (app.getWorkingImage()->getWidth(), 1);
    EXPECT_EQ (app.getWorkingImage()->getHeight(), 1);
}

TEST (Projects, AFileThatIsNoProjectLeavesTheCurrentPhoto)
{
    ProjectApp app;
    app.loadPhoto (60, 40);
    app.settle();
    // Pointers are kept, not copies, so the checks below show that the objects themselves survived
    // and weren't rebuilt with equal contents.
    auto* source = app.getSourceImage();
    auto* effect = app.effect();
    const auto file = app.folder.get().getChildFile ("bad.jhp");
    ASSERT_TRUE (file.replaceWithText ("xxxx<plist>no photo follows</plist>"));

    app.openProject (file);
    EXPECT_EQ (app.errors, juce::StringArray ("Project Not Opened"));
    EXPECT_EQ (app.getSourceImage(), source);
    EXPECT_EQ (app.effect(), effect);
    EXPECT_EQ (app.baseLayer()->getSourceImage(), app.getWorkingImage());
}

// Opens the same project twice over an unsaved edit, first cancelling and then saving. The first
// attempt must leave everything in place, because the second one starts from it.
TEST (Projects, UnsavedEditsAreSavedFirstOrTheOpeningIsCancelled)
{
    ProjectApp app;
    app.loadPhoto (80, 60);
    app.settle();
    const auto project = app.folder.get().getChildFile ("other.jhp");
    ASSERT_TRUE (app.saveProject (project));
    auto* source = app.getSourceImage();

    // These two settings alone make the component believe that an edited photo is open: a path
    // without the project extension, and a project no longer fresh. No file is read from that
    // path.
    app.settings->setValue ("ImagePath", "/photos/holiday.jpg");
    app.settings->setValue ("freshProject", false);
    app.answer = 0;
    app.openProject (project);
    EXPECT_EQ (app.questions, 1);
    EXPECT_EQ (app.getSourceImage(), source);

    // Yes on a photo: the edit is saved where the panel says, then the project opens.
    app.answer = 1;
    app.saveTarget = app.folder.get().getChildFile ("kept.jhp");
    app.openProject (project);
    app.settle();
    EXPECT_EQ (app.questions, 2);
    projectFile::Contents kept;
    // Reading the file back proves that a complete project was written before the opening went on.
    EXPECT_TRUE (projectFile::read (app.saveTarget, kept));
    EXPECT_NE (app.getSourceImage(), source);
    EXPECT_EQ (app.getCurrentFile(), project);
    // The fallback is false, so a missing setting fails here as well.
    EXPECT_TRUE (app.settings->getBoolValue ("freshProject", false));
    EXPECT_TRUE (app.settings->getValue ("NeedsToLoadImagePath").isEmpty());
}

TEST (Projects, AStackOfUnknownEffectsStillGetsAnEffect)
{
    ProjectApp app;
    SxPropertySet stack;
    // Layer keys are numbered from 1, so this is a complete stack of one layer whose class can't
    // be created. The component must fall back to a default effect and not end up without one.
    stack.setIntValue ("LayerCount", 1);
    stack.setStringValue ("ClassName1", "NoSuchEffect");
    auto photo = makePhoto (30, 20);
    const auto file = app.folder.get().getChildFile ("unknown.jhp");
    ASSERT_TRUE (projectFile::write (file, stack, *photo, 72.0f, 72.0f, nullptr));

    app.openProject (file);
    app.settle();
    ASSERT_NE (app.effect(), nullptr);
    EXPECT_EQ (app.effect()->getTypeName(), "Zezor & Vurud");
}

namespace
{
/** The product component with its real colour history. */
struct ColourProjectApp : TestApp
{
    // This fixture leaves the reading and writing of colours alone, so the real history and its
    // file take part.
    void settle() { EXPECT_TRUE (pumpUntil ([this] { return ! isPreviewRendering() && ! isRenderBusy(); })); }
    void reportPhotoError (const juce::String& title, const juce::String&) override { errors.add (title); }
    int askToSaveChanges() override { return 2; }
    juce::StringArray errors;
};

// The second colour has an alpha of 0 but non-zero channels, which would be lost if the colours
// were stored premultiplied. The others cover a full and a partial alpha.
const std::vector<PackedArgb> projectColours { argb::pack (255, 1, 2, 3), argb::pack (0, 255, 128, 7),
                                               argb::pack (17, 0, 0, 254) };
} // namespace

TEST (Projects, ColourHistoryTravelsWithTheProjectAndReplacesTheHistoryFile)
{
    // The history file lies outside the test's own folder, so it is deleted before and after to
    // keep other runs from mixing in their colours.
    ColorHistoryAddon::getColorHistoryFile().deleteFile();
    ColourProjectApp app;
    app.loadPhoto (120, 80);
    app.settle();
    app.setColorHistory (projectColours);
    const auto file = app.folder.get().getChildFile ("colours.jhp");
    ASSERT_TRUE (app.saveProject (file));

    // Fills the history to its full size of 27 with one colour that the project doesn't contain,
    // then saves it, so the file holds something to be pushed back.
    app.setColorHistory (std::vector<PackedArgb> (27, argb::pack (9, 9, 9, 9)));
    app.saveColorHistory();
    app.openProject (file);
    app.settle();
    EXPECT_TRUE (app.errors.isEmpty());
    EXPECT_EQ (app.getColorHistory(), projectColours);

    // The next start reads the project's colours first, the older entries after them.
    ColorHistoryAddon restarted;
    restarted.loadColorHistory();
    // The three project colours go in front and the total stays at 27, so 24 of the older entries
    // remain and index 3 is the first of them.
    ASSERT_EQ (restarted.getColorHistory().size(), 27u);
    EXPECT_EQ (std::vector<PackedArgb> (restarted.getColorHistory().begin(), restarted.getColorHistory().begin() + 3), projectColours);
    EXPECT_EQ (restarted.getColorHistory()[3], argb::pack (9, 9, 9, 9));
    ColorHistoryAddon::getColorHistoryFile().deleteFile();
}

// Writes one project per damaged value and opens each. Photo and effect must come back unchanged
// however the colour entries read.
TEST (Projects, ADamagedColourHistoryStillOpensTheProject)
{
    ColorHistoryAddon::getColorHistoryFile().deleteFile();
    ColourProjectApp app;
    app.loadPhoto (90, 60);
    app.effectSelected (1);
    app.settle();
    app.setColorHistory (projectColours);
    const auto good = app.folder.get().getChildFile ("good.jhp");
    ASSERT_TRUE (app.saveProject (good));
    projectFile::Contents contents;
    ASSERT_TRUE (projectFile::read (good, contents));
    SxPropertySet saved;
    app.effect()->saveState (saved, {});

    // Counts that make no sense read as no colours or at most the history's size; a damaged
    // colour byte reads as 0 (-1: any count up to the history's size).
    struct Damage
    {
        const char* key;
        const char* value;
        int colours;
    };
    // "1e9" gives 1 because reading stops at the first character that isn't a digit. The last
    // three rows damage a single channel, so all three colours are still counted.
    const Damage damages[] = {
        { "totalColors", "-4", 0 },           { "totalColors", "4000000000", -1 },
        { "totalColors", "99999999999999999999", -1 }, { "totalColors", "many", 0 },
        { "totalColors", "1e9", 1 },          { "ColorRed0", "not a number", 3 },
        { "ColorGreen1", "-99999999999", 3 }, { "ColorAlpha2", "2147483648", 3 },
    };
    for (const auto& damage : damages)
    {
        SCOPED_TRACE (juce::String (damage.key) + " = " + damage.value);
        // Each round damages a fresh copy, so the faults don't add up from one row to the next.
        auto settings = contents.settings;
        settings.setValue (damage.key, damage.value);
        const auto file = app.folder.get().getChildFile ("damaged.jhp");
        ASSERT_TRUE (projectFile::write (file, settings, *contents.source, contents.dpiWidth, contents.dpiHeight, nullptr));

        // Replaces photo and effect before each opening, so a project that failed to load couldn't
        // pass on the state of the previous round.
        app.loadPhoto (30, 20);
        app.effectSelected (0);
        app.settle();
        app.openProject (file);
        app.settle();
        EXPECT_TRUE (app.errors.isEmpty());
        ASSERT_NE (app.getSourceImage(), nullptr);
        EXPECT_TRUE (sameBytes (*app.getSourceImage(), *contents.source));
        SxPropertySet reopened;
        app.effect()->saveState (reopened, {});
        EXPECT_EQ (reopened.getAllProperties().getDescription(), saved.getAllProperties().getDescription());
        // The upper bound holds for each row; the exact count is checked only where the table
        // gives one.
        EXPECT_LE (app.getColorHistory().size(), 27u);
        if (damage.colours >= 0)
            EXPECT_EQ (app.getColorHistory().size(), (size_t) damage.colours);
    }
    ColorHistoryAddon::getColorHistoryFile().deleteFile();
}
