/*
 * Opens the main window on app subclasses that override the product's yes/no questions, then
 * checks where controls land and what they do. The first test builds its windows itself, while the
 * others go through the VariantWindows fixture, whose open() replaces the window and leaves the
 * current app in a shared pointer. XDG_DATA_HOME points at a temporary folder during each test, so
 * settings pass from one window to the next without touching the user's own. Since painting,
 * rendering and resizing finish on the message loop, the tests wait for idle before they click or
 * measure.
 */
#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "AppTestSupport.h"
#include "layers/LayerController.h"
#include "platform/SettingsFile.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxLabel.h"
#include "uikit/SxRoundRectangleButton.h"
#include "uikit/SxToolTabController.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
/** A product whose answers build the other preset strip layouts. */
struct VariantApp : MurovelBWAppComponent
{
    int categories = 1;
    bool selector = false;
    HostKind hostKind = HostKind::standalone;

    void registerEffectLayers() override
    {
        MurovelBWAppComponent::registerEffectLayers();
        // Starts at 1 because the base call above has already registered one category. With
        // categories at 2 the loop adds just "Second 1", giving the total of 2 that the test
        // compares against.
        for (int i = 1; i < categories; ++i)
            addCategory ("Second " + juce::String (i), {});
    }
    bool showsCategorySelector() const override { return selector; }
    // Standalone matches no host kind, not even a query for standalone itself, so such a product
    // answers false throughout.
    bool isHost (HostKind kind) const override { return hostKind != HostKind::standalone && kind == hostKind; }
};
} // namespace

TEST (LayoutVariants, PresetStripHeightAndWidthFollowTheProductsAnswers)
{
    struct Case
    {
        int categories;
        bool selector;
        HostKind hostKind;
        int height, widthShortBy;
    };
    // The height depends on two answers together: a second category raises it from 155 to 185,
    // except under paintShop, where it stays at 155. The selector leaves the height alone and
    // takes 256 from the width.
    const Case cases[] = {
        { 1, false, HostKind::standalone, 155, 0 },   // this product
        { 2, false, HostKind::standalone, 185, 0 },   // a category row needs room
        { 2, false, HostKind::paintShop, 155, 0 },    // not in the plug-in host kinds
        { 2, false, HostKind::lightroom, 185, 0 },
        { 1, true, HostKind::standalone, 155, 256 },  // the category selector keeps the control panel's column free
    };
    testsupport::TemporaryFolder folder;
    // Copied into a string before setenv runs, since the pointer getenv returns may be invalidated
    // by a later change to the environment.
    const juce::String previous (std::getenv ("XDG_DATA_HOME"));
    setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    for (const auto& c : cases)
    {
        // The fields are filled in after construction, so they count only for virtual calls made
        // once this factory has returned. Registering the categories is one of these, as the size
        // check below shows.
        TovaMainWindow window ([&c] {
            auto* app = new VariantApp();
            app->categories = c.categories;
            app->selector = c.selector;
            app->hostKind = c.hostKind;
            return app;
        });
        auto* main = window.getAppComponent();
        auto* strip = main->findChildWithID ("presetControlComponent");
        ASSERT_NE (strip, nullptr);
        EXPECT_EQ (main->getCategories().size(), (size_t) c.categories);
        EXPECT_EQ (strip->getHeight(), c.height) << c.categories << " " << (int) c.hostKind;
        EXPECT_EQ (strip->getWidth(), main->getWidth() - c.widthShortBy) << c.selector;
    }
    setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}

namespace
{
/** The answers of a product that builds the other interface variants. */
struct Answers
{
    bool manualRender = false;
    bool centred = false;
    bool layers = false;
    HostKind hostKind = HostKind::standalone;
    int effectsInCategory = 3;
};

/** A product built from those answers; the manual renders and host write-backs are counted. */
struct AnsweringApp : MurovelBWAppComponent
{
    // The host kind is handed to the base here, so it is in place before the window receives the
    // object. VariantApp instead overrides isHost.
    explicit AnsweringApp (const Answers& a) : answers (a) { setHostKind (a.hostKind); }

