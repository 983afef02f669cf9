/*
 * Starts the application object and its main window inside temporary user folders and checks
 * start-up, settings, panels, quitting, presets, dropped files, OpenGL attachment and thumbnails.
 * FreshUserFolders redirects the data folder and therefore has to be constructed before the
 * application or window that reads it. RunningApp then makes the real window, while
 * RoutingComponent replaces the file operations with lists where only the routing matters. Tests
 * about a later start end the first application in an inner scope, change files or settings on the
 * disk, and start a second one on the same folders.
 */
#include "app/GenericAppComponentLayers.h"
#include "app/GenericApplication.h"
#include "app/PresetImageList.h"
#include "app/PresetManager.h"
#include "app/SxProShareSendToAppController.h"
#include "app/MurovelBWApp.h"
#include "app/MurovelBWAppComponent.h"
#include "app/SharedOpenGLContext.h"
#include "app/TovaMainWindow.h"
#include "foundation/PNGFileFormat.h"
#include "foundation/RAWJuceImageFormat.h"
#include "layers/Layer.h"
#include "platform/SettingsFile.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"
#include "../files/DamagedPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Gives the test its own support and runtime folders, so every start is a first start. */
struct FreshUserFolders
{
    // The old value is kept before the variable is overwritten. An unset variable is kept as an
    // empty string.
    FreshUserFolders()
    {
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    }
    // Objects declared after the folders are destroyed before this runs, so an application still
    // shuts down with the variable pointing at the test's folder.
    ~FreshUserFolders() { setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1); }

    juce::File supportFolder() const { return folder.get().getChildFile ("Murovel Zezor & Vurud"); }
    juce::File settingsFile() const { return supportFolder().getChildFile ("Murovel Zezor & Vurud.plist"); }

    testsupport::TemporaryFolder folder;
    juce::String previous;
};

/** The product's component with the file operations the window routes recorded. */
struct RoutingComponent : MurovelBWAppComponent
{
    // Notes the path, with " fit" added when fitting was asked for, and reports success without
    // reading the file.
    bool loadImageFile (const juce::File& file, bool fit) override
    {
        loaded.add (file.getFullPathName() + (fit ? " fit" : ""));
        return true;
    }
    void openProject (const juce::File& file) override { projects.add (file.getFullPathName()); }

    juce::StringArray loaded, projects;
};

/** A started application: the product's application object with its window made, as
    initialise makes it, but without the single-instance channel. */
struct RunningApp
{
    // The window has to be created before the two pointers are fetched, as they are read once and
    // not refreshed.
    RunningApp()
    {
        app.createMainWindow();
        window = app.getMainWindow();
        component = app.getAppComponent();
    }

    // The window and component pointers below are obtained from this object and must not be used
    // once it is gone.
    MurovelBWApp app;
    TovaMainWindow* window = nullptr;
    GenericAppComponent* component = nullptr;
};
} // namespace

TEST (TovaMainWindow, ContentSizeFollowsTheDisplaysUserAreas)
{
    // The first number is the display width, the other two the expected content size. A display of
    // 800 gets the same 1024 by 601 as one of 1920, so the content may be wider than the display.
    const struct { int width; int w; int h; } cases[] = {
        { 1920, 1024, 601 }, { 3413, 1024, 664 }, { 5120, 1536, 998 }, { 7680, 1920, 1497 }, { 800, 1024, 601 },
    };
    for (const auto& c : cases)
    {
        const auto size = TovaMainWindow::contentSizeForDisplayWidth (c.width);
        EXPECT_EQ (size.x, c.w) << c.width;
        EXPECT_EQ (size.y, c.h) << c.width;
    }
}

