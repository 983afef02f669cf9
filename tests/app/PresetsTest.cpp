/*
 * Drives presets through a complete application component: saving the current effect or layer
 * stack to a file, applying files back, and rendering small previews on a worker thread. The cases
 * share one fixture that loads a photo, keeps presets under a folder wiped before and after use,
 * and answers the replace question from a flag. Much of the work is finished by timers and
 * messages, so a check on a late result has to pump the message loop first. State is compared as
 * saved property sets, and renders and undo steps are counted as differences around a call.
 */
#include "AppTestSupport.h"

#include "files/PresetContainer.h"
#include "files/PresetFileOrder.h"
#include "files/RenderPresetImagePreviewsThread.h"
#include "layers/GrainTextureCache.h"
#include "foundation/ResourceArchive.h"
#include "foundation/ResourceArchiveWriter.h"
#include "layers/BlackWhite.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace apptest;

namespace
{
/** A main component with a photo, an empty preset root and a scripted replace answer. */
struct PresetApp : TestApp
{
    // The root is emptied before the photo loads, so presets left by an earlier run can't be found
    // by the file counts or raise replace questions.
    PresetApp()
    {
        presetRoot().deleteRecursively();
        loadPhoto (900, 600);
        settle();
    }

    // Previews stop before the folder goes, because their worker reads preset files from it.
    ~PresetApp() override
    {
        stopPresetPreviews();
        presetRoot().deleteRecursively();
    }

    juce::File presetRoot() const { return getApplicationSupportFolder().getChildFile ("EffectPresets"); }

    // Uses an expectation, not an assertion, so a timeout marks the test as failed but lets it run
    // on to its cleanup.
    void settle() { EXPECT_TRUE (waitUntilIdle (*this)); }

    // Stands in for the question to the user: the name is recorded so a test can count and compare
    // the questions, and the scripted answer picks the path the save takes.
    bool confirmReplacePreset (const juce::String& name) override
    {
        replaceQuestions.add (name);
        return replaceAnswer;
    }

    // Asks for the effect anew on each call, so the result follows the component even if applying
    // a preset has put another layer object in place.
    juce::StringPairArray effectState()
    {
        SxPropertySet set;
        effect()->saveState (set, {});
        return set.getAllProperties();
    }

    bool replaceAnswer = true;
    juce::StringArray replaceQuestions;
};

/** Deletes the naming dialogs left on the main component and the timers a save started. */
void closeDialogs (PresetApp& app)
{
    // Both timers are stopped first, so that no strip rebuild or preview run starts from a save
    // while the test is being torn down.
    app.stopTimer (GenericAppComponent::presetStripRebuildTimerId);
    app.stopTimer (GenericAppComponent::presetPreviewTimerId);
    // Counts down because a deleted component removes itself from its parent and shifts the later
    // children. Deleting index 3 of 5 moves index 4 down to 3, which has been visited already.
    for (int i = app.getNumChildComponents(); --i >= 0;)
        if (dynamic_cast<SxNamingDialog*> (app.getChildComponent (i)) != nullptr)
            delete app.getChildComponent (i);
}

/** The keys whose values differ, for failure messages. */
juce::String differences (const juce::StringPairArray& a, const juce::StringPairArray& b)
{
    juce::String text;
    // A key missing from the second set reads as an empty string here, so it is listed with
    // nothing after the slash.
    for (const auto& key : a.getAllKeys())
        if (a[key] != b[key])
            text << key << ": " << a[key] << " / " << b[key] << "\n";
    // Adds the keys that the first pass can't see. With x=1 on one side and x=2, y=3 on the other,
    // the text is "x: 1 / 2" followed by "y: - / 3".
    for (const auto& key : b.getAllKeys())
        if (! a.containsKey (key))
            text << key << ": - / " << b[key] << "\n";
    return text;
}

// Sends the settings through a fresh layer of the same type and saves them again. The expected
// state thus includes whatever loading does to the values, and the layer passed in keeps its own
// settings.
juce::StringPairArray stateAfterLoading (Layer& like, const SxPropertySet& settings)
{
    auto other = like.createInstance();
    other->loadState (settings, {});
    SxPropertySet set;
    other->saveState (set, {});
    return set.getAllProperties();
}

/** A picture of three vertical bands: red on the left sixth, blue on the right sixth, green
    between. */
OwnedImage threeBands (int width, int height)
{
    OwnedImage picture (new SxImageRgbaBytes (width, height));
    // The band width is an integer division: at 1301 columns it is 216, so red covers 0 to 215,
    // blue starts at 1085, and green takes the rest.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel (x < width / 6 ? argb::pack (255, 255, 0, 0)
                                             : (x >= width - width / 6 ? argb::pack (255, 0, 0, 255) : argb::pack (255, 0, 255, 0)),
                               x, y);
    return picture;
}
} // namespace