    void registerEffectLayers() override
    {
        MurovelBWAppComponent::registerEffectLayers();
        // Cuts or pads the first category to the wanted number of effects. The base registration
        // must come first, because front() needs an existing category.
        getCategories().front().effects.resize ((size_t) answers.effectsInCategory);
    }
    bool supportsManualRender() const override { return answers.manualRender; }
    bool usesCenteredToolBar() const override { return answers.centred; }
    bool isLayersMode() const override { return answers.layers; }
    void finishRender() override
    {
        ++finishedRenders;
        MurovelBWAppComponent::finishRender();
    }
    // Counts calls that get as far as starting a render. A request held back by the manual mode
    // does not reach this override, which is how the padlock test tells the two apart.
    void startRender (bool showActivity, const PixelRegion* region) override
    {
        ++startedRenders;
        MurovelBWAppComponent::startRender (showActivity, region);
    }
    // Both write-back routes share one counter and stop here without calling the base, so a test
    // can click Apply with no host present and need not know which route was taken.
    void writeBackInPlace() override { ++writeBacks; }
    void writeBackToHost() override { ++writeBacks; }

    Answers answers;
    int finishedRenders = 0, startedRenders = 0, writeBacks = 0;
};

/** Windows of such products in one support folder, so a second window reads what the first
    one kept. */
struct VariantWindows : ::testing::Test
{
    void SetUp() override
    {
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        // The window closes while the variable still names the temporary folder, so anything it
        // stores on closing belongs to the test.
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }

    AnsweringApp& open (const Answers& answers)
    {
        // Closes the old window before the new one is built. Assigning directly would construct
        // the second window while the first was still alive, before the first had finished keeping
        // its settings. Pointers and references taken from the earlier app are dead after this
        // line.
        window.reset();
        window = std::make_unique<TovaMainWindow> ([&answers] { return new AnsweringApp (answers); });
        // Not owned: the app lives and dies with the window.
        app = dynamic_cast<AnsweringApp*> (window->getAppComponent());
        app->setRenderLogSink ([] (const juce::String&) {});

        // The pointer enters the window once before the first click, as a user's would.
        EXPECT_TRUE (pumpUntil ([this] { return window->isShowing() && window->getPeer() != nullptr; }));
        sendMouse (*app, { 5, 5 }, false);
        EXPECT_TRUE (waitUntilIdle (*app));
        return *app;
    }

    // Falls back to the app itself so that a reference can be returned even when the lookup fails.
    // A caller that casts the result to a button or checkbox then gets null and stops at its own
    // ASSERT_NE.
    juce::Component& control (const char* nameOrId)
    {
        auto* found = app->findControl (nameOrId);
        EXPECT_NE (found, nullptr) << nameOrId;
        return found != nullptr ? *found : *app;
    }

    juce::PropertiesFile& settings() { return *app->getUserSettings(); }

    // ASSERT macros need a void function and leave just this helper when they fail; the calling
    // test carries on.
    void loadPhoto()
    {
        const auto file = writeGradientPhoto (folder.get());
        ASSERT_TRUE (app->loadImageFile (file, true));
        ASSERT_TRUE (waitUntilIdle (*app));
    }

    testsupport::TemporaryFolder folder;
    juce::String previous;
    std::unique_ptr<TovaMainWindow> window;
    AnsweringApp* app = nullptr;
};
} // namespace