TEST (TovaMainWindow, CommandLineTextNamesOnePath)
{
    // The whole text counts as a single path. Surrounding quotes go, as do the stray quotes and
    // backslashes before the first slash in the third case, but a space does not split: two paths
    // in a row stay one string.
    const struct { const char* text; const char* path; } cases[] = {
        { "/tmp/a.jpg", "/tmp/a.jpg" },
        { "\"/tmp/with space.jpg\"", "/tmp/with space.jpg" },
        { "\"\"\\\\/tmp/x.png\"", "/tmp/x.png" },
        { "/tmp/a.jpg /tmp/b.jpg", "/tmp/a.jpg /tmp/b.jpg" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TovaMainWindow::pathFromCommandLineText (c.text), juce::String (c.path)) << c.text;
}

TEST (TovaMainWindow, OpensProjectsByNameAndOnlyExistingPhotos)
{
    FreshUserFolders folders;
    testsupport::TemporaryFolder files;
    const auto photo = files.get().getChildFile ("a photo.jpg");
    photo.replaceWithText ("x");
    const auto other = files.get().getChildFile ("b.jpg");
    other.replaceWithText ("x");

    RoutingComponent* component = nullptr;
    // The pointer stays null until the window calls the factory, which stores the component it
    // hands over so the lists can be checked afterwards.
    TovaMainWindow window ([&component] { return component = new RoutingComponent(); });

    window.openFile ("\"" + photo.getFullPathName() + "\"");
    // Projects are recognised by their extension in mixed case, and they are passed on although
    // nothing exists under these paths.
    window.openFile ("/nowhere/Project.JhP");
    window.openFile ("/nowhere/old.jRp");
    window.openFile (files.get().getFullPathName());                        // a folder
    window.openFile ("/nowhere/missing.jpg");                               // no such file
    // Read as one path, this text names no existing file, so neither photo is opened.
    window.openFile (photo.getFullPathName().quoted() + " " + other.getFullPathName()); // two files
    window.openFile ({});

    EXPECT_EQ (component->loaded, juce::StringArray (photo.getFullPathName() + " fit"));
    EXPECT_EQ (component->projects, juce::StringArray ({ "/nowhere/Project.JhP", "/nowhere/old.jRp" }));
}

TEST (GenericApplication, HandOverTextMakesRelativePathsAbsoluteAndQuotesSpaces)
{
    testsupport::TemporaryFolder folder;
    folder.get().getChildFile ("my photo.jpg").replaceWithText ("x");
    // The four arguments cover a relative name that exists in the folder, an absolute path, a flag
    // and a relative name that does not exist. The first alone is made absolute, and it gets
    // quotes because of its space; the others pass through as written.
    const auto text = GenericApplication::handOverText ({ "my photo.jpg", "/abs/b.jpg", "--flag", "missing.jpg" },
                                                        folder.get());
    EXPECT_EQ (text, folder.get().getChildFile ("my photo.jpg").getFullPathName().quoted() + " /abs/b.jpg --flag missing.jpg");
}

TEST (Application, StartsWithTitleSizeMenusAndAFirstStartsSettings)
{
    FreshUserFolders folders;
    RunningApp running;
    ASSERT_NE (running.window, nullptr);
    auto& component = *running.component;

    EXPECT_EQ (running.window->getName(), "Murovel Zezor & Vurud");
    EXPECT_TRUE (running.window->isVisible());
    EXPECT_EQ (running.window->getContentComponent(), &component);
    // The test display is 1920 pixels wide.
    EXPECT_EQ (component.getWidth(), 1024);
    EXPECT_EQ (component.getHeight(), 601);

    EXPECT_EQ (component.getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Window", "Help" }));
    const auto fileMenu = component.getMenuForIndex (0, "File");
    // The iterator starts before the first item, so next() has to succeed before getItem() is
    // used. The loop further down then leaves the text of the last item in lastText.
    juce::PopupMenu::MenuItemIterator first (fileMenu);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.getItem().text, "About Murovel Zezor & Vurud");
    juce::String lastText;
    while (first.next())
        lastText = first.getItem().text;
    EXPECT_EQ (lastText, "Quit");

    // The settings file lives in the support folder; the first start records the version,
    // installs the built-in presets and marks the one-time rebuild done.
    auto* settings = component.getUserSettings();
    ASSERT_NE (settings, nullptr);
    // The cast to a reference throws if the settings object is of another type, which fails the
    // test as well.
    EXPECT_EQ (dynamic_cast<platform::SettingsFile&> (*settings).getFile(), folders.settingsFile());
    EXPECT_EQ (settings->getIntValue ("lastVersionNumber"), 132613);
    EXPECT_TRUE (settings->getBoolValue ("hasRebuilt21Presets"));
    EXPECT_TRUE (settings->getBoolValue ("freshProject"));
    // The search is recursive because the presets lie in folders of the single effects. The 60 is
    // the sum over all of them.
    const auto presets = folders.supportFolder().findChildFiles (juce::File::findFiles, true, "*.pre");
    EXPECT_EQ (presets.size(), 60);
}

TEST (Application, WindowStateIsSavedOnMoveAndRestoredAtTheNextStart)
{
    FreshUserFolders folders;
    juce::String saved;
    {
        // This application has to be gone before the second one starts, so that the restored state
        // can come from the file alone.
        RunningApp running;
        auto* settings = running.component->getUserSettings();
        // No message loop runs between the move and the read, so the move itself has to store the
        // state.
        running.window->setTopLeftPosition (40, 50);
        saved = settings->getValue ("windowSavedState");
        EXPECT_TRUE (saved.isNotEmpty());
        // Written to the disk at once, not after the settings file's delay.
        EXPECT_TRUE (folders.settingsFile().loadFileAsString().contains ("windowSavedState"));
        platform::saveSettings (*running.component->getUserSettings());
    }
    // Restoring during construction writes nothing back: the stored state is the one saved.
    RunningApp again;
    // Comparing with the text saved by the first run covers both halves: the window took the state
    // over, and the setting did not change while it did.
    EXPECT_EQ (again.window->getWindowStateAsString(), saved);
    EXPECT_EQ (again.component->getUserSettings()->getValue ("windowSavedState"), saved);
}

TEST (Application, PanelsOpenAfterShowAsTheyWereLeft)
{
    FreshUserFolders folders;
    {
        RunningApp running;
        auto& component = *running.component;
        auto* panel = component.getEffectControlComponent();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getX(), component.getWidth()); // parked beyond the right edge

        // Opening starts here and not in the constructor, which is why the panel was still parked
        // in the check above.
        component.startAfterShow();
        // The left edge travels from the full width to 256 pixels short of it, from 1024 to 768 at
        // the default size. The timer must have stopped as well, since the position alone could be
        // reached with the timer still running.
        ASSERT_TRUE (apptest::pumpUntil ([&] { return panel->getX() == component.getWidth() - 256 && ! component.isTimerRunning (101); }));
        EXPECT_TRUE (component.getUserSettings()->getBoolValue ("effectControlComponentOpened"));

        // Hiding writes the choice, so the next start leaves the panel closed.
        component.triggerControl (component.findControl ("arrowRightButton"));
        const bool hidden = apptest::pumpUntil ([&] { return panel->getX() == component.getWidth(); });
        ASSERT_TRUE (hidden) << panel->getX() << " " << component.getWidth();
        // The default of true matters: a key that was not written would read as true and fail, so
        // only a stored false passes.
        EXPECT_FALSE (component.getUserSettings()->getBoolValue ("effectControlComponentOpened", true));
    }
    RunningApp again;
    again.component->startAfterShow();
    // A panel that stays closed gives no event to wait for. Waiting for idle lets a wrongly
    // started opening finish, so that the position check would notice it.
    ASSERT_TRUE (apptest::waitUntilIdle (*again.component));
    EXPECT_EQ (again.component->getEffectControlComponent()->getX(), again.component->getWidth());
}

