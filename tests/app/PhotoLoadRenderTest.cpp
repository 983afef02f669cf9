/*
 * Loads two photos in turn through the product with its real effect and render thread, and checks
 * what survives the second load: the effect and its settings do, the spotlights and the undo
 * history do not. Rendering is asynchronous, so the preview results are read only after settle()
 * has pumped the message loop.
 */
#include "AppTestSupport.h"
#include "app/GenericAppDocument.h"
#include "../files/PhotoFixtures.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
/** The product with its real effects, render thread and document view. */
struct LoadingApp : TestApp
{
    LoadingApp()
    {
        setSize (900, 700);
        createDocumentView();
    }
    void settle() { EXPECT_TRUE (pumpUntil ([this] { return ! isPreviewRendering() && ! isRenderBusy(); })); }
    void reportPhotoError (const juce::String&, const juce::String& message) override { errors.add (message); }
    juce::StringArray errors;
};
} // namespace

TEST (PhotoLoadRender, ASecondPhotoKeepsTheEffectAndItsSettingsAndStartsUndoAgain)
{
    LoadingApp app;
    ASSERT_TRUE (app.loadImageFile (photofixtures::smallJpeg(), false));
    app.settle();
    ASSERT_NE (app.getRenderResult(), nullptr);
    EXPECT_EQ (app.getRenderResult()->getWidth(), 1301);
    EXPECT_EQ (app.getRenderResult()->getHeight(), 813);
    ASSERT_NE (app.getDocument(), nullptr);

    // Settings changed and recorded, and a spotlight placed (the spotlight keys go with it).
    auto* effect = app.effect();
    ASSERT_NE (effect, nullptr);
    effect->randomize();
    app.layerChanged();
    app.settle();
    // The list is a global, so the effect's own state does not clear it. Making it non-empty here
    // gives the later empty check something to prove.
    gSpotlightEllipses.push_back (gSpotlightEllipses.empty() ? SpotlightEllipse() : gSpotlightEllipses.front());
    SxPropertySet before;
    effect->saveState (before, {});

    ASSERT_TRUE (app.loadImageFile (photofixtures::elephants(), false));
    app.settle();
    EXPECT_EQ (app.effect(), effect);
    SxPropertySet after;
    effect->saveState (after, {});
    const auto& keys = before.getAllProperties().getAllKeys();
    int compared = 0;
    for (const auto& key : keys)
        if (! key.containsIgnoreCase ("ellipse") && ! key.startsWith ("mOrientation"))
        {
            EXPECT_EQ (after.getAllProperties()[key], before.getAllProperties()[key]) << key;
            ++compared;
        }
    // Guards the loop above: if the filter skipped nearly every key, the comparison would pass
    // without testing anything.
    EXPECT_GT (compared, 8) << keys.joinIntoString (" ");
    EXPECT_TRUE (gSpotlightEllipses.empty());
    EXPECT_EQ (app.getUndo().getIndex(), 0);
    EXPECT_EQ (app.getWorkingImage()->getWidth(), 1301);
    // The width stays 1301 and the height follows the photo: 1301 * 3172 / 5640 is 731.7, rounded
    // to 732.
    EXPECT_EQ (app.getWorkingImage()->getHeight(), 732);
    ASSERT_NE (app.getRenderResult(), nullptr);
    EXPECT_EQ (app.getRenderResult()->getHeight(), 732);

    // The full-size render for saving renders the photo at its own size, and the preview state
    // comes back.
    auto full = app.renderHiRes();
    ASSERT_NE (full, nullptr);
    EXPECT_EQ (full->getWidth(), 5640);
    EXPECT_EQ (full->getHeight(), 3172);
    EXPECT_EQ (app.baseLayer()->getSourceImage(), app.getWorkingImage());
    EXPECT_TRUE (app.errors.isEmpty());
}
