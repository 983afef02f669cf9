/*
 * Runs the main component through preview, region and full-size renders and compares the resulting
 * pictures byte by byte with those of an EffectStackRenderer working on a twin effect. Previews
 * run on a render thread and finish through a message, so a test must serve messages with waitIdle
 * before it reads the picture; renderHiRes returns its picture directly. The render lines in
 * app.log show how many renders really ran, which is why tests clear it just before the step they
 * count. The spotlights are one global list shared by the component and the tests.
 */
#include "AppTestSupport.h"

#include "layers/BlackWhite.h"
#include "layers/EffectStackRenderer.h"
#include "layers/StackTestLayers.h"
#include "tools/ToolSupport.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
/** The main component on the desktop (modal loops need a showing component) with a document
    view and a photo. */
struct ShownApp : TestApp
{
    // The view is created and sized before the photo is loaded. The default 1600 x 1000 also fixes
    // the preview scale that RequestsDuringARenderGiveExactlyOneMoreWithTheNewSettings expects, so
    // changing it breaks that check.
    explicit ShownApp (int photoWidth = 1600, int photoHeight = 1000)
    {
        setBounds (10, 10, 900, 700);
        addToDesktop (0);
        setVisible (true);
        createDocumentView();
        getDocument()->setBounds (0, 0, 600, 500);
        loadPhoto (photoWidth, photoHeight);
    }

    // Runs before the base destructors, so the desktop window goes while the component is still
    // whole.
    ~ShownApp() override { removeFromDesktop(); }

    // Looks at the state once. Tests that must prove nothing is left to do use this after serving
    // the queue, since waitIdle would also succeed after an unwanted extra render.
    bool idle() const { return isIdle(); }
    bool waitIdle() { return waitUntilIdle (*this); }
};

/** The effect's settings as the command-line renderer would read them from a preset. */
SxPropertySet settingsOf (Layer& effect)
{
    SxPropertySet set;
    effect.saveState (set, {});
    return set;
}

/** A fresh effect of the same style with the same settings, on a stack of its own. */
OwnedImage referenceRender (Layer& effect, SxImageRgbaBytes& photo, bool finalRender)
{
    // The twin is built from the type name and the saved properties only, so it shares no buffer
    // with the effect under test. A setting lost between saveState and loadState can therefore
    // show up as differing pixels.
    auto twin = toolsupport::createStyle (effect.getTypeName());
    LayerStateOptions options;
    // Must be set before loadState: the twin keeps its spotlights to itself and leaves the global
    // list, which the component is using, as it was.
    options.privateSpotlights = true;
    twin->loadState (settingsOf (effect), options);
    EffectStackRenderer renderer (photo, *twin);
    return renderer.render (finalRender);
}

bool isRenderLogLine (const juce::String& line)
{
    // "Total: 0.42 Render Complete" passes: the text after "Total: " up to the next space is
    // "0.42", digits and a point only. "Total: Render Complete" fails, because that text is then
    // "Render".
    return line.startsWith ("Total: ") && line.endsWith (" Render Complete")
           && line.fromFirstOccurrenceOf ("Total: ", false, false).upToFirstOccurrenceOf (" ", false, false)
                  .containsOnly ("0123456789.");
}

/** "Zezor & Vurud" that, while gated, waits after each render until it is released. */
struct GatedBlackWhite : BlackWhite
{
    // Without this override an instance made from the layer would come from the base class and
    // have no gate.
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<GatedBlackWhite>(); }

    void renderChain (RenderParameters& parameters) override
    {
        // The picture is finished before the wait, so a setting changed while the gate holds the
        // thread cannot be in it.
        BlackWhite::renderChain (parameters);
        if (gate)
        {
            entered.signal();
            // The wait is limited to 20 seconds, so a test that fails before it signals does not
            // hold the render thread for good.
            release.wait (20000);
        }
    }

    // Atomic because the test writes it on the message thread while the render thread reads it.
    std::atomic<bool> gate { false };
    // Both events reset themselves after one wait and keep a signal that comes early, so a release
    // sent before the render thread starts waiting is not lost.
    juce::WaitableEvent entered, release;
};