TEST (Application, QuitDeletesTheSwapFileAndTheQuitAlertsCancelAllowsTheNextQuit)
{
    FreshUserFolders folders;
    RunningApp running;
    auto& component = *running.component;

    // The swap file is made by hand, so no photo has to be loaded to see it deleted.
    const auto swap = folders.supportFolder().getChildFile ("origBeforeEdit.tmp");
    swap.replaceWithText ("pixels");
    EXPECT_TRUE (component.quitRequested());
    EXPECT_FALSE (swap.exists());
    EXPECT_TRUE (component.quitRequested()); // nothing to delete is no error

    // In the Apple Photos kind the alert decides; Cancel takes the quit request back.
    component.setHostKind (HostKind::applePhotos);
    // The answer false holds the quit back while the request itself stays noted, as isQuitting
    // shows.
    EXPECT_FALSE (component.quitRequested());
    EXPECT_TRUE (component.isQuitting());
    // A bare component with the button's name is enough, since the name is what ties it to the
    // Cancel action.
    juce::Component cancel ("pluginQuitAlertCancelButton");
    component.controlChanged (&cancel);
    EXPECT_FALSE (component.isQuitting());
    // Put to standalone so that the shutdown at the end of the scope does not run in the Apple
    // Photos kind.
    component.setHostKind (HostKind::standalone);
}

