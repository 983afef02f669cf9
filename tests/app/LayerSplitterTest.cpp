/*
 * Drives the splitter bar between the layers panel and the lower control area with mouse events
 * sent through a real window, then checks the resulting layout and the stored shares. The fixture
 * points XDG_DATA_HOME at a temporary folder before it builds the window, so settings saved by one
 * window can be read by the next one in the same test. Tests drag with dragBar(), check the
 * geometry with expectStacked(), and restart by saving the settings, destroying the window and
 * calling open() again.
 */
#include "AppTestSupport.h"

#include "app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "layers/LayerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace apptest;

namespace
{
/** The layered product: the splitter sits under its layers panel. */
struct SplitterLayersApp : MurovelBWAppComponent
{
    bool isLayersMode() const override { return true; }
};

/** The layered product's window with its effect panel slid in; the splitter is dragged with
    the mouse through the window's peer. */
struct LayerSplitterFixture : ::testing::Test
{
    void SetUp() override
    {
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        open();
    }

    void TearDown() override
    {
        // The window goes while the variable still names the temporary folder, so anything it
        // writes on closing cannot land in the restored location.
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }

    // Runs at set-up and again for each restart within a test. It refreshes app and bar, which
    // dangle once window.reset() has run.
    void open()
    {
        window = std::make_unique<TovaMainWindow> ([] { return new SplitterLayersApp(); });
        app = window->getAppComponent();
        app->startAfterShow();
        auto* effects = app->getEffectControlComponent();
        // Both conditions are needed: the right edge shows that the panel has arrived, the flag
        // that its animation has ended. Measuring or dragging earlier would use moving
        // coordinates.
        ASSERT_TRUE (pumpUntil ([&] { return effects->getRight() == app->getWidth() && ! app->isPanelSliding(); }));
        bar = app->getLayersSplitter();
        ASSERT_NE (bar, nullptr);
        ASSERT_NE (app->getLayersControlArea(), nullptr);
        sendMouse (*bar, { 5, -40 }, false); // the pointer enters the window once
    }

    /** Presses the bar's middle, moves it by dy in steps and lets go. */
    void dragBar (int dy)
    {
        const juce::Point<int> grip (bar->getWidth() / 2, bar->getHeight() / 2);
        sendMouse (*bar, grip, false);
        sendMouse (*bar, grip, true);
        // The drag is expressed in the effect panel's coordinates because the bar moves under the
        // pointer; offsets from the bar itself would shift with every step. Integer steps for dy =
        // 90 are 22, 45, 67 and 90.
        const auto start = app->getEffectControlComponent()->getLocalPoint (bar, grip);
        auto* panel = app->getEffectControlComponent();
        for (int step = 1; step <= 4; ++step)
            sendMouse (*panel, start + juce::Point<int> (0, dy * step / 4), true);
        sendMouse (*panel, start + juce::Point<int> (0, dy), false);
    }

    int panelHeight() { return app->getEffectControlComponent()->getHeight(); }
    double layersShare() { return app->getLayersPanel()->getHeight() / (double) panelHeight(); }

    /** Layers panel, bar and lower area stacked without gap over the whole panel height. */
    void expectStacked()
    {
        auto* layers = app->getLayersPanel();
        auto* lower = app->getLayersControlArea();
        EXPECT_EQ (layers->getY(), 0);
        EXPECT_EQ (bar->getY(), layers->getBottom());
        EXPECT_EQ (bar->getHeight(), 8);
        EXPECT_EQ (lower->getY(), bar->getBottom());
        EXPECT_EQ (lower->getBottom(), panelHeight());
        EXPECT_EQ (bar->getWidth(), app->getEffectControlComponent()->getWidth());
    }

    // Shares are stored as negative fractions, so a quarter of the height is -0.25. The positive
    // fallback makes a missing key fail the comparisons.
    double stored (const char* key) { return app->getUserSettings()->getDoubleValue (key, 1.0); }

    testsupport::TemporaryFolder folder;
    juce::String previous;
    std::unique_ptr<TovaMainWindow> window;
    GenericAppComponent* app = nullptr;
    juce::Component* bar = nullptr;
};
} // namespace