/** "Zezor & Vurud" whose preview takes the message-manager lock on the render thread, as a
    layer that hands the view a picture would. */
struct LockingBlackWhite : BlackWhite
{
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<LockingBlackWhite>(); }

    void renderChain (RenderParameters& parameters) override
    {
        BlackWhite::renderChain (parameters);
        if (! parameters.finalRender)
        {
            // Blocks the render thread until the message thread lets it in, or gives up when the
            // thread is told to exit. The result is stored because a render could finish without
            // ever having held the lock.
            const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());
            locked = lock.lockWasGained();
        }
    }

    std::atomic<bool> locked { false };
};

/** "Zezor & Vurud" whose full-size chain cannot get its memory. */
struct StarvedBlackWhite : BlackWhite
{
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<StarvedBlackWhite>(); }

    void renderChain (RenderParameters& parameters) override
    {
        // Thrown before the base class does anything and only for the final pass, so previews of
        // the same effect still work and give the test a picture to compare with.
        if (parameters.finalRender)
            throw std::bad_alloc();
        BlackWhite::renderChain (parameters);
    }
};
} // namespace

TEST (RenderControl, PreviewRendersOnItsThreadAndShowsTheTopLayersPicture)
{
    ShownApp app;
    app.log.clear();
    // A minute is far longer than the test needs, so if the timer has stopped at the next check,
    // the preview request stopped it and it did not simply run out.
    app.startTimer (GenericAppComponent::pendingPresetFileTimerId, 60000);

    app.renderPreview();
    EXPECT_FALSE (app.isTimerRunning (GenericAppComponent::pendingPresetFileTimerId)) << "a pending preset apply is cancelled";
    // No message has been served since the request, so the busy state and the modal overlay must
    // be set up inside renderPreview itself and not by a later callback.
    EXPECT_TRUE (app.isRenderBusy());
    EXPECT_TRUE (GenericAppComponent::isPreviewRendering());
    ASSERT_NE (app.getActivityOverlay(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), app.getActivityOverlay());
    EXPECT_EQ (app.getActivityOverlay()->getParentComponent(), nullptr) << "the product shows no overlay";

    ASSERT_TRUE (app.waitIdle());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (app.getActivityOverlay(), nullptr);
    ASSERT_EQ (app.log.size(), 1);
    EXPECT_TRUE (isRenderLogLine (app.log[0])) << app.log[0];

    auto* shown = app.getDocument()->getSourceImage();
    ASSERT_NE (shown, nullptr);
    // These compare pointers, not pixels: the view, the render result and the effect's output
    // buffer are one image. Region renders rely on this, as they write straight into what the view
    // shows.
    EXPECT_EQ (shown, app.getRenderResult());
    EXPECT_EQ (shown, app.effect()->getOutputBuffer());

    // The preview is made from the working image, so the reference must start from that one too;
    // full-size checks use the source image instead.
    const auto expected = referenceRender (*app.effect(), *app.getWorkingImage(), false);
    EXPECT_TRUE (sameBytes (*shown, *expected));
}

TEST (RenderControl, RequestsWithoutAPhotoDoNothing)
{
    // Everything but the photo is in place, so the missing photo alone must stop both ways of
    // asking for a render.
    TestApp app;
    app.createDocumentView();
    app.renderPreview();
    app.layersNeedRender (true, nullptr);
    EXPECT_FALSE (app.isRenderBusy());
    EXPECT_FALSE (GenericAppComponent::isPreviewRendering());
    EXPECT_EQ (app.getPreviewScale(), 1.0f);
    EXPECT_TRUE (app.log.isEmpty());
}