TEST (Application, BuiltInPresetsAreRewrittenOnlyAfterAnUpgradeOrForAnEmptiedFolder)
{
    // Each case: the version the settings file last saw, and whether the first effect's preset
    // folder is emptied down to one file before the start; then which folders get their
    // built-in presets back.
    const struct { int lastVersion; bool emptyFirst; bool firstRewritten; bool othersRewritten; } cases[] = {
        { 132613, false, false, false }, // a later start of the same version
        { 132352, false, true, true },   // from 2.5.x: every effect's presets are rewritten
        { 140000, false, false, false }, // a newer settings file: nothing, the version is overwritten
        { 132613, true, true, false },   // the user emptied one folder: that one only
    };

    // Each case has its own folders and two starts. The first installs the presets and stores the
    // version to be tested; the files are then altered with no application running, and the second
    // start shows what is written again.
    for (const auto& c : cases)
    {
        FreshUserFolders folders;
        std::vector<juce::File> folderOf;
        {
            RunningApp first;
            // The folders are collected while the application runs, because the effect pointers
            // are not valid after it.
            for (auto* effect : first.component->getCurrentCategory().effects)
                folderOf.push_back (effect->getEffectPresetFolder());
            first.component->getUserSettings()->setValue ("lastVersionNumber", c.lastVersion);
            // Saved explicitly so that the changed version is on the disk for the next start.
            platform::saveSettings (*first.component->getUserSettings());
        }
        // The checks below index the folders 0 to 2, so another number has to stop the test here.
        ASSERT_EQ (folderOf.size(), 3u);

        // A changed built-in preset shows whether its folder was written again.
        for (auto& folder : folderOf)
            folder.getChildFile (folder.findChildFiles (juce::File::findFiles, false, "*.pre")[0].getFileName())
                .replaceWithText ("changed");
        // Emptying also removes the file marked "changed", which is why this case is judged by a
        // file count and not by the marker. The user's own preset is added afterwards, so the
        // folder has one file and no built-in one.
        if (c.emptyFirst)
        {
            for (auto& file : folderOf[0].findChildFiles (juce::File::findFiles, false))
                file.deleteFile();
            folderOf[0].getChildFile ("Mine.pre").replaceWithText ("mine");
        }

        // True while a preset still holds the marker text, which means that its folder was not
        // written again.
        auto changedLeft = [] (const juce::File& folder)
        {
            for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.pre"))
                if (file.loadFileAsString() == "changed")
                    return true;
            return false;
        };

        RunningApp again;
        const auto label = juce::String (c.lastVersion) + (c.emptyFirst ? " emptied" : "");
        if (c.emptyFirst)
        {
            // The 21 files are 20 built-in presets and the user's own, whose content must have
            // survived.
            EXPECT_EQ (folderOf[0].findChildFiles (juce::File::findFiles, false, "*.pre").size(), 21) << label;
            EXPECT_EQ (folderOf[0].getChildFile ("Mine.pre").loadFileAsString(), "mine") << label;
        }
        else
        {
            // The marker remains exactly when no rewrite is expected: with 132352 stored it is
            // gone from all three folders, with 140000 it is still there.
            EXPECT_EQ (changedLeft (folderOf[0]), ! c.firstRewritten) << label;
        }
        EXPECT_EQ (changedLeft (folderOf[1]), ! c.othersRewritten) << label;
        EXPECT_EQ (changedLeft (folderOf[2]), ! c.othersRewritten) << label;
        // Holds for a newer file too: a stored 140000 is brought down to 132613.
        EXPECT_EQ (again.component->getUserSettings()->getIntValue ("lastVersionNumber"), 132613) << label;
    }
}

TEST (Application, DroppedProjectFilesAreAcceptedButLoadedAsPhotosWithoutProjectSupport)
{
    FreshUserFolders folders;
    RoutingComponent* component = nullptr;
    TovaMainWindow window ([&component] { return component = new RoutingComponent(); });

    EXPECT_TRUE (component->isInterestedInFileDrag ({ "/tmp/work.JHP" }));
    // Two files are dropped and the list ends up with the first alone. The entry has no " fit"
    // after it, so the load was asked for without fitting.
    component->filesDropped ({ "/tmp/work.JHP", "/tmp/other.jpg" }, 5, 5);
    EXPECT_EQ (component->loaded, juce::StringArray ("/tmp/work.JHP"));
    EXPECT_TRUE (component->projects.isEmpty());

    component->setHostKind (HostKind::applePhotos);
    // The same component refuses the project file once its host kind has changed, so the kind is
    // looked at for each drag.
    EXPECT_FALSE (component->isInterestedInFileDrag ({ "/tmp/work.jhp" }));
    component->setHostKind (HostKind::standalone);
}