// Saves over a built-in preset, which changes the file's form from XML to a container, and then
// checks the file on disk, the thumbnail and the settings read back.
TEST (Presets, SaveWritesTheEffectIntoAContainerAndReplacesABuiltInOfTheSameName)
{
    PresetApp app;
    const auto folder = app.getCurrentPresetFolder();
    EXPECT_EQ (folder, app.presetRoot().getChildFile (app.effect()->getPresetFolderName()));

    // A built-in preset of the same name: XML with a thumbnail beside it.
    app.effect()->installEmbeddedPresets();
    const auto builtIns = presetFileOrder::findPresetFiles (folder);
    ASSERT_EQ (builtIns.size(), 20);
    // Taking the name from the installed list guarantees the collision, whatever the built-in
    // presets are called.
    const auto name = builtIns[0].getFileNameWithoutExtension();
    // The picture must exist beforehand, or the later check that it is gone would prove nothing.
    ASSERT_TRUE (folder.getChildFile (name + ".jpg").existsAsFile());

    app.savePreset (name, false);
    const auto saved = folder.getChildFile (name + ".pre");
    juce::FileInputStream in (saved);
    EXPECT_EQ (in.readInt(), presetContainer::ver3Magic);
    // The loose picture belonged to the replaced preset. The container carries its own thumbnail,
    // so a leftover file would show the old look beside the new preset.
    EXPECT_FALSE (folder.getChildFile (name + ".jpg").exists());
    EXPECT_TRUE (presetContainer::readThumbnail (saved).isValid());

    SxPropertySet back;
    juce::StringArray lines;
    ASSERT_EQ (presetContainer::readPresetFile (saved, back, lines), presetContainer::PresetForm::binary);
    EXPECT_EQ (back.getAllProperties(), app.effectState()) << differences (back.getAllProperties(), app.effectState());
    // Saving only starts these timers. The strip rebuild and the new previews come later from the
    // message loop, which this test doesn't pump again.
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::presetStripRebuildTimerId));
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::presetPreviewTimerId));
}

// Checks the order inside a save: files of the same name under other extensions may go only after
// the new file has been written. Deleting them first would lose both the old preset and the new
// one.
TEST (Presets, ASaveThatCannotBeWrittenKeepsThePresetsOfTheSameName)
{
    PresetApp app;
    const auto folder = app.getCurrentPresetFolder();
    const auto layerPreset = folder.getChildFile ("Mine.prel");
    const auto thumbnail = folder.getChildFile ("Mine.jpg");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (layerPreset.replaceWithText ("kept"));
    ASSERT_TRUE (thumbnail.replaceWithText ("kept"));
    ASSERT_TRUE (folder.getChildFile ("Mine.pre").createDirectory()); // the name is taken by a folder

    app.savePreset ("Mine", false);
    // The placeholder text tells an untouched file from one that was deleted or written again.
    EXPECT_EQ (layerPreset.loadFileAsString(), "kept");
    EXPECT_EQ (thumbnail.loadFileAsString(), "kept");
    closeDialogs (app);
}