TEST_F (VariantWindows, ManualRenderPadlockShowsTheRenderButtonAndRendersOnceWhenTurnedOff)
{
    Answers answers;
    answers.manualRender = true;
    answers.centred = true;
    open (answers);

    auto* padlock = dynamic_cast<SxCheckbox*> (&control ("renderingModeCheckbox"));
    auto* render = dynamic_cast<SxRoundRectangleButton*> (&control ("renderButton"));
    ASSERT_NE (padlock, nullptr);
    ASSERT_NE (render, nullptr);
    const auto save = control ("savePhotoButton").getBounds();
    // The controls are placed in a chain from the save button. If that ended at x 145, the padlock
    // would start at 165 and end at 195, and the render button would start at 200.
    EXPECT_EQ (padlock->getBounds(), juce::Rectangle<int> (save.getRight() + 20, 4, 30, 24));
    EXPECT_EQ (render->getBounds(), juce::Rectangle<int> (padlock->getRight() + 5, 6, 75, 20));
    EXPECT_FALSE (padlock->isChecked());
    EXPECT_FALSE (render->isVisible());
    EXPECT_EQ (render->getTooltip(), "Render the project. (Ctrl/Cmd R)");
    EXPECT_TRUE (padlock->getImageButton()->getTooltip().startsWith ("Controls how rendering is handled."));

    loadPhoto();
    ASSERT_TRUE (waitUntilIdle (*app));

    // One click once the window is idle; the render turning it off starts then ends.
    auto turn = [&] {
        // The state is read before the click so that the same lambda serves both directions: it
        // waits for a change, not for a particular value.
        const bool before = padlock->isChecked();
        ASSERT_TRUE (clickWhenIdle (*app, *padlock));
        ASSERT_TRUE (pumpUntil ([&] { return padlock->isChecked() != before; }));
        ASSERT_TRUE (waitUntilIdle (*app));
    };

    // On: the padlock closes, the button shows, and the stack's own requests wait for it.
    turn();
    EXPECT_TRUE (padlock->isChecked());
    EXPECT_TRUE (render->isVisible());
    EXPECT_TRUE (settings().getBoolValue ("manualRedraw"));
    // Taken with the lock on and used twice: the next request must leave it unchanged, and the
    // first request after unlocking must raise it by exactly one.
    const int started = app->startedRenders;
    app->requestRender (true, nullptr);
    EXPECT_EQ (app->startedRenders, started);

    const int finished = app->finishedRenders;
    ASSERT_TRUE (clickWhenIdle (*app, *render));
    ASSERT_TRUE (waitUntilIdle (*app));
    EXPECT_EQ (app->finishedRenders, finished + 1);

    // Off: the button hides and the picture is rendered once more.
    turn();
    EXPECT_FALSE (padlock->isChecked());
    EXPECT_FALSE (render->isVisible());
    EXPECT_FALSE (settings().getBoolValue ("manualRedraw"));
    // One finish came from the render button and one from unlocking. From a count of 4, the click
    // gives 5 and turning the padlock off gives 6.
    EXPECT_EQ (app->finishedRenders, finished + 2);
    app->requestRender (true, nullptr);
    // Just one above the count taken under the lock, so neither the button's render nor the one on
    // unlocking went through startRender. There is no wait in between, so requestRender must call
    // it directly.
    EXPECT_EQ (app->startedRenders, started + 1);

    // The next start shows the setting as it was left.
    settings().setValue ("manualRedraw", true);
    open (answers);
    EXPECT_TRUE (dynamic_cast<SxCheckbox&> (control ("renderingModeCheckbox")).isChecked());
    EXPECT_TRUE (control ("renderButton").isVisible());
}

