/*
 * Exercises a preset browser whose tabs are the folders on disk, inside a real main window. The
 * fixture points XDG_DATA_HOME at a temporary folder and fills it with preset folders before it
 * creates the window, and teardown destroys the window before the variable goes back. The tests
 * call the browser's methods or click its tabs, then pump messages until the delayed work behind
 * them has run. Saves and preview restarts end in an app component that only records them, so the
 * tests read their results there.
 */
#include "app/MurovelBWAppComponent.h"
#include "app/PresetManagerCategory.h"
#include "app/TovaMainWindow.h"
#include "files/PresetSegmentController.h"
#include "foundation/EmbeddedResources.h"
#include "platform/SupportFolder.h"
#include "uikit/SxNamingDialog.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
/** A product that shows its presets by folder, with the projects folder first. */
struct FolderBrowsingApp : MurovelBWAppComponent
{
    bool usesPresetCategories() const override { return true; }
    bool showsProjectsInBrowser() const override { return true; }
    // Writes a real file as well as recording it, so saving the same name a second time meets an
    // existing project.
    bool saveProject (const juce::File& file) override { saved.add (file); return file.replaceWithText ("project"); }
    void restartPresetPreviews() override { ++restarts; }
    juce::Array<juce::File> saved;
    int restarts = 0;
};

/** Answers "Replace Project?" as the test says instead of asking. */
struct TestBrowser : PresetManagerCategory
{
    bool replace = false;
    bool confirmReplaceProject (const juce::String&) override { return replace; }
};

struct FolderBrowserFixture : ::testing::Test
{
    void SetUp() override
    {
        // getenv gives null for an unset variable, which juce::String turns into an empty string.
        // Teardown then sets the variable to empty, which the XDG rules treat like unset.
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        root = platform::applicationSupportFolder (product::name).getChildFile ("EffectPresets");
        // Plain text order, even ignoring case, would put "b 10" before "B 2"; natural order
        // compares 2 with 10. The lower-case "projects" is a different folder from "Projects"
        // where file names are case-sensitive.
        for (auto name : { "b 10", "B 2", "a", "projects" })
            root.getChildFile (name).createDirectory();
        int size = 0;
        const char* preset = getEmbeddedResource ("Murovel_10_pre", size);
        ASSERT_NE (preset, nullptr);
        for (auto name : { "a/one.pre", "a/two.pre", "B 2/three.pre" })
            root.getChildFile (name).replaceWithData (preset, (size_t) size);

        window = std::make_unique<TovaMainWindow> ([] { return new FolderBrowsingApp(); });
        component = static_cast<FolderBrowsingApp*> (window->getAppComponent());
        // Null if the app made another kind of preset manager, which the first test checks.
        browser = dynamic_cast<PresetManagerCategory*> (component->getPresetManager());
    }

    void TearDown() override
    {
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }

    // A failed assertion in here leaves only this helper; the calling test goes on.
    void openStrip()
    {
        browser->openStrip();
        ASSERT_TRUE (waitUntilIdle (*component));
    }

    juce::StringArray listed() const
    {
        juce::StringArray names;
        for (const auto& f : browser->getImageList()->getPresetFiles())
            names.add (f.getFileName());
        // Sorted by name, so the tests compare which files are listed and not their order on
        // screen.
        names.sort (false);
        return names;
    }

    testsupport::TemporaryFolder folder;
    juce::String previous;
    juce::File root;
    std::unique_ptr<TovaMainWindow> window;
    FolderBrowsingApp* component = nullptr;
    PresetManagerCategory* browser = nullptr;
};
} // namespace

TEST_F (FolderBrowserFixture, TabsAreTheFoldersInNaturalOrderWithProjectsFirst)
{
    ASSERT_NE (browser, nullptr);
    // The product's own preset folders are installed beside the test's: only the test's count.
    const auto mine = [] (const juce::StringArray& names) {
        juce::StringArray kept;
        for (const auto& n : names)
            if (juce::StringArray ({ "Projects", "projects", "a", "B 2", "b 10" }).contains (n))
                kept.add (n);
        return kept;
    };
    // The filter would keep "projects" too, so this also proves that the lower-case folder gets no
    // tab of its own.
    EXPECT_EQ (mine (browser->getEffectTabs()->getTabNames()), juce::StringArray ({ "Projects", "a", "B 2", "b 10" }));
    EXPECT_TRUE (root.getChildFile ("Projects").isDirectory());
    EXPECT_TRUE (listed().isEmpty()); // the projects folder is shown first, still empty

    PresetManagerCategory plain; // the projects flag off: folders as they are
    const auto plainNames = mine (plain.getEffectTabNames());
    // The four created folders plus "Projects", which was not among them and exists by now. Only
    // the first three are compared next, leaving the order of the two project names open.
    ASSERT_EQ (plainNames.size(), 5);
    EXPECT_EQ (juce::StringArray (plainNames.strings.getRawDataPointer(), 3), juce::StringArray ({ "a", "B 2", "b 10" }));

    // No folder at all: one tab whose folder need not exist.
    root.deleteRecursively();
    PresetManagerCategory empty;
    EXPECT_TRUE (empty.getEffectTabNames().isEmpty());
}