// Walks one name through its outcomes: free, refused, agreed, and taken by a preset with the other
// extension. The order matters, since each step relies on the files and the dialog left by the one
// before.
TEST (Presets, NamingDialogAsksBeforeReplacingAndReopensAfterARefusal)
{
    PresetApp app;
    const auto folder = app.getCurrentPresetFolder();

    app.showSavePresetDialog();
    auto* dialog = app.getCurrentNamingDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "PresetSaveDialog");

    // Empty names and dialogs other than the current one save nothing.
    app.nameEntered ({}, dialog);
    // It has the same component name as the real dialog, so only the pointer can tell the two
    // apart. closeDialogs deletes it at the end.
    auto* stranger = new SxNamingDialog ("PresetSaveDialog", nullptr, "Save Preset"); // the main component's child
    app.nameEntered ("Stranger", stranger);
    // Not even the folder may appear: it is created by the first real save, not by opening the
    // dialog.
    EXPECT_FALSE (folder.exists());

    app.nameEntered ("Mine", dialog);
    const auto file = folder.getChildFile ("Mine.pre");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (app.replaceQuestions.isEmpty());

    // Refused: nothing written, the dialog comes back 400 ms later.
    file.replaceWithText ("kept");
    app.replaceAnswer = false;
    // The same dialog pointer is used again after a successful save, so that save must leave the
    // dialog alive and current.
    app.nameEntered ("Mine", dialog);
    EXPECT_EQ (app.replaceQuestions, juce::StringArray ("Mine"));
    EXPECT_EQ (file.loadFileAsString(), "kept");
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::reopenPresetDialogTimerId));
    // Both conditions are needed: the old dialog may still be current, or there may be none for a
    // moment, before the timer creates the new one.
    ASSERT_TRUE (pumpUntil ([&] { return app.getCurrentNamingDialog() != dialog && app.getCurrentNamingDialog() != nullptr; }));

    // Agreed: replaced by a container.
    app.replaceAnswer = true;
    app.nameEntered ("Mine", app.getCurrentNamingDialog());
    juce::FileInputStream in (file);
    EXPECT_EQ (in.readInt(), presetContainer::ver3Magic);

    // A layer preset of the name counts as existing too.
    folder.getChildFile ("Layered.prel").replaceWithText ("x");
    app.nameEntered ("Layered", app.getCurrentNamingDialog());
    // The three questions are the refused "Mine", the agreed "Mine" and "Layered". The very first
    // save asked nothing because no file had that name.
    EXPECT_EQ (app.replaceQuestions.size(), 3);
    EXPECT_TRUE (folder.getChildFile ("Layered.pre").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Layered.prel").exists());
    closeDialogs (app);
}

// Mirrors the effect dialog for whole layer stacks: the file gets the other extension, the
// contents come from the selected layers, and a refusal must bring back this dialog and not the
// effect one.
TEST (Presets, LayerPresetDialogSavesTheSelectedLayersAndReopensOnItsOwnTimer)
{
    PresetApp app;
    const auto folder = app.getCurrentPresetFolder();
    app.showSaveLayerPresetDialog();
    auto* dialog = app.getCurrentNamingDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "PresetLayersSaveDialog");

    // An effect preset of the name is asked about, then replaced by the layer preset.
    folder.getChildFile ("Stack.pre").create();
    // The file in the way is empty, so its existence alone has to trigger the question; its
    // contents can't matter.
    app.nameEntered ("Stack", dialog);
    EXPECT_EQ (app.replaceQuestions, juce::StringArray ("Stack"));
    EXPECT_FALSE (folder.getChildFile ("Stack.pre").exists());
    const auto saved = folder.getChildFile ("Stack.prel");
    SxPropertySet back, expected;
    juce::StringArray lines;
    ASSERT_EQ (presetContainer::readPresetFile (saved, back, lines), presetContainer::PresetForm::binary);
    app.getLayerManager().saveSelectedLayers (expected);
    // Guards the next comparison, since two empty sets would also be equal.
    EXPECT_GT (expected.getAllProperties().size(), 0);
    EXPECT_EQ (back.getAllProperties(), expected.getAllProperties());

    // Refused: the layer dialog comes back on its own timer.
    app.replaceAnswer = false;
    app.nameEntered ("Stack", dialog);
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::reopenLayerPresetDialogTimerId));
    EXPECT_FALSE (app.isTimerRunning (GenericAppComponent::reopenPresetDialogTimerId));
    ASSERT_TRUE (pumpUntil ([&] { return app.getCurrentNamingDialog() != dialog && app.getCurrentNamingDialog() != nullptr; }));
    EXPECT_EQ (app.getCurrentNamingDialog()->getName(), "PresetLayersSaveDialog");
    closeDialogs (app);
}