TEST_F (VariantWindows, HostKindsShowAnApplyButtonNamingTheHost)
{
    const struct
    {
        HostKind kind;
        int corner;
        const char* tooltip;
    } cases[] = {
        { HostKind::photoshop, 0, "Apply your image back to Host." },
        { HostKind::paintShop, 0, "Apply your image back to Host." },
        { HostKind::affinityPhoto, 0, "Apply your image back to Host." },
        { HostKind::lightroom, 1, "Apply your image back to Lightroom." },
        { HostKind::aperture, 1, "Apply your image back to Aperture." },
        { HostKind::applePhotos, 1, "Apply your image back to Photos." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        Answers answers;
        answers.hostKind = c.kind;
        open (answers);
        // The Apply button is the save button under its usual ID, with another label, shape and
        // tooltip.
        auto* apply = dynamic_cast<SxRoundRectangleButton*> (&control ("savePhotoButton"));
        ASSERT_NE (apply, nullptr);
        EXPECT_EQ (apply->getLabel()->getText(), "Apply to Photo");
        EXPECT_EQ (apply->getCornerRadius(), c.corner);
        EXPECT_EQ (apply->getTooltip(), c.tooltip);
        EXPECT_EQ (apply->getBounds(), juce::Rectangle<int> (15, 5, 130, 24));
        EXPECT_EQ (apply->getOutlineColour(), argb::pack (255, 79, 195, 212));
        EXPECT_FALSE (control ("getPhotoButton").isVisible());

        // A click applies: back to the host through its files or over the handed-over photo.
        if (c.kind != HostKind::applePhotos)
        {
            loadPhoto();
            ASSERT_TRUE (clickWhenIdle (*app, *apply));
            ASSERT_TRUE (waitUntilIdle (*app));
            // Each case opens a new app, so the counter started at zero and one click must give
            // exactly one write-back.
            EXPECT_EQ (app->writeBacks, 1);
        }
    }
}

TEST_F (VariantWindows, CentredToolBarCentresTheGroupAndShowsTheToolsInAStrip)
{
    for (bool manual : { false, true })
    {
        SCOPED_TRACE (manual);
        Answers answers;
        answers.centred = true;
        answers.manualRender = manual;
        open (answers);

        // The manual-render controls push the group 60 px to the right, which is one button slot.
        const int spread = manual ? 200 : 140;
        auto expectCentred = [&] {
            const int w = app->getWidth();
            // The offsets fall by 60: a 50 px button and a 10 px gap. At width 1000 without manual
            // rendering, the crop button starts at 475 - 320 + 140 = 295 and the original button
            // at 595.
            const struct { const char* name; int offset; } group[] = {
                { "cropButton", 320 }, { "zoomInButton", 260 }, { "undoButton", 200 },
                { "redoButton", 140 }, { "zoomOutButton", 80 }, { "originalButton", 20 } };
            for (const auto& b : group)
                EXPECT_EQ (control (b.name).getBounds(), juce::Rectangle<int> ((w / 2 - 25) - b.offset + spread, 1, 50, 30))
                    << b.name << " at width " << w;
        };
        expectCentred();

        // The tool bar lies under the top bar, the strip in its holder from x 50.
        auto& bar = control ("subToolBarComp");
        auto& holder = control ("subToolInsideControlComponent");
        // The effect panel's left edge is the right limit for both bars. At 900, the tool bar is
        // 900 wide and the holder 850.
        const int panelLeft = app->getEffectControlComponent()->getX();
        EXPECT_TRUE (bar.isVisible());
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 33, panelLeft, 30));
        EXPECT_TRUE (holder.isVisible());
        EXPECT_EQ (holder.getBounds(), juce::Rectangle<int> (50, 33, panelLeft - 50, 30));
        auto* strip = app->getToolStrip();
        ASSERT_NE (strip, nullptr);
        EXPECT_EQ (strip->getParentComponent(), &holder);
        EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (4, 0, holder.getWidth(), 30));

        // The pan tool is shown by the strip, not in the top bar.
        auto* pan = app->getPanTool();
        ASSERT_NE (pan, nullptr);
        EXPECT_EQ (pan->getParentComponent(), strip);
        EXPECT_EQ (pan->getBounds(), juce::Rectangle<int> (0, 3, 24, 24));

        // Choosing an effect rebuilds the strip, which still holds the pan tool, current.
        loadPhoto();
        app->effectSelected (2);
        ASSERT_TRUE (waitUntilIdle (*app));
        // Both pointers date from before the effect was chosen, so the rebuild must refill the
        // same strip with the same tool object, not replace either.
        EXPECT_EQ (pan->getParentComponent(), strip);
        EXPECT_EQ (app->getCurrentTool(), pan);

        // The group follows the window's width.
        const int width = app->getWidth();
        window->setSize (window->getWidth() + 200, window->getHeight());
        // Waits for the new width as well as for idle, since the app may still be idle at its old
        // size just after setSize. The group then moves by 100, half of the added width.
        ASSERT_TRUE (pumpUntil ([&] { return app->getWidth() == width + 200 && app->isIdle(); }));
        expectCentred();
    }
}