TEST (RenderControl, RequestsDuringARenderGiveExactlyOneMoreWithTheNewSettings)
{
    ShownApp app;
    ASSERT_TRUE (app.waitIdle());
    // 1301 / 1024 is about 1.2705 for the default photo; with no photo the scale stays at 1.
    EXPECT_NEAR (app.getPreviewScale(), 1301.0f / 1024.0f, 1e-6f);

    // One request alone: one render.
    app.log.clear();
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle());
    EXPECT_EQ (app.log.size(), 1);

    // A change and two more requests while the first renders: one more render, not two, and
    // the picture shows the last settings.
    app.log.clear();
    app.renderPreview();
    // The next two requests only test merging if they arrive during a render; had it already
    // ended, a count of two would prove nothing.
    ASSERT_TRUE (GenericAppComponent::isPreviewRendering());
    auto* effect = app.effect();
    app.getLayerManager().layerChanged (effect, true);
    app.requestRender (true, nullptr);
    ASSERT_TRUE (app.waitIdle());
    EXPECT_TRUE (app.waitIdle());
    EXPECT_EQ (app.log.size(), 2);

    const auto expected = referenceRender (*effect, *app.getWorkingImage(), false);
    EXPECT_TRUE (sameBytes (*app.getDocument()->getSourceImage(), *expected));
}

TEST (RenderControl, ChangeMadeWhileRenderingReachesTheView)
{
    ShownApp app;
    auto* gated = app.showExtraEffect<GatedBlackWhite>();
    ASSERT_NE (gated, nullptr);
    ASSERT_TRUE (app.waitIdle());

    // The effect has rendered with its old settings and waits; a change from outside the
    // blocked mouse (undo, a preset, a timer) arrives now.
    app.log.clear();
    // Closed before the request, so the render thread is certain to stop at the gate.
    gated->gate = true;
    app.renderPreview();
    ASSERT_TRUE (gated->entered.wait (20000));
    // The render thread is parked behind its finished picture here, so the settings change without
    // a race.
    gated->randomize();
    app.getLayerManager().layerChanged (gated, true);
    // The gate opens before the release. In the other order the follow-up render could still find
    // it closed and wait up to 20 seconds for a signal that never comes.
    gated->gate = false;
    gated->release.signal();

    ASSERT_TRUE (app.waitIdle());
    EXPECT_EQ (app.log.size(), 2);
    // Built from the settings after randomize, so a view still showing the first, outdated picture
    // fails the comparison.
    const auto expected = referenceRender (*gated, *app.getWorkingImage(), false);
    EXPECT_TRUE (sameBytes (*app.getDocument()->getSourceImage(), *expected));
}

TEST (RenderControl, FullSizeRenderMatchesTheCommandLineRendererForEachStyle)
{
    ShownApp app (1700, 1100);
    for (int style = 0; style < 3; ++style)
    {
        app.selectEffect (style, false);
        // The list is global and may hold spotlights from an earlier test. Clearing it directly
        // tells no layer, hence the markAllDirty that follows.
        gSpotlightEllipses.clear();
        app.getLayerManager().markAllDirty();
        app.renderPreview();
        ASSERT_TRUE (app.waitIdle());
        // A copy is needed because getRenderResult points at a buffer that later renders may write
        // to.
        OwnedImage previewBefore (app.getRenderResult()->clone());
        app.log.clear();

        auto full = app.renderHiRes();
        ASSERT_NE (full, nullptr) << style;
        EXPECT_EQ (full->getWidth(), 1700);
        EXPECT_EQ (full->getHeight(), 1100);
        EXPECT_EQ (full->getReferenceCount(), 1) << "the caller owns the picture alone";

        const auto expected = referenceRender (*app.effect(), *app.getSourceImage(), true);
        EXPECT_TRUE (sameBytes (*full, *expected)) << app.effect()->getTypeName();

        // Back in the preview state.
        EXPECT_EQ (app.baseLayer()->getSourceImage(), app.getWorkingImage());
        EXPECT_FALSE (app.getLayerManager().isFinalRender());
        EXPECT_FALSE (app.isRenderBusy());
        EXPECT_FALSE (app.getDocument()->isToolPaintingSuspended());
        EXPECT_EQ (app.getDocument()->getSourceImage(), app.getRenderResult());
        EXPECT_TRUE (sameBytes (*app.getRenderResult(), *previewBefore));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        // The whole renderHiRes call, with the return to the preview state, writes a single line.
        EXPECT_EQ (app.log.size(), 1);

        // The next preview leaves the returned picture alone.
        OwnedImage kept (full->clone());
        app.getLayerManager().layerChanged (app.effect(), true);
        ASSERT_TRUE (app.waitIdle());
        EXPECT_TRUE (sameBytes (*full, *kept));
    }
}