// Builds a small archive holding one preset and one other file, then lets the component choose at
// random. With a single valid candidate the outcome is fixed, so the test can name the file it
// expects.
TEST (Presets, RandomBundledPresetReplacesTheStackFromAnArchiveGroup)
{
    struct BundledApp : PresetApp
    {
        juce::StringArray getBundledPresetGroups() const override { return groups; }
        juce::StringArray groups;
    } app;

    // The state shipped in the archive has no grain, so rendering it needs no texture.
    auto& shipped = dynamic_cast<BlackWhite&> (*app.effect());
    shipped.randomize();
    shipped.getParameters().grainFileName = {};
    SxPropertySet stack;
    app.getLayerManager().saveLayers (stack, {});
    const auto shippedState = app.effectState();
    const auto presetFile = app.folder.get().getChildFile ("Soft.pre");
    ASSERT_TRUE (presetContainer::write (presetFile, stack, nullptr));
    juce::MemoryBlock presetBytes;
    ASSERT_TRUE (presetFile.loadFileAsData (presetBytes));

    ResourceArchiveWriter writer (ResourceArchive::currentVersion);
    writer.addEntry ("Looks", "Looks/Soft.pre", presetBytes);
    // A decoy in the same group: a choice that didn't filter by file type could pick it. The 12 is
    // the length of the text without its terminator.
    writer.addEntry ("Looks", "Looks/notes.txt", juce::MemoryBlock ("not a preset", 12));
    const auto archive = app.folder.get().getChildFile ("bundle.bin");
    ASSERT_TRUE (writer.writeToFile (archive));
    // The archive is set for the whole process, so it is reset below, before the expectations, and
    // later tests don't read from this one's folder.
    ResourceArchive::setArchiveFile (archive);

    shipped.randomize();
    shipped.getParameters().grainFileName = {};
    const auto before = app.effectState();
    // If the second random state happened to equal the shipped one, the check after applying would
    // pass without anything having been loaded.
    ASSERT_NE (before, shippedState);
    const int undoBefore = app.getUndo().getIndex();
    const int rendersBefore = app.log.size();

    app.applyRandomBundledPreset(); // no groups: nothing
    EXPECT_EQ (app.effectState(), before);

    app.groups = { "Looks" };
    app.applyRandomBundledPreset();
    app.settle();
    ResourceArchive::setArchiveFile ({});
    EXPECT_EQ (app.effectState(), shippedState) << differences (app.effectState(), shippedState);
    EXPECT_EQ (app.getPendingPresetFile().getFileName(), "Soft.pre");
    // The undo index stops at 4. From 0 a new step gives 1, while from 4 it stays at 4, which is
    // why the expected value is capped.
    EXPECT_EQ (app.getUndo().getIndex(), std::min (4, undoBefore + 1));
    EXPECT_EQ (app.log.size(), rendersBefore + 1);
}