TEST_F (LayerSplitterFixture, DraggingTheBarMovesBothPanelsWithinTheirLimitsAndStoresTheShares)
{
    expectStacked();
    EXPECT_NEAR (layersShare(), 0.25, 0.02);

    const int before = app->getLayersPanel()->getHeight();
    dragBar (60);
    expectStacked();
    EXPECT_NEAR (app->getLayersPanel()->getHeight(), before + 60, 1);
    // Each share is measured against the full panel height. The bar's 8 pixels belong to neither,
    // so the two stored fractions add up to slightly less than -1 in magnitude.
    EXPECT_NEAR (stored ("layerSplitterBarSize"), -app->getLayersPanel()->getHeight() / (double) panelHeight(), 0.01);
    EXPECT_NEAR (stored ("controlSplitterBarSize"), -app->getLayersControlArea()->getHeight() / (double) panelHeight(), 0.01);

    // Pulled far down, the controls keep a quarter of the panel; far up, the layers panel does.
    dragBar (2000);
    expectStacked();
    // The cast drops the fraction and one more pixel is allowed for rounding: a height of 601
    // gives 150, so 149 still passes.
    EXPECT_GE (app->getLayersControlArea()->getHeight(), (int) (0.25 * panelHeight()) - 1);
    EXPECT_LE (layersShare(), 0.8);
    dragBar (-2000);
    expectStacked();
    EXPECT_NEAR (layersShare(), 0.25, 0.01);
    EXPECT_NEAR (stored ("layerSplitterBarSize"), -0.25, 0.01);
}

TEST_F (LayerSplitterFixture, TheSharesFollowTheWindowAndComeBackAtTheNextStart)
{
    dragBar (90);
    const double share = layersShare();

    // A taller window gives the panels the same shares of a taller effect panel.
    const int height = app->getHeight();
    window->setSize (window->getWidth(), window->getHeight() + 120);
    ASSERT_TRUE (pumpUntil ([&] { return app->getHeight() == height + 120 && app->isIdle(); }));
    expectStacked();
    EXPECT_NEAR (layersShare(), share, 0.01);

    // Saved before the window is destroyed, so the reopened one can pick the share up from the
    // settings file.
    platform::saveSettings (*app->getUserSettings());
    window.reset();
    open();
    expectStacked();
    EXPECT_NEAR (layersShare(), share, 0.01);
}

TEST_F (LayerSplitterFixture, StoredSharesOutsideTheLimitsAreKeptWithinThem)
{
    // Covers shares too small and too large, positive numbers, non-finite values and text that is
    // no number. Both keys get the same value, so "-0.99" asks for nearly twice the available
    // height.
    const char* values[] = { "-0.05", "-0.99", "5", "-7", "nan", "inf", "banana" };
    for (auto* value : values)
    {
        SCOPED_TRACE (value);
        app->getUserSettings()->setValue ("layerSplitterBarSize", value);
        app->getUserSettings()->setValue ("controlSplitterBarSize", value);
        platform::saveSettings (*app->getUserSettings());
        window.reset();
        open();
        expectStacked();
        EXPECT_GE (layersShare(), 0.25 - 0.01);
        EXPECT_LE (layersShare(), 0.8);
        EXPECT_GE (app->getLayersControlArea()->getHeight(), (int) (0.25 * panelHeight()) - 1);
    }
}

TEST_F (LayerSplitterFixture, TheBarShowsItsTextureAndGrip)
{
    const auto picture = bar->createComponentSnapshot (bar->getLocalBounds());
    const auto grip = picture.getPixelAt (bar->getWidth() / 2, 2);
    const auto texture = picture.getPixelAt (10, 4);
    EXPECT_GT (grip.getBrightness(), 0.6f);
    EXPECT_LT (texture.getBrightness(), 0.35f);
    EXPECT_TRUE (texture.isOpaque());

    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("MUROVEL_SNAPSHOT_DIR", {}); folder.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("layer-splitter.png"));
        // A JUCE file stream opens an existing file at its end, so it is rewound and cut to avoid
        // appending to an earlier picture.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out);
    }
}