TEST (RenderControl, FullSizeRenderRestoresTheSpotlights)
{
    ShownApp app;
    ASSERT_TRUE (app.waitIdle());

    SpotlightEllipse spot;
    spot.centre = DocumentPoint::of (400.0f, 300.0f);
    spot.radii = DocumentPoint::of (150.0f, 90.0f);
    spot.angle = 0.4;
    spot.innerRatio = 0.325;
    // Assigned only once the component is idle, so no render thread is reading the global list at
    // that moment.
    gSpotlightEllipses = { spot };

    auto full = app.renderHiRes();
    ASSERT_NE (full, nullptr);
    ASSERT_EQ (gSpotlightEllipses.size(), 1u);
    // Centre and radii may come back with a rounding error of up to 0.001, while the angle has to
    // return practically exact.
    EXPECT_NEAR (gSpotlightEllipses[0].centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR (gSpotlightEllipses[0].centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR (gSpotlightEllipses[0].radii.x, 150.0f, 1e-3f);
    EXPECT_NEAR (gSpotlightEllipses[0].radii.y, 90.0f, 1e-3f);
    EXPECT_DOUBLE_EQ (gSpotlightEllipses[0].angle, 0.4);
}

TEST (RenderControl, FullSizeRenderWithoutMemoryGivesNoPictureAndKeepsThePreview)
{
    ShownApp app;
    ASSERT_NE (app.showExtraEffect<StarvedBlackWhite>(), nullptr);
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle());
    OwnedImage previewBefore (app.getRenderResult()->clone());

    app.log.clear();
    auto full = app.renderHiRes();
    // The exception thrown in the chain must not reach the caller; a null picture and the failure
    // line, logged first, are all it sees.
    EXPECT_EQ (full, nullptr);
    ASSERT_EQ (app.log.size(), 2);
    EXPECT_TRUE (app.log[0].startsWith ("Full-size render failed")) << app.log[0];
    ASSERT_TRUE (app.waitIdle());
    ASSERT_NE (app.getDocument()->getSourceImage(), nullptr);
    EXPECT_TRUE (sameBytes (*app.getDocument()->getSourceImage(), *previewBefore));
    EXPECT_EQ (app.baseLayer()->getSourceImage(), app.getWorkingImage());
    EXPECT_FALSE (app.getLayerManager().isFinalRender());
}

TEST (RenderControlThreads, FullSizeRenderWaitsForTheRunningPreview)
{
    ShownApp app;
    ASSERT_TRUE (app.waitIdle());
    app.log.clear();

    app.getLayerManager().layerChanged (app.effect(), true);
    // Makes sure there is a running preview to wait for; otherwise the two log lines below would
    // not show the order of the renders.
    ASSERT_TRUE (GenericAppComponent::isPreviewRendering());
    auto full = app.renderHiRes();
    ASSERT_NE (full, nullptr);
    EXPECT_FALSE (GenericAppComponent::isPreviewRendering());
    EXPECT_EQ (app.log.size(), 2) << "the preview finished first, then the full size";

    // Its completion message comes later and finds nothing to do.
    ASSERT_TRUE (handleQueuedMessages());
    EXPECT_TRUE (app.idle());
    EXPECT_EQ (app.log.size(), 2);
}

TEST (RenderControl, PhotosModeStartsItsTimerAfterTheFirstRenderOnly)
{
    struct SidecarApp : ShownApp
    {
        void applyPhotosSidecar() override { ++applications; }
        int applications = 0;
    } app;
    // Set before the first preview is requested, because the end of that preview is what starts
    // the timer.
    app.setHostKind (HostKind::applePhotos);
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle()); // the timer has fired by then
    EXPECT_EQ (app.applications, 1);
    const int before = app.applications;
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle());
    EXPECT_FALSE (app.isTimerRunning (304));
    EXPECT_EQ (app.applications, before);
}