// Writes the same settings in three readable forms, plus a text file and an empty one, and applies
// each in turn. Every case is measured from its own starting values, so the order of the table
// doesn't affect the result.
TEST (Presets, ApplyingEachFormLoadsTheEffectWithOneUndoStepAndOneRender)
{
    PresetApp app;
    const auto folder = app.presetRoot().getChildFile ("forms");
    ASSERT_TRUE (folder.createDirectory());

    // Settings that differ from the effect's current ones.
    auto other = app.effect()->createInstance();
    other->randomize();
    SxPropertySet settings;
    other->saveState (settings, {});
    const auto expected = stateAfterLoading (*app.effect(), settings);

    const auto ver3 = folder.getChildFile ("user.pre");
    ASSERT_TRUE (presetContainer::write (ver3, settings, nullptr));
    const auto xml = folder.getChildFile ("builtin.pre");
    xml.replaceWithText (settings.createXml()->toString());
    const auto ver2 = folder.getChildFile ("old.pre");
    {
        // The older form is written by hand: its magic number, then the property set. The inner
        // scope closes the stream, so the bytes are on disk before the file is applied.
        juce::FileOutputStream out (ver2);
        out.writeInt (presetContainer::ver2Magic);
        settings.writeToStream (out);
    }
    const auto text = folder.getChildFile ("legacy.pre");
    text.replaceWithText ("line one\nline two");
    const auto empty = folder.getChildFile ("empty.pre");
    empty.create();

    // The two flags are separate because of the text file: it changes no settings, yet still costs
    // an undo step and a render. The empty file does neither.
    const struct { juce::File file; bool loads, renders; } cases[] = {
        { ver3, true, true }, { xml, true, true }, { ver2, true, true }, { text, false, true }, { empty, false, false },
    };
    for (const auto& c : cases)
    {
        // Moves the effect away from the expected state, which the previous case may have left in
        // place; otherwise a preset that failed to load would go unnoticed.
        app.effect()->randomize();
        const auto before = app.effectState();
        const int undoBefore = app.getUndo().getIndex();
        const int rendersBefore = app.log.size();

        app.applyPresetFile (c.file);
        app.settle();

        // The file is remembered even when it turns out to be empty and nothing is applied.
        EXPECT_EQ (app.getPendingPresetFile(), c.file);
        if (c.loads)
            EXPECT_EQ (app.effectState(), expected) << c.file.getFileName() << "\n" << differences (app.effectState(), expected);
        else
            EXPECT_EQ (app.effectState(), before) << c.file.getFileName();
        EXPECT_EQ (app.getUndo().getIndex(), std::min (4, undoBefore + (c.renders ? 1 : 0))) << c.file.getFileName();
        EXPECT_EQ (app.log.size(), rendersBefore + (c.renders ? 1 : 0)) << c.file.getFileName();
    }
}

TEST (Presets, NothingIsAppliedWithoutAPhotoOrWhileAPreviewRenders)
{
    // Uses the plain component because the preset fixture loads a photo in its constructor, and
    // the first half needs there to be none.
    TestApp app;
    const auto file = app.folder.get().getChildFile ("p.pre");
    SxPropertySet settings;
    app.effect()->saveState (settings, {});
    settings.setFloatValue ("redSlider", 0.9f);
    ASSERT_TRUE (presetContainer::write (file, settings, nullptr));

    app.applyPresetFile (file);
    app.applyPendingPresetFile();
    EXPECT_EQ (app.log.size(), 0);
    // An index of -1 means that no undo step has been recorded yet.
    EXPECT_EQ (app.getUndo().getIndex(), -1);

    app.loadPhoto (300, 200);
    app.renderPreview();
    const int undoBefore = app.getUndo().getIndex();
    app.applyPresetFile (file); // dropped: the preview is still rendering
    // Waiting for the render to end gives a postponed apply the chance to show itself. The
    // unchanged index and the idle timer then show that the request was dropped, not queued.
    EXPECT_TRUE (pumpUntil ([&] { return ! app.isPreviewRendering() && ! app.isRenderBusy(); }));
    EXPECT_EQ (app.getUndo().getIndex(), undoBefore);
    EXPECT_FALSE (app.isTimerRunning (GenericAppComponent::pendingPresetFileTimerId));
}

// Pins the size limit from both sides: 5119999 bytes are applied within the call, while 5120000
// bytes, which is 5000 x 1024, already wait for the timer.
TEST (Presets, LargePresetFilesWaitForTheTimer)
{
    PresetApp app;
    SxPropertySet settings;
    app.effect()->saveState (settings, {});

    // Container bytes padded after the thumbnail to exact sizes; readers never look there.
    const struct { juce::int64 size; bool atOnce; } cases[] = { { 5119999, true }, { 5120000, false }, { 6 * 1024 * 1024, false } };
    for (const auto& c : cases)
    {
        const auto file = app.folder.get().getChildFile ("big" + juce::String (c.size) + ".pre");
        ASSERT_TRUE (presetContainer::write (file, settings, nullptr));
        {
            juce::FileOutputStream out (file);
            // The stream opens at the end of the existing file, so the zeros are appended. Nothing
            // has been written when the size is read, so a container of 20000 bytes gets 5099999
            // bytes of padding in the first case.
            juce::MemoryBlock padding ((size_t) (c.size - file.getSize()), true);
            out.write (padding.getData(), padding.getSize());
        }
        ASSERT_EQ (file.getSize(), c.size);

        const int undoBefore = app.getUndo().getIndex();
        app.applyPresetFile (file);
        // Reads the index straight after the call, before any message runs. This works only while
        // the index is below 4, since a step added at the top would leave it unchanged.
        EXPECT_EQ (app.getUndo().getIndex() != undoBefore, c.atOnce) << c.size;
        EXPECT_EQ (app.isTimerRunning (GenericAppComponent::pendingPresetFileTimerId), ! c.atOnce) << c.size;
        app.settle();
        if (! c.atOnce)
        {
            ASSERT_TRUE (pumpUntil ([&] { return app.getUndo().getIndex() != undoBefore; })) << c.size;
            app.settle();
        }
    }
}