TEST_F (FolderBrowserFixture, ClickingAFolderTabListsItsPresetsAndIsRemembered)
{
    openStrip();
    // Index 1 is "a", because "Projects" takes index 0. triggerClick posts a message, so the
    // selection changes only once messages are pumped.
    browser->getEffectTabs()->getTab (1)->triggerClick(); // through the tab row, as a click goes
    EXPECT_TRUE (pumpUntil ([this] { return browser->getEffectTabs()->getSelectedIndex() == 1; }));
    ASSERT_TRUE (pumpUntil ([this] { return listed().size() == 2; }));
    EXPECT_EQ (listed(), juce::StringArray ({ "one.pre", "two.pre" }));
    EXPECT_EQ (browser->getCurrentPresetFolder(), root.getChildFile ("a"));
    EXPECT_EQ (component->getUserSettings()->getIntValue ("LastPresetCategory"), 1);
    // Counted since the window was created: opening the strip and clicking the tab may cause one
    // restart between them.
    EXPECT_EQ (component->restarts, 1);
    const auto shot = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("folder-browser.png");
    // juce::FileOutputStream appends to an existing file, so an old picture has to go first. The
    // picture is for looking at; no check reads it.
    shot.deleteFile();
    {
        juce::FileOutputStream out (shot);
        juce::PNGImageFormat().writeImageToStream (component->createComponentSnapshot (component->getLocalBounds()), out);
    }

    // By name: exact letter case only.
    browser->selectFolderTabByName ("b 2");
    EXPECT_EQ (browser->getEffectTabs()->getSelectedIndex(), 1);
    browser->selectFolderTabByName ("B 2");
    EXPECT_EQ (browser->getEffectTabs()->getSelectedIndex(), 2);
    EXPECT_EQ (listed(), juce::StringArray ({ "three.pre" }));

    // A disabled browser ignores tabs.
    browser->setEnabled (false);
    // Calls the browser's callback directly, so its own check is tested and not the tab button's.
    // If it were obeyed, the selection would go from 2 back to 1.
    browser->segmentClicked (1, browser->getEffectTabs(), browser->getEffectTabs()->getTab (1));
    EXPECT_EQ (browser->getEffectTabs()->getSelectedIndex(), 2);
}

TEST_F (FolderBrowserFixture, ProjectsOpenFromTheirFolderAndPresetsElsewhereApply)
{
    const auto project = root.getChildFile ("Projects/trip.jhp");
    project.replaceWithText ("p");
    // Selects the tab again so that the list takes in the file just written.
    browser->selectEffectTab (0);
    EXPECT_EQ (listed(), juce::StringArray ({ "trip.jhp" }));

    juce::Array<juce::File> opened;
    browser->projectOpener = [&opened] (const juce::File& f) { opened.add (f); };
    browser->presetChosen (project);
    browser->presetChosen (project); // a second choice while waiting only replaces the file
    ASSERT_TRUE (pumpUntil ([&] { return ! opened.isEmpty(); }));
    // Waits past the first opening, so that a second one, if the repeated choice caused it, would
    // be in the array compared next.
    ASSERT_TRUE (waitUntilIdle (*component));
    EXPECT_EQ (opened, juce::Array<juce::File> ({ project }));

    // With the flag off, a file in a folder named "Projects" is a preset like any other.
    browser->setPendingAction (false);
    browser->presetChosen (project);
    ASSERT_TRUE (waitUntilIdle (*component));
    EXPECT_EQ (opened.size(), 1);
}

TEST_F (FolderBrowserFixture, SavingAProjectAsksForANameAndAsksBeforeReplacing)
{
    // The save button asks for a project name in the projects tab, for a preset name elsewhere.
    TestBrowser own;
    // Set before the interface is built, so that the list starts on "Projects".
    own.setPendingAction (true);
    component->addChildComponent (own);
    own.buildInterface();
    ASSERT_EQ (own.getImageList()->getListName(), "Projects");
    juce::Button* addButton = nullptr;
    for (auto* child : own.getChildren())
        if (child->getName() == "addPresetButton")
            addButton = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (addButton, nullptr);

    const auto dialogTitle = [this] {
        for (auto* child : component->getChildren())
            if (auto* dialog = dynamic_cast<SxNamingDialog*> (child))
                return dialog->getName();
        return juce::String();
    };
    own.buttonClicked (addButton);
    EXPECT_EQ (dialogTitle(), "PresetSaveDialog");
    auto* dialog = [this] {
        for (auto* child : component->getChildren())
            if (auto* d = dynamic_cast<SxNamingDialog*> (child))
                return d;
        return static_cast<SxNamingDialog*> (nullptr);
    }();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getCallback(), &own);
    // The dialog is closed by hand, so it must leave the modal state before it is deleted. Left in
    // place, it would satisfy the later wait for the dialog's return at once.
    component->exitModalComponent (dialog);
    delete dialog;

    own.nameEntered ("trip", nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return ! component->saved.isEmpty() && ! own.isTimerRunning (PresetManagerCategory::saveProjectTimerId); }));
    EXPECT_EQ (component->saved[0], root.getChildFile ("Projects/trip.jhp"));
    EXPECT_EQ (listed().size(), 0); // the window's browser is not the one that saved

    // The name exists: Cancel brings the naming dialog back, OK replaces.
    own.replace = false;
    own.nameEntered ("trip", nullptr);
    // The refusal takes effect within the call: no save is scheduled, while the dialog comes back
    // later through messages.
    EXPECT_FALSE (own.isTimerRunning (PresetManagerCategory::saveProjectTimerId));
    ASSERT_TRUE (pumpUntil ([&] { return dialogTitle().isNotEmpty(); }));
    for (auto* child : component->getChildren())
        if (auto* d = dynamic_cast<SxNamingDialog*> (child))
        {
            component->exitModalComponent (d);
            delete d;
            // Deleting the dialog changes the child list being walked, so the loop must stop here.
            break;
        }
    own.replace = true;
    own.nameEntered ("trip", nullptr);
    // Two saves in all, so the cancelled attempt saved nothing. The browser must also be settled
    // before it is taken out of the component, which does not own it.
    ASSERT_TRUE (pumpUntil ([&] { return component->saved.size() == 2 && own.isSettled(); }));
    component->removeChildComponent (&own);
}
