/*
 * Plays the part of the Photos extension: it builds a container folder with a photo and a settings
 * sidecar, gives their paths to the component as launch paths, and checks loading, settings and
 * the way back. Renders are only counted, so the tests call renderComplete() and timerCallback()
 * by hand to step through the delayed use of the sidecar. Applying writes the photo first, then
 * the sidecar, and quits only when both succeed. A failure at either step leaves an alert and a
 * running application.
 */
#include "AppTestSupport.h"
#include "files/PhotoLoader.h"
#include "files/PhotosSidecar.h"
#include "uikit/SxRoundRectangleButton.h"
#include "../files/PhotoFixtures.h"

using namespace photofixtures;

namespace
{
/** The product component whose renders, alerts and quitting are recorded. */
struct PhotosApp : apptest::TestApp
{
    void startRender (bool, const PixelRegion*) override { ++renders; }
    // Lets a test hold the component in the busy state for as long as it needs, without a render
    // thread.
    bool isRenderBusy() const override { return busy; }
    void reportPhotoError (const juce::String& title, const juce::String& message) override
    {
        errors.add (title + ": " + message);
    }
    void quitAfterPhotosApply() override { ++quits; }

    // Reads the value back through the effect's saved state, the same route the sidecar is written
    // by. A key that is not there gives an empty string, which counts as 0 when read as a float.
    juce::String effectValue (const char* key)
    {
        SxPropertySet state;
        effect()->saveState (state, {});
        return state.getValue (key, {});
    }

    bool busy = false;
    int renders = 0, quits = 0;
    juce::StringArray errors;
};

/** The extension's container with a photo and a sidecar in it. */
struct Container
{
    // The defaults give a path that switches Photos mode on; tests pass other folders to show
    // which paths do not.
    Container (const juce::String& containerName = "Library/Containers/com.example.PhotosPlugin/Data",
               const juce::String& photoName = "x.JPG")
    {
        folder = root.get().getChildFile (containerName);
        folder.createDirectory();
        photo = writeTransparentPhoto (folder, photoName);
        sidecar = folder.getChildFile ("x.photosData");
        SxPropertySet settings;
        // A value the effect does not have on its own, so finding it later proves that the sidecar
        // was applied.
        settings.setValue ("contrastOutsideStrength", "0.123");
        EXPECT_TRUE (photosSidecar::write (sidecar, settings).wasOk());
    }
    testsupport::TemporaryFolder root;
    juce::File folder, photo, sidecar;
};
} // namespace

TEST (PhotosMode, LaunchPathsSwitchItOnAndTheWalkEndsAtTheSidecar)
{
    // The mode needs both a Containers folder and the plugin's name in the path, in upper or lower
    // case. With "sp" the walk stops at the sidecar and never reaches the photo; with "mdps" the
    // sidecar that does not exist and the folder are passed over, and both real files are taken.
    const struct
    {
        const char* container;
        const char* order; // p: photo, s: sidecar, m: a missing sidecar, d: a folder named like one
        HostKind hostKind;
        bool photoLoaded, sidecarKept;
    } cases[] = {
        { "Library/Containers/PhotosPlugin/Data", "ps", HostKind::applePhotos, true, true },
        { "Library/Containers/PhotosPlugin/Data", "sp", HostKind::applePhotos, false, true },
        { "library/containers/x.photospluginext", "ps", HostKind::applePhotos, true, true },
        { "Library/Containers/PhotosPlugin/Data", "mdps", HostKind::applePhotos, true, true },
        { "Library/Containers/PhotosPlugin/Data", "pm", HostKind::applePhotos, true, false },
        { "Library/Containers/Other/Data", "ps", HostKind::standalone, false, false },
        { "Library/PhotosPlugin/Data", "ps", HostKind::standalone, false, false },
    };

    for (const auto& c : cases)
    {
        Container box (c.container);
        const auto folder = box.folder.getChildFile ("y.photosData");
        folder.createDirectory();
        juce::StringArray paths;
        // Turns each letter into a path. The photo's path is put in quotes, so the detection has
        // to remove them before it can open the file.
        for (const char* p = c.order; *p != 0; ++p)
            paths.add (*p == 'p' ? box.photo.getFullPathName().quoted()
                     : *p == 's' ? box.sidecar.getFullPathName()
                     : *p == 'd' ? folder.getFullPathName()
                                 : box.folder.getChildFile ("missing.photosData").getFullPathName());

        PhotosApp app;
        app.detectPhotosPluginFiles (paths);
        SCOPED_TRACE (juce::String (c.container) + " " + c.order);
        EXPECT_EQ (app.getHostKind(), c.hostKind);
        EXPECT_EQ (app.getCurrentFile() == box.photo, c.photoLoaded);
        EXPECT_EQ (app.getPhotosSidecarFile() == box.sidecar, c.sidecarKept);
        EXPECT_EQ (app.getPendingPresetFile() == box.sidecar, c.sidecarKept);

        auto* apply = dynamic_cast<SxRoundRectangleButton*> (app.findControl ("savePhotoButton"));
        EXPECT_EQ (apply != nullptr, c.hostKind == HostKind::applePhotos);
        if (apply != nullptr)
        {
            EXPECT_EQ (apply->getTooltip(), "Apply your image back to Photos.");
            EXPECT_EQ (apply->getLabel()->getText(), "Apply to Photo");
        }
    }
}