TEST (PresetPreviews, SquareShowsTheCentreOfALandscapePhoto)
{
    // The sizes put the band edges right at the crop. The scale is 300 / 867, about 0.346, so the
    // 216 red columns shrink to about 74.7 and fall within the 75 that are cut off. A crop shifted
    // by a few columns would show red or blue.
    auto photo = threeBands (1301, 867);
    const auto square = RenderPresetImagePreviewsThread::makePreviewSquare (*photo);
    ASSERT_NE (square, nullptr);
    EXPECT_EQ (square->getWidth(), 300);
    EXPECT_EQ (square->getHeight(), 300);
    // The photo scales to 450 x 300 and loses 75 columns on each side: its outer sixths.
    EXPECT_EQ (square->getPixel (0, 150), argb::pack (255, 0, 255, 0));
    EXPECT_EQ (square->getPixel (299, 150), argb::pack (255, 0, 255, 0));
    EXPECT_EQ (square->getPixel (150, 0), argb::pack (255, 0, 255, 0));
}

TEST (PresetPreviews, EveryPresetOfAStyleIsRenderedFromTheCurrentPhoto)
{
    PresetApp app;
    app.effect()->installEmbeddedPresets();
    const auto files = app.getSortedPresetFiles();
    ASSERT_EQ (files.size(), 20);

    std::map<juce::String, OwnedImage> delivered;
    // The picture is cloned because the map keeps it beyond the callback. Keys are full paths, so
    // a preset delivered twice still counts once and a size of 20 means twenty different files.
    app.setRenderedPreviewSink ([&] (const juce::File& file, SxImageRgbaBytes& picture) {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        delivered[file.getFullPathName()] = OwnedImage (picture.clone());
    });

    // The previews wait for enabled controls.
    app.enableControls();
    // Starts the preview run through its own timer, with a delay of 1 ms in place of the usual
    // wait.
    app.startTimer (GenericAppComponent::presetPreviewTimerId, 1);
    ASSERT_TRUE (pumpUntil ([&] { return delivered.size() == 20; }, 60000));
    for (const auto& file : files)
    {
        // Looking up a path that was never delivered inserts a null picture, which the next
        // assertion catches.
        const auto& picture = delivered[file.getFullPathName()];
        ASSERT_NE (picture, nullptr) << file.getFileName();
        EXPECT_EQ (picture->getWidth(), 300);
        EXPECT_EQ (picture->getHeight(), 300);
    }

    // The previews are of this photo: another photo gives other pictures for the same preset.
    const auto& first = *delivered[files[0].getFullPathName()];
    auto otherPhoto = threeBands (900, 600);
    const auto otherSquare = RenderPresetImagePreviewsThread::makePreviewSquare (*otherPhoto);
    // Renders directly on the test's thread, without the worker, from a square made of another
    // photo. The preset and the effect stay the same, so a difference can come only from the
    // photo.
    const auto fromOther = RenderPresetImagePreviewsThread::renderPreset (*otherSquare, *app.effect(), files[0]);
    ASSERT_NE (fromOther, nullptr);
    EXPECT_FALSE (sameBytes (first, *fromOther));

    // And the presets differ from one another.
    int distinct = 0;
    for (int i = 1; i < files.size(); ++i)
        distinct += sameBytes (first, *delivered[files[i].getFullPathName()]) ? 0 : 1;
    // Each of the other 19 pictures is compared with the first one only, not with one another.
    EXPECT_EQ (distinct, 19);
}