TEST (Application, OpenGLIsSwitchedOffByTheEnvironment)
{
    // Unset, empty and "0" leave OpenGL allowed; the other values tried, a number and a word,
    // switch it off.
    const struct { const char* value; bool allowed; } cases[] = {
        { nullptr, true }, { "", true }, { "0", true }, { "1", false }, { "yes", false },
    };
    for (const auto& c : cases)
    {
        if (c.value == nullptr)
            unsetenv ("MUROVEL_NO_OPENGL");
        else
            setenv ("MUROVEL_NO_OPENGL", c.value, 1);
        EXPECT_EQ (sharedgl::isAllowed(), c.allowed) << (c.value != nullptr ? c.value : "unset");
    }
    setenv ("MUROVEL_NO_OPENGL", "1", 1);
    juce::Component target;
    // Attaching with the switch set must do nothing and raise no error, so callers need not ask
    // isAllowed first.
    sharedgl::attachTo (target);
    EXPECT_FALSE (sharedgl::context().isAttached());
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    unsetenv ("MUROVEL_NO_OPENGL");
}

TEST (Application, OpenGLIsDetachedWhileTheWindowIsResizedAndAttachedAfterwards)
{
#if defined(MUROVEL_ADDRESS_SANITIZER)
    // The framework's X11 attachment never frees its visual list and the virtual display's
    // software GL driver keeps its context memory: LeakSanitizer would report both at exit.
    GTEST_SKIP() << "runs in the normal build";
#endif
    FreshUserFolders folders;
    unsetenv ("MUROVEL_NO_OPENGL");
    {
        RunningApp running;
        auto& window = *running.window;
        sharedgl::attachTo (window);
        ASSERT_TRUE (sharedgl::context().isAttached());

        // Steps of a live resize closer together than the end-of-resize wait keep it detached.
        for (int step = 0; step < 4; ++step)
        {
            window.setSize (window.getWidth() + 10, window.getHeight() + 5);
            // No messages are handled between the resize and this check, so the context has to be
            // detached within setSize itself.
            EXPECT_FALSE (sharedgl::context().isAttached()) << step;
            EXPECT_TRUE (window.isWaitingForResizeEnd());
        }
        EXPECT_FALSE (sharedgl::context().isAttached());
        // The wait for the end of the resize can run out only while messages are handled, which is
        // why the context comes back here and not in the loop above.
        ASSERT_TRUE (apptest::pumpUntil ([&] { return sharedgl::context().isAttached(); }));
        EXPECT_FALSE (window.isWaitingForResizeEnd());
        // The context is shared and outlives this window, so it has to let go before the window is
        // destroyed at the end of the scope.
        sharedgl::detach();
    }
}