TEST (PhotosMode, SidecarSettingsApplyOnceAfterTheFirstRenderEvenWhenItWasBusy)
{
    Container box;
    PhotosApp app;
    app.detectPhotosPluginFiles ({ box.photo.getFullPathName(), box.sidecar.getFullPathName() });
    ASSERT_EQ (app.getCurrentFile(), box.photo) << app.errors.joinIntoString ("\n");
    // Makes sure the value differs before the sidecar is applied; otherwise the check at the end
    // would prove nothing.
    ASSERT_NE (app.effectValue ("contrastOutsideStrength").getFloatValue(), 0.123f);

    // The first finished render schedules the sidecar; later ones do not.
    app.renderComplete();
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::photosSidecarTimerId));
    // Stopped by hand, so that a running timer after the second renderComplete() could only have
    // been started by that call.
    app.stopTimer (GenericAppComponent::photosSidecarTimerId);
    app.renderComplete();
    EXPECT_FALSE (app.isTimerRunning (GenericAppComponent::photosSidecarTimerId));

    // Still busy: tried again shortly, nothing applied yet.
    app.busy = true;
    const int rendersBefore = app.renders;
    app.timerCallback (GenericAppComponent::photosSidecarTimerId);
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::photosSidecarTimerId));
    EXPECT_FALSE (app.isPhotosSidecarApplied());
    EXPECT_EQ (app.renders, rendersBefore);

    app.busy = false;
    app.timerCallback (GenericAppComponent::photosSidecarTimerId);
    EXPECT_TRUE (app.isPhotosSidecarApplied());
    // The number passes through text and a float on its way, so it is compared with a small
    // tolerance.
    EXPECT_NEAR (app.effectValue ("contrastOutsideStrength").getFloatValue(), 0.123f, 1e-6f);
    EXPECT_EQ (app.renders, rendersBefore + 1);

    // A late extra callback must not apply the settings again, as that would overwrite what the
    // user has changed since; no new render shows that it did nothing.
    app.timerCallback (GenericAppComponent::photosSidecarTimerId);
    EXPECT_EQ (app.renders, rendersBefore + 1);
}

TEST (PhotosMode, ApplyWritesThePhotoInPlaceAndTheSidecarThenQuits)
{
    // JPEG has no alpha, so the transparent photo is laid on white, whichever way the extension is
    // spelled. PNG and TIFF keep their transparency.
    const struct { const char* name; bool onWhite; } cases[] = {
        { "x.JPG", true },
        { "x.jpeg", true },
        { "x.png", false },
        { "x.tif", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Container box ("Containers/PhotosPlugin", c.name);
        PhotosApp app;
        app.detectPhotosPluginFiles ({ box.photo.getFullPathName(), box.sidecar.getFullPathName() });
        app.savePhoto();
        ASSERT_EQ (app.errors.joinIntoString ("\n"), "");
        EXPECT_EQ (app.quits, 1);

        apptest::expectAppliedOverTransparentPhoto (box.photo, c.onWhite);
        // Only the photo and the sidecar may remain in the container, so no temporary file from
        // the writing is left behind.
        EXPECT_EQ (box.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

        // The sidecar must hold the effect's whole current state and not just the one setting it
        // was launched with.
        SxPropertySet kept, expected;
        ASSERT_TRUE (photosSidecar::read (box.sidecar, kept));
        app.effect()->saveState (expected, {});
        EXPECT_EQ (kept.getAllProperties(), expected.getAllProperties());
    }
}

TEST (PhotosMode, FailuresAreShownAndTheApplicationStays)
{
    {
        PhotosApp app;
        app.enterPhotosMode();
        app.savePhoto();
        EXPECT_EQ (app.quits, 0);
        EXPECT_TRUE (app.errors[0].startsWith ("Photo Not Applied: There is no photo")) << app.errors[0];
    }
    {
        // The sidecar became a folder after launch: the photo is written, the folder stays.
        Container box;
        PhotosApp app;
        app.detectPhotosPluginFiles ({ box.photo.getFullPathName(), box.sidecar.getFullPathName() });
        // Creating a file inside the path makes the path a folder, and one that is not empty, so
        // it cannot simply be replaced by a sidecar file.
        ASSERT_TRUE (box.sidecar.deleteFile() && box.sidecar.getChildFile ("keep").create());
        app.savePhoto();
        EXPECT_EQ (app.quits, 0);
        ASSERT_EQ (app.errors.size(), 1);
        EXPECT_TRUE (app.errors[0].startsWith ("Settings Not Kept")) << app.errors[0];
        EXPECT_TRUE (box.sidecar.getChildFile ("keep").existsAsFile());
        // A JPEG starts with the byte 0xFF, so the photo is in place as a JPEG even though the
        // settings could not be kept.
        EXPECT_EQ (readBytes (box.photo)[0], 0xFF);
    }
    {
        // The photo's path became a folder: nothing is written over it.
        Container box;
        PhotosApp app;
        app.detectPhotosPluginFiles ({ box.photo.getFullPathName(), box.sidecar.getFullPathName() });
        const auto sidecarBefore = readBytes (box.sidecar);
        ASSERT_TRUE (box.photo.deleteFile() && box.photo.createDirectory());
        app.savePhoto();
        EXPECT_EQ (app.quits, 0);
        EXPECT_EQ (app.errors.size(), 1);
        EXPECT_TRUE (box.photo.isDirectory());
        // When the photo cannot be written the sidecar stays as it was, so the stored settings
        // never describe an edit that the photo did not receive.
        EXPECT_EQ (readBytes (box.sidecar), sidecarBefore);
    }
}