TEST (PresetPreviews, TheStripDecodesItsGrainTexturesOnceReducedBeforeItsRenders)
{
    PresetApp app;
    app.effect()->installEmbeddedPresets();
    const auto files = app.getSortedPresetFiles();
    ASSERT_EQ (files.size(), 20);
    auto photo = threeBands (1301, 867);
    const auto square = RenderPresetImagePreviewsThread::makePreviewSquare (*photo);

    // The cache and its decode counter outlive a single test, so the cache is emptied and the
    // counter is read as a difference from here on.
    GrainTextureCache::clear();
    const int before = GrainTextureCache::getDecodeCount();
    RenderPresetImagePreviewsThread::decodeGrainTextures (*square, *app.effect(), files);
    const int decoded = GrainTextureCache::getDecodeCount() - before;
    EXPECT_GT (decoded, 1) << "the built-in presets use several grains";

    // The renders find every texture they need already decoded at their size.
    for (const auto& file : files)
        ASSERT_NE (RenderPresetImagePreviewsThread::renderPreset (*square, *app.effect(), file), nullptr) << file.getFileName();
    // A render that needed a texture not prepared above, or the same one at another size, would
    // have raised the count.
    EXPECT_EQ (GrainTextureCache::getDecodeCount() - before, decoded);
}

// First lets a worker run to its end to see which files it passes over, then destroys a second one
// in mid-run to see that its queued pictures go with it.
TEST (PresetPreviews, LayerPresetsAndCachedPreviewsAreSkippedAndAStoppedWorkerDeliversNothingMore)
{
    PresetApp app;
    const auto folder = app.presetRoot().getChildFile ("list");
    const auto layerFolder = app.presetRoot().getChildFile ("Layer_Presets");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (layerFolder.createDirectory());
    SxPropertySet settings;
    app.effect()->saveState (settings, {});

    juce::Array<juce::File> files;
    // Of the six files three must be rendered. The fourth drops out by its extension, "cached.pre"
    // through the list of cached files, and "e.pre", added below, because of its folder.
    for (auto name : { "a.pre", "b.pre", "c.pre", "d.prel", "cached.pre" })
    {
        files.add (folder.getChildFile (name));
        ASSERT_TRUE (presetContainer::write (files.getLast(), settings, nullptr));
    }
    files.add (layerFolder.getChildFile ("e.pre"));
    ASSERT_TRUE (presetContainer::write (files.getLast(), settings, nullptr));

    juce::StringArray delivered;
    auto receiver = [&] (const juce::File& file, SxImageRgbaBytes&) { delivered.add (file.getFileName()); };

    {
        // The cached entry differs from the listed file in case and must still match it.
        RenderPresetImagePreviewsThread worker (*app.getWorkingImage(), *app.effect(), files,
                                                { folder.getChildFile ("CACHED.pre") }, receiver);
        worker.startThread();
        ASSERT_TRUE (pumpUntil ([&] { return worker.isFinished(); }));
        EXPECT_EQ (worker.getPostedCount(), 3);
    }
    EXPECT_EQ (delivered, juce::StringArray ({ "a.pre", "b.pre", "c.pre" }));

    // Deleted as soon as the first picture is posted: the preset in hand is finished, the
    // pictures still queued are not delivered.
    delivered.clear();
    auto worker = std::make_unique<RenderPresetImagePreviewsThread> (*app.getWorkingImage(), *app.effect(), files,
                                                                      juce::Array<juce::File>(), receiver);
    worker->startThread();
    // The second condition ends the loop if the thread stops without posting anything, so a
    // failure can't hang the test.
    while (worker->getPostedCount() == 0 && worker->isThreadRunning())
        std::this_thread::yield(); // no message may run here: it would deliver the picture
    worker.reset();
    // A message posted now runs after every picture the worker had queued.
    bool queuedHandled = false;
    juce::MessageManager::callAsync ([&queuedHandled] { queuedHandled = true; });
    ASSERT_TRUE (pumpUntil ([&] { return queuedHandled; }));
    EXPECT_TRUE (delivered.isEmpty());
}