TEST (RenderControl, RequestDuringAFullSizeRenderWaitsForItsEnd)
{
    ShownApp app;
    ASSERT_TRUE (app.waitIdle());

    // A timer asks for a preview while the full-size job serves its modal loop.
    bool asked = false, startedMeanwhile = false;
    // Nothing serves messages between here and renderHiRes, so the callback can only run inside
    // that call's modal loop.
    juce::Timer::callAfterDelay (1, [&]
    {
        asked = true;
        app.renderPreview();
        // Has to be read inside the callback: by the time renderHiRes returns, the postponed
        // preview has started and the answer would be true.
        startedMeanwhile = GenericAppComponent::isPreviewRendering();
    });
    app.log.clear();
    auto full = app.renderHiRes();
    ASSERT_NE (full, nullptr);
    // Without this check startedMeanwhile would also be false if the callback had never run.
    ASSERT_TRUE (asked);
    EXPECT_FALSE (startedMeanwhile);

    // The request is rendered once the full-size render is done.
    EXPECT_TRUE (GenericAppComponent::isPreviewRendering());
    ASSERT_TRUE (app.waitIdle());
    EXPECT_EQ (app.log.size(), 2);
}

TEST (RenderControlThreads, FullSizeRenderWaitsForAPreviewThatNeedsTheMessageThread)
{
    ShownApp app;
    auto* locking = app.showExtraEffect<LockingBlackWhite>();
    ASSERT_NE (locking, nullptr);
    ASSERT_TRUE (app.waitIdle());
    // Previews rendered while the effect was being shown may have set the flag already; only the
    // next one counts.
    locking->locked = false;

    app.getLayerManager().layerChanged (locking, true);
    ASSERT_TRUE (GenericAppComponent::isPreviewRendering());
    // The preview may be waiting for the message thread, which is the one making this call. A
    // plain blocking wait would leave each waiting for the other, so messages must be served
    // meanwhile. The locked check also rules out that the preview merely gave up on the lock.
    auto full = app.renderHiRes();
    ASSERT_NE (full, nullptr);
    EXPECT_TRUE (locking->locked.load());
    EXPECT_FALSE (GenericAppComponent::isPreviewRendering());
}

namespace
{
/** The main component of a host kind that renders the full size without rendering the
    preview again. */
struct ForegroundHiResApp : ShownApp
{
    // Chooses the path in which the shown picture is kept as a private copy and handed back to the
    // effect as its cache.
    bool rendersHiResInBackground() const override { return false; }
};

/** A layer that records what the view asks it to draw. */
struct DrawingLayer : Layer
{
    void paintOnDocument (juce::Graphics& g, juce::Component& view, const PixelRegion& picture,
                          const PixelRegion& viewArea) override
    {
        ++paints;
        lastView = &view;
        lastPicture = picture;
        lastViewArea = viewArea;
        g.setColour (juce::Colours::magenta);
        // A small mark at the picture's top left corner, which the snapshot check looks for.
        g.fillRect (juce::Rectangle<float> (picture.left, picture.top, 4.0f, 4.0f));
    }

    int paints = 0;
    juce::Component* lastView = nullptr;
    PixelRegion lastPicture, lastViewArea;
};
} // namespace