TEST (Application, DamagedThumbnailsAndIconsLeaveTheProgramUpWithThePhotoRendered)
{
    // Each case: a damaged picture named as the first preset's thumbnail (raster kinds only)
    // and as the icon of an installed application; then a start, a photo opened and rendered.
    const auto cases = damagedpictures::everyFile (".jpg");

    FreshUserFolders folders;
    juce::File firstPreset;
    {
        RunningApp first; // installs the built-in presets
        auto* list = first.component->getPresetManager()->getImageList();
        ASSERT_FALSE (list->getButtons().isEmpty());
        // The file is copied out because the button is gone when this application ends.
        firstPreset = list->getButtons()[0]->getPresetFile();
    }
    // A thumbnail has the name of its preset with the extension "jpg" and lies in the same folder.
    const auto thumbnail = firstPreset.withFileExtension ("jpg");
    // Has no extension yet; each case adds "png" or "svg" to suit its kind of picture.
    const auto icon = folders.folder.get().getChildFile ("icons/viewer");
    // Desktop entries are looked for in "applications" below the data folder, which is the test's
    // own folder here.
    const auto entry = folders.folder.get().getChildFile ("applications/damaged-viewer.desktop");
    ASSERT_TRUE (entry.getParentDirectory().createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what.toStdString());
        // A case of another kind removes the thumbnail left by the case before it, so that just
        // its icon is damaged.
        if (c.extension == ".jpg")
            photofixtures::writeBytes (thumbnail, c.bytes);
        else
            thumbnail.deleteFile();
        // Bytes of the ".jpg" cases are stored under a "png" name, the rest under "svg".
        const auto iconFile = icon.withFileExtension (c.extension == ".jpg" ? "png" : "svg");
        ASSERT_TRUE (iconFile.getParentDirectory().createDirectory());
        photofixtures::writeBytes (iconFile, c.bytes);
        // The entry has to be complete, with a command and an image type, or the application would
        // not be listed and its icon not be tried.
        ASSERT_TRUE (entry.replaceWithText ("[Desktop Entry]\nType=Application\nName=Damaged Viewer\nExec=viewer %f\n"
                                            "MimeType=image/png;\nIcon=" + iconFile.getFullPathName() + "\n"));

        RunningApp running;
        auto& component = *running.component;
        component.startAfterShow(); // as the application does once it has started
        auto* list = component.getPresetManager()->getImageList();
        ASSERT_FALSE (list->getButtons().isEmpty());
        EXPECT_EQ (list->getButtons()[0]->getPresetFile(), firstPreset);
        EXPECT_TRUE (list->getButtons()[0]->getNormalImage().isValid()); // its own thumbnail or the placeholder

        auto& layers = dynamic_cast<GenericAppComponentLayers&> (component);
        // Gives null as long as there is no controller or its list lacks the entry, so it can
        // serve as the condition of the wait below. It searches again at each call and keeps no
        // pointer from an earlier state of the list.
        auto damagedApp = [&layers]() -> const platform::DesktopApplication* {
            if (auto* controller = layers.getSendToController())
                for (const auto& a : controller->getApplications())
                    if (a.name == "Damaged Viewer")
                        return &a;
            return nullptr;
        };
        ASSERT_TRUE (apptest::pumpUntil ([&damagedApp] { return damagedApp() != nullptr; }));
        EXPECT_TRUE (layers.getSendToController()->getIconForApplication (*damagedApp()).isValid()); // the placeholder

        ASSERT_TRUE (component.loadImageFile (photofixtures::smallJpeg(), true));
        // Waits for a first result before waiting for idle, because the program could count as
        // idle before the render has begun.
        ASSERT_TRUE (apptest::pumpUntil ([&component] { return component.getRenderResult() != nullptr; }));
        ASSERT_TRUE (apptest::waitUntilIdle (component));
        // Equal widths show that the result was rendered from the photo just loaded, at the size
        // of the working copy.
        EXPECT_EQ (component.getRenderResult()->getWidth(), component.getWorkingImage()->getWidth());
        EXPECT_TRUE (running.window->isVisible());
    }
}

TEST (Application, ThumbnailsBesideThePresetsShowInEveryFormTheProgramReads)
{
    FreshUserFolders folders;
    juce::File presets[2];
    {
        RunningApp first; // installs the built-in presets
        auto* list = first.component->getPresetManager()->getImageList();
        ASSERT_GE (list->getButtons().size(), 2);
        presets[0] = list->getButtons()[0]->getPresetFile();
        presets[1] = list->getButtons()[1]->getPresetFile();
    }

    // Under the ".jpg" name the strip looks for: the program's raw form and a PNG.
    RAWJuceImageFormat raw;
    PNGFileFormat png;
    // Each format gets its own colour, so a mixed-up pair of thumbnails would show. Both store
    // pixels without loss, which allows the exact comparison at the end.
    const struct { juce::ImageFileFormat* format; juce::Colour colour; } stored[] = {
        { &raw, juce::Colours::red },
        { &png, juce::Colours::green },
    };
    for (int i = 0; i < 2; ++i)
    {
        juce::Image picture (juce::Image::ARGB, 40, 40, true);
        picture.clear (picture.getBounds(), stored[i].colour);
        juce::MemoryOutputStream out;
        ASSERT_TRUE (stored[i].format->writeImageToStream (picture, out));
        // Written while no application runs; the second start below has to find the files by
        // itself.
        ASSERT_TRUE (presets[i].withFileExtension ("jpg").replaceWithData (out.getData(), out.getDataSize()));
    }

    RunningApp again;
    auto* list = again.component->getPresetManager()->getImageList();
    ASSERT_GE (list->getButtons().size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Checks the order first: the colours can be matched to the buttons only if the presets
        // come in the same sequence as in the first start.
        EXPECT_EQ (list->getButtons()[i]->getPresetFile(), presets[i]);
        const auto image = list->getButtons()[i]->getNormalImage();
        // The width of 40 and the colour in the middle together show that the stored picture was
        // decoded and that no placeholder took its place.
        EXPECT_EQ (image.getWidth(), 40) << i;
        EXPECT_EQ (image.getPixelAt (20, 20), stored[i].colour) << i;
    }
}