TEST_F (VariantWindows, LayersModeSplitsThePanelAndTheSplitterKeepsItsShares)
{
    Answers answers;
    answers.layers = true;
    open (answers);

    auto* panel = app->getEffectControlComponent();
    auto* layers = app->getLayersPanel();
    auto* splitter = app->getLayersSplitter();
    auto* lower = app->getLayersControlArea();
    ASSERT_NE (layers, nullptr);
    ASSERT_NE (splitter, nullptr);
    ASSERT_NE (lower, nullptr);
    EXPECT_EQ (layers->getComponentID(), "layerContainer");
    EXPECT_EQ (lower->getComponentID(), "effectControlComponent");
    // The casts give the list a single element type, which the braces need in order to be deduced.
    for (auto* part : { static_cast<juce::Component*> (layers), static_cast<juce::Component*> (splitter), lower })
        EXPECT_EQ (part->getParentComponent(), panel);

    // Stacked over the panel's height: layers panel, the 8 px bar, the controls.
    auto expectStacked = [&] {
        EXPECT_EQ (layers->getY(), 0);
        EXPECT_EQ (splitter->getY(), layers->getBottom());
        EXPECT_EQ (splitter->getHeight(), 8);
        EXPECT_EQ (lower->getY(), splitter->getBottom());
        EXPECT_EQ (lower->getBottom(), panel->getHeight());
    };
    expectStacked();
    // The split starts at a quarter for the layers, give or take the bar's 8 px. In a panel 800
    // high, the layers take about 200, the bar ends at 208 and the controls get the other 592.
    EXPECT_NEAR (layers->getHeight(), 0.25 * panel->getHeight(), 8.0);

    // The controls below: title bar, tabs, "ADJUST", the effect die, the pages.
    auto* titleBar = lower->findChildWithID ("effectTabSegmentTitleBar");
    ASSERT_NE (titleBar, nullptr);
    EXPECT_EQ (titleBar->getBounds(), juce::Rectangle<int> (0, 0, lower->getWidth(), 30));
    ASSERT_NE (app->getEffectNameLabel(), nullptr);
    EXPECT_EQ (app->getEffectNameLabel()->getParentComponent(), lower);
    juce::Component* die = nullptr;
    // Searched by name, because findChildWithID compares component IDs.
    for (auto* child : lower->getChildren())
        if (child->getName() == "randomizeEffectButton")
            die = child;
    ASSERT_NE (die, nullptr);
    EXPECT_TRUE (die->isVisible());
    // The die is taller than the 30 px title bar and centred on it: -7 plus half of 44 is 15. Its
    // right edge stays 6 px inside the area.
    EXPECT_EQ (die->getBounds(), juce::Rectangle<int> (lower->getWidth() - 50, -7, 44, 44));
    EXPECT_FALSE (control ("randomizeButton").isVisible());

    // The panel slides in after the window shows.
    app->startAfterShow();
    // The panel's geometry is settled only once its right edge meets the app's and the slide has
    // ended.
    ASSERT_TRUE (pumpUntil ([&] { return panel->getRight() == app->getWidth() && ! app->isPanelSliding(); }));
    loadPhoto();
    EXPECT_TRUE (app->getEffectNameLabel()->getText().startsWith ("ADJUST : ")) << app->getEffectNameLabel()->getText();

    // Dragging the bar down moves the split and keeps the new shares.
    ASSERT_TRUE (waitUntilIdle (*app));
    const auto grip = splitter->getLocalBounds().getCentre();
    const int layersBefore = layers->getHeight();
    // The last argument is the button state: a move without it, a press, twelve held moves of 10
    // px, and a release at the end point.
    sendMouse (*splitter, grip, false);
    sendMouse (*splitter, grip, true);
    for (int dy = 10; dy <= 120; dy += 10)
        sendMouse (*splitter, grip + juce::Point<int> (0, dy), true);
    sendMouse (*splitter, grip + juce::Point<int> (0, 120), false);
    ASSERT_TRUE (waitUntilIdle (*app));
    expectStacked();
    EXPECT_GT (layers->getHeight(), layersBefore + 60);
    const double layerShare = settings().getDoubleValue ("layerSplitterBarSize");
    const double controlShare = settings().getDoubleValue ("controlSplitterBarSize");
    // Shares are stored as negative fractions of the panel, the form
    // juce::StretchableLayoutManager uses for proportions. Layers 300 high in a panel of 800 give
    // -0.375 and the controls' 492 give -0.615; the bar's 8 px account for the rest.
    EXPECT_NEAR (layerShare, -(double) layers->getHeight() / panel->getHeight(), 0.01);
    EXPECT_NEAR (controlShare, -(double) lower->getHeight() / panel->getHeight(), 0.01);

    // A taller window keeps the split in step.
    const int height = app->getHeight();
    window->setSize (window->getWidth(), window->getHeight() + 100);
    ASSERT_TRUE (pumpUntil ([&] { return app->getHeight() == height + 100 && app->isIdle(); }));
    expectStacked();

    // After a restart the stored share holds, within a quarter and 80 % of the panel.
    // (Past 75 % the controls' own quarter is the limit.)
    const struct { double layersShare, low, high; } restarts[] = {
        { -0.6, 0.59, 0.61 }, { -0.95, 0.72, 0.8 }, { -0.05, 0.25, 0.26 } };
    // The path is copied while the app is alive, because the settings object goes away with the
    // window in the loop.
    const auto settingsFile = dynamic_cast<platform::SettingsFile&> (settings()).getFile();
    for (const auto& r : restarts)
    {
        SCOPED_TRACE (r.layersShare);
        // Closed before the file is edited, so that the old window cannot save its own shares over
        // the ones written below.
        window.reset();
        {
            // The inner scope matters: PropertiesFile saves pending changes in its destructor, so
            // the values are on disk before open() reads them.
            juce::PropertiesFile stored (settingsFile, juce::PropertiesFile::Options());
            stored.setValue ("layerSplitterBarSize", r.layersShare);
            // The two shares add up to -1, so -0.6 for the layers leaves -0.4 for the controls.
            stored.setValue ("controlSplitterBarSize", -1.0 - r.layersShare);
        }
        open (answers);
        // Only panel and layers are fetched again. The splitter and lower pointers still refer to
        // the first window's parts, so expectStacked must not be called from here on.
        panel = app->getEffectControlComponent();
        layers = app->getLayersPanel();
        EXPECT_GE (layers->getHeight(), (int) (r.low * panel->getHeight()));
        // The extra pixel allows for rounding, as the cast cuts off the fraction. For a share of
        // -0.6 and a panel of 800, heights from 472 to 489 pass.
        EXPECT_LE (layers->getHeight(), (int) (r.high * panel->getHeight()) + 1);
    }
}

TEST_F (VariantWindows, ACategoryOfOneEffectHidesTheEffectDie)
{
    Answers answers;
    answers.layers = true;
    // The default of three effects keeps the die visible in the layers test above; here there is
    // no second effect to choose.
    answers.effectsInCategory = 1;
    open (answers);
    auto* lower = app->getLayersControlArea();
    ASSERT_NE (lower, nullptr);
    for (auto* child : lower->getChildren())
        if (child->getName() == "randomizeEffectButton")
            EXPECT_FALSE (child->isVisible());
}