TEST (RenderControl, RegionRenderNowRedrawsOnlyThatRegionIntoTheShownPicture)
{
    ShownApp app;
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle());
    auto* shown = app.getDocument()->getSourceImage();
    ASSERT_NE (shown, nullptr);
    ASSERT_EQ (shown, app.effect()->getOutputBuffer());
    // Another look for the same buffer: the region render writes into what the view shows.
    app.effect()->randomize();
    // With false the layer is marked as changed but no preview starts, leaving the redraw to
    // renderRegionNow.
    app.getLayerManager().layerChanged (app.effect(), false);
    app.log.clear();
    const PixelRegion region { 10.0f, 20.0f, 209.0f, 119.0f };
    app.renderRegionNow (region, false);

    EXPECT_TRUE (app.log.isEmpty()) << "a region render on the message thread writes no render line";
    EXPECT_EQ (app.getDocument()->getSourceImage(), shown) << "the view keeps its picture and repaints a part";
    EXPECT_EQ (app.getRenderResult(), shown);
    EXPECT_FALSE (app.effect()->isDirty());
    EXPECT_EQ (app.effect()->getRenderParameters().region, region);

    // During a preview render nothing happens at all.
    app.getLayerManager().layerChanged (app.effect(), true);
    ASSERT_TRUE (GenericAppComponent::isPreviewRendering());
    app.renderRegionNow ({ 0.0f, 0.0f, 5.0f, 5.0f }, false);
    ASSERT_TRUE (app.waitIdle());
    // The render parameters keep the last region rendered, so finding the 5 x 5 one here would
    // mean the call had run during the preview.
    EXPECT_NE (app.effect()->getRenderParameters().region, (PixelRegion { 0.0f, 0.0f, 5.0f, 5.0f }));
}

TEST (RenderControl, ForegroundFullSizeRenderKeepsTheShownPictureAsTheEffectsCache)
{
    ForegroundHiResApp app;
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle());
    ASSERT_NE (app.getRenderResult(), nullptr);
    OwnedImage previewBefore (app.getRenderResult()->clone());
    app.log.clear();

    auto full = app.renderHiRes();
    ASSERT_NE (full, nullptr);
    EXPECT_EQ (full->getWidth(), 1600);
    auto* shown = app.getDocument()->getSourceImage();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown, app.effect()->getOutputBuffer()) << "the private copy became the effect's cache";
    EXPECT_TRUE (sameBytes (*shown, *previewBefore));
    EXPECT_EQ (app.baseLayer()->getSourceImage(), app.getWorkingImage());
    EXPECT_FALSE (app.getLayerManager().isFinalRender());

    // No preview is rendered again: the cache serves the next composition as it is.
    ASSERT_TRUE (handleQueuedMessages());
    EXPECT_TRUE (app.idle());
    EXPECT_EQ (app.log.size(), 1) << "only the full-size render's line";
    EXPECT_FALSE (app.effect()->isDirty());
    // Getting the same pointer back shows that the stack served the clean cache and made no new
    // buffer.
    EXPECT_EQ (app.getLayerManager().renderStack (nullptr, false), shown);
}

TEST (RenderControl, TheOneSelectedLayerDrawsOverThePicture)
{
    ShownApp app;
    app.renderPreview();
    ASSERT_TRUE (app.waitIdle());
    auto* drawing = stacktest::appendNew<DrawingLayer> (app.getLayerManager());
    app.getLayerManager().setSelected (drawing, true);

    auto snapshot = app.getDocument()->createComponentSnapshot (app.getDocument()->getLocalBounds());
    ASSERT_EQ (drawing->paints, 1);
    EXPECT_EQ (drawing->lastView, app.getDocument());
    EXPECT_EQ (drawing->lastViewArea, PixelRegion::ofImage (app.getDocument()->getWidth(), app.getDocument()->getHeight()));
    const auto box = app.getDocument()->getImageRectInView();
    EXPECT_NEAR (drawing->lastPicture.left, box.left, 1.0f);
    EXPECT_NEAR (drawing->lastPicture.bottom, box.bottom, 1.0f);
    // One pixel in from the corner stays inside the 4 x 4 mark even when the position is
    // fractional: with left at 10.4 the mark covers 10.4 to 14.4 and pixel 11 is fully magenta.
    EXPECT_EQ (snapshot.getPixelAt ((int) drawing->lastPicture.left + 1, (int) drawing->lastPicture.top + 1),
               juce::Colours::magenta);

    // With two layers selected no layer draws.
    app.getLayerManager().setSelected (app.effect(), false);
    app.getDocument()->createComponentSnapshot (app.getDocument()->getLocalBounds());
    EXPECT_EQ (drawing->paints, 1);
}