// Checks the comparison pair by pair, then the search and sort on real files.
TEST (PresetFileOrder, NaturalOrderIgnoringCase)
{
    // Digit runs compare as numbers: 2 comes before 10, and "a01" equals "a1". One run is longer
    // than a 64-bit integer can hold, so converting it to one would overflow. A digit ranks before
    // a letter, and a space after a digit.
    const struct { const char* a; const char* b; int sign; } cases[] = {
        { "b w 2.pre", "b w 10.pre", -1 }, { "x.pre", "x.prel", -1 }, { "a01", "a1", 0 },
        { "a1", "ab", -1 },                 { "a 1", "a1", 1 },       { "", "a", -1 },
        { "z99999999999999999999999", "z1", 1 }, { "sepia", "sepia 2", -1 },
    };
    for (const auto& c : cases)
    {
        const int result = presetFileOrder::compareNatural (c.a, c.b);
        // Reduces the result to its sign, since only that is promised: 7 becomes 1 and -3 becomes
        // -1.
        EXPECT_EQ ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign; sorting with a comparison that breaks this
        // rule has no reliable result.
        const int reverse = presetFileOrder::compareNatural (c.b, c.a);
        EXPECT_EQ ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " / " << c.a;
    }

    testsupport::TemporaryFolder folder;
    // Created out of order on purpose. The picture must be left out, while "Upper.PRE" must be
    // found despite its capitals and sort among the lower-case names.
    for (auto name : { "b w 10.pre", "B W 2.pre", "b w 1.pre", "x.prel", "x.pre", "skip.jpg", "Upper.PRE" })
        folder.get().getChildFile (name).create();
    auto files = presetFileOrder::findPresetFiles (folder.get());
    presetFileOrder::sortFiles (files);
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "b w 1.pre", "B W 2.pre", "b w 10.pre", "Upper.PRE", "x.pre", "x.prel" }));
    EXPECT_TRUE (presetFileOrder::findPresetFiles (folder.get().getChildFile ("missing")).isEmpty());
}

TEST (PresetFileOrder, FavouritesSetting)
{
    // A name counts only once a semicolon ends it, so "trailing" is dropped, and a lone semicolon
    // yields one empty name. Outer blanks go, but the space inside "Sepia 2" stays.
    const struct { const char* setting; juce::StringArray names; } cases[] = {
        { "", {} },
        { "  Sepia;Sepia 2;  ", { "Sepia", "Sepia 2" } },
        { "One;trailing", { "One" } },
        { ";", { "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (presetFileOrder::parseFavourites (c.setting), c.names) << c.setting;
    // The last name gets its semicolon too; without it, parsing the text again would lose that
    // name.
    EXPECT_EQ (presetFileOrder::formatFavourites ({ "Sepia", "Sepia 2" }), "Sepia;Sepia 2;");
}

// Makes two threads meet on the global spotlight list: the worker renders presets while the
// message loop clears and resets the spotlights. Only the number of deliveries is checked, not the
// pictures.
TEST (PresetPreviewThreads, WorkerRendersWhileTheMessageThreadEditsTheSharedSpotlights)
{
    PresetApp app;
    app.effect()->installEmbeddedPresets();
    // A plain integer is enough, as the receiver runs from the message loop and not on the worker.
    int deliveries = 0;
    RenderPresetImagePreviewsThread worker (*app.getWorkingImage(), *app.effect(), app.getSortedPresetFiles(), {},
                                            [&] (const juce::File&, SxImageRgbaBytes&) { ++deliveries; });
    worker.startThread();
    // Each turn of the message loop edits the spotlights while the worker renders.
    ASSERT_TRUE (pumpUntil ([&] {
        // The interface takes no edits while a preview renders; the preset worker gets none of that.
        if (worker.isThreadRunning() && ! app.isRenderBusy())
        {
            gSpotlightEllipses.clear();
            dynamic_cast<BlackWhite*> (app.effect())->resetSpotlights();
        }
        return worker.isFinished() && app.isIdle();
    }));
    EXPECT_EQ (deliveries, 20);
}
