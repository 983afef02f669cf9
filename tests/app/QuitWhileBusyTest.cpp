// Quitting while the picture renders at full size or while a saved photo is still being written.
// Each case runs the real application object and window in a process of its own (a gtest death
// test), because a quit ends the process's message loop for good; the parent then looks at what
// the quit left on disk.

#include "support/FileResultAssertions.h"
#include "AppTestSupport.h"

#include "app/GenericApplication.h"
#include "app/MurovelBWApp.h"
#include "files/ImageSavePanelModel.h"
#include "files/PhotoLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <unistd.h>

using namespace apptest;

namespace
{
/** The product's component; the save panel answers at once with a PNG in the chosen folder. */
struct QuitRecordingComponent : MurovelBWAppComponent
{
    void runSavePanel (ImageSavePanelModel model, SavePanelCompletion completion) override
    {
        ++panels;
        model.configure();
        model.setDirectory (saveFolder);
        model.selectFormatIndex (2);
        completion (1, model);
        if (afterSaveStarted)
            afterSaveStarted();
    }

    juce::File saveFolder;
    int panels = 0;
    std::function<void()> afterSaveStarted;
};

struct QuitTestApp : MurovelBWApp
{
    GenericAppComponent* createAppComponent() override
    {
        component = new QuitRecordingComponent();
        return component;
    }
    QuitRecordingComponent* component = nullptr;
};

/** Calls the function on the message thread every few milliseconds until it answers true. */
struct Poller : juce::Timer
{
    explicit Poller (std::function<bool()> f) : step (std::move (f)) { startTimer (5); }
    ~Poller() override { stopTimer(); }
    void timerCallback() override
    {
        if (step())
            stopTimer();
    }
    std::function<bool()> step;
};

/** A folder both the test and its child process use: made by the parent, named to the child
    through the environment. */
juce::File sharedFolder (const char* variable)
{
    if (auto* existing = std::getenv (variable))
        return juce::File (existing);
    auto folder = juce::File::createTempFile ("quit-test");
    folder.createDirectory();
    setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    return folder;
}

[[noreturn]] void finish (bool ok, const juce::String& why)
{
    if (! ok)
        std::cerr << "quit test: " << why << std::endl;
    // Skips the leak check at exit: the framework's display and font caches are still held.
    _exit (ok ? 0 : 1);
}

/** Starts the application with a large photo in the folder, saves it and quits by the window's
    close button while the picture renders at full size or, with the flag, while the saved file
    is written. Ends the process: 0 when the quit ran its course. */
void runQuitScenario (const juce::File& folder, bool duringWrite)
{
    setenv ("XDG_DATA_HOME", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    setenv ("MUROVEL_NO_OPENGL", "1", 1);

    const auto photo = folder.getChildFile ("photo.png");
    {
        juce::Image picture (juce::Image::ARGB, 3200, 2400, true);
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0, 0, juce::Colours::teal, 3200, 2400, false));
        g.fillAll();
        juce::FileOutputStream out (photo);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    QuitTestApp app;
    app.createMainWindow();
    auto* component = app.component;
    component->saveFolder = folder.getChildFile ("saved");
    component->saveFolder.createDirectory();
    if (! component->loadImageFile (photo, true))
        finish (false, "the photo did not load");
    pumpUntil ([&] { return ! GenericAppComponent::isPreviewRendering() && ! component->isRenderBusy(); });

    auto* peer = app.getMainWindow()->getPeer();
    bool closed = false, stoppedDuringJob = false;
    int writesAtClose = 0;
    const auto close = [&]
    {
        closed = true;
        peer->handleUserClosingWindow();
        stoppedDuringJob = component->isActivityJobRunning() && juce::MessageManager::getInstance()->hasStopMessageBeenSent();
    };

    std::unique_ptr<Poller> poller;
    if (duringWrite)
        component->afterSaveStarted = [&]
        {
            writesAtClose = component->getPendingPhotoWriteCount();
            juce::MessageManager::callAsync (close);
        };
    else
        poller = std::make_unique<Poller> ([&]
        {
            if (! component->isActivityJobRunning())
                return false;
            close();
            return true;
        });

    juce::MessageManager::callAsync ([component] { component->savePhoto(); });

    // The loop runs until the quit message arrives, as the application's own loop would.
    const auto end = juce::Time::getMillisecondCounter() + 240000;
    while (juce::MessageManager::getInstance()->runDispatchLoopUntil (20))
        if (juce::Time::getMillisecondCounter() > end)
            finish (false, "the application never quit");

    poller.reset();
    app.shutdown();
    if (! closed)
        finish (false, "the window was never closed");
    if (stoppedDuringJob)
        finish (false, "the quit ended the full-size render's modal loop while its worker ran");
    if (duringWrite && writesAtClose == 0)
        finish (false, "the photo was written before the quit came");
    if (! duringWrite && component->panels != 0)
        finish (false, "the save panel opened after the user quit");
    if (duringWrite && component->getPendingPhotoWriteCount() != 0)
        finish (false, "a write still ran after shutdown");
    finish (true, {});
}

juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    // Hidden files too: a write in progress is a hidden temporary file.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST (ApplicationQuitDeathTest, QuitDuringTheFullSizeRenderWaitsForItAndOpensNoSavePanel)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto folder = sharedFolder ("MUROVEL_QUIT_RENDER_FOLDER");
    EXPECT_EXIT (runQuitScenario (folder, false), ::testing::ExitedWithCode (0), "");

    const auto support = folder.getChildFile ("data").getChildFile ("Murovel Zezor & Vurud");
    EXPECT_FALSE (support.getChildFile ("origBeforeEdit.tmp").exists()) << "the swap file stays";
    EXPECT_TRUE (namesIn (folder.getChildFile ("saved")).isEmpty()) << namesIn (folder.getChildFile ("saved")).joinIntoString (", ");
    folder.deleteRecursively();
    unsetenv ("MUROVEL_QUIT_RENDER_FOLDER");
}

TEST (ApplicationQuitDeathTest, QuitWhileAPhotoIsWrittenLeavesTheWholeFileAndNoTemporaryOne)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto folder = sharedFolder ("MUROVEL_QUIT_WRITE_FOLDER");
    EXPECT_EXIT (runQuitScenario (folder, true), ::testing::ExitedWithCode (0), "");

    const auto support = folder.getChildFile ("data").getChildFile ("Murovel Zezor & Vurud");
    EXPECT_FALSE (support.getChildFile ("origBeforeEdit.tmp").exists()) << "the swap file stays";
    const auto saved = folder.getChildFile ("saved");
    EXPECT_EQ (namesIn (saved), juce::StringArray ("photo.png"));
    LoadedPhoto written;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (saved.getChildFile ("photo.png"), written)));
    ASSERT_NE (written.image, nullptr);
    EXPECT_EQ (written.image->getWidth(), 3200);
    EXPECT_EQ (written.image->getHeight(), 2400);
    folder.deleteRecursively();
    unsetenv ("MUROVEL_QUIT_WRITE_FOLDER");
}
