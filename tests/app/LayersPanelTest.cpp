#include "AppTestSupport.h"

#include "layers/LayerController.h"
#include "layers/LayerItem.h"
#include "layers/LayerManager.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxLabel.h"
#include "uikit/SxPopoverComboBox.h"
#include "uikit/SxScroller.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace apptest;

namespace
{
/** The product with layers mode switched on. */
struct LayersApp : MurovelBWAppComponent
{
    bool isLayersMode() const override { return true; }

    // The layers panel takes half the effect panel, so three rows fit without scrolling.
    void initialise() override
    {
        MurovelBWAppComponent::initialise();
        getUserSettings()->setValue ("layerSplitterBarSize", -0.5);
        getUserSettings()->setValue ("controlSplitterBarSize", -0.5);
    }
};

/** The layered product's window with a photo loaded, driven through its window's peer. */
struct LayersPanelFixture : ::testing::Test
{
    void SetUp() override
    {
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        window = std::make_unique<TovaMainWindow> ([] { return new LayersApp(); });
        app = window->getAppComponent();
        app->renderLogSink = [this] (const juce::String& line) { renders.add (line); };
        panel = app->getLayersPanel();
        ASSERT_NE (panel, nullptr);

        // The effect panel, and the layers panel in it, slides in after the window shows.
        app->startAfterShow();
        auto* effects = app->getEffectControlComponent();
        ASSERT_TRUE (pumpUntil ([&] { return effects->getRight() == app->getWidth() && ! app->isPanelSliding(); }, 5000));

        const auto file = folder.get().getChildFile ("photo.png");
        juce::Image picture (juce::Image::ARGB, 360, 240, true);
        {
            juce::Graphics g (picture);
            g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0, 0, juce::Colours::teal, 360, 240, false));
            g.fillAll();
        }
        juce::PNGImageFormat png;
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (png.writeImageToStream (picture, out));
        }
        ASSERT_TRUE (app->loadImageFile (file, true));
        settle();

        // The pointer enters the window once before the first click; the after-show work ends.
        send (*panel, { 5, 5 }, false);
        pump (800);
    }

    void TearDown() override
    {
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }

    LayerManager& stack() { return app->getLayerManager(); }

    /** No render running or owed and no deferred work of the panel pending. */
    void settle()
    {
        ASSERT_TRUE (pumpUntil ([this] {
            return ! GenericAppComponent::isPreviewRendering() && ! app->isRenderBusy()
                   && ! panel->isTimerRunning (LayerController::renderMovedTimerId);
        }));
        pump (250); // the rows' moves and fades
    }

    std::vector<Layer*> rowLayers() const
    {
        std::vector<Layer*> layers;
        for (auto* row : panel->rows)
            layers.push_back (row->layer);
        return layers;
    }

    std::vector<Layer*> stackEffects()
    {
        auto layers = stack().getLayers();
        return { layers.begin() + 1, layers.end() };
    }

    /** The rows show the stack in its order, one row each, the top one drawn highest, and the
        view shows the picture of the stack as it is now. */
    void expectRowsAndPictureFollowTheStack()
    {
        EXPECT_EQ (rowLayers(), stackEffects());
        for (size_t i = 1; i < panel->rows.size(); ++i)
            EXPECT_LT (panel->rows[i]->getY(), panel->rows[i - 1]->getY()) << "row " << i;

        auto* shown = app->getDocument()->sourceImage;
        ASSERT_NE (shown, nullptr);
        OwnedImage expected (stack().renderStack (nullptr, false)->clone());
        EXPECT_EQ (stack().renderStack (nullptr, false), shown) << "the view shows the top layer's output";
        EXPECT_TRUE (sameBytes (*shown, *expected));
    }

    void send (juce::Component& on, juce::Point<int> local, bool down, juce::ModifierKeys extra = {})
    {
        auto* peer = on.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto where = peer->getComponent().getLocalPoint (&on, local).toFloat();
        const int buttons = down ? juce::ModifierKeys::leftButtonModifier : 0;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where,
                                juce::ModifierKeys (buttons | extra.getRawFlags()), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        pump (5);
    }

    void click (juce::Component& on, juce::Point<int> local, juce::ModifierKeys extra = {})
    {
        // A render holds the window modal for a moment; only an open popover may stay modal.
        ASSERT_TRUE (pumpUntil ([] {
            auto* modal = juce::Component::getCurrentlyModalComponent();
            return modal == nullptr || dynamic_cast<SxCallOutBox*> (modal) != nullptr;
        }));
        // The framework reads held keys from its global state, not from the pointer event.
        const auto keysBefore = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = keysBefore.withFlags (extra.getRawFlags());
        send (on, local, false, extra);
        pump (30);
        send (on, local, true, extra);
        pump (20);
        send (on, local, false, extra);
        juce::ModifierKeys::currentModifiers = keysBefore;
    }

    void clickCentre (juce::Component& on) { click (on, on.getLocalBounds().getCentre()); }

    /** A click while a render holds the window modal would be refused. */
    void waitUntilNothingIsModal()
    {
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    }

    /** Scrolls the row into the list's view and clicks it away from its name and check box. */
    void clickRow (size_t index, juce::ModifierKeys extra = {})
    {
        waitUntilNothingIsModal();
        auto* row = panel->rows[index];
        panel->scroller->setViewPosition (0, row->getY());
        pump (20);
        click (*row, rowGrip(), extra);
    }

    /** Opens a button's popover and picks the item with that text. */
    void choose (juce::Button& button, const juce::String& item)
    {
        // A click can land while the window is still busy with the last change: try again.
        panel->popover.reset();
        for (int attempt = 0; attempt < 3 && panel->popover == nullptr; ++attempt)
        {
            waitUntilNothingIsModal();
            clickCentre (button);
        }
        ASSERT_NE (panel->popover, nullptr);
        for (auto& entry : panel->popover->items)
            if (entry.text == item)
            {
                ASSERT_TRUE (entry.button->isEnabled()) << item;
                clickCentre (*entry.button);
                settle();
                return;
            }
        FAIL() << "no item " << item;
    }

    bool itemEnabled (juce::Button& button, const juce::String& item)
    {
        waitUntilNothingIsModal();
        clickCentre (button);
        bool enabled = false;
        for (auto& entry : panel->popover->items)
            if (entry.text == item)
                enabled = entry.button->isEnabled();
        // The popover goes with its call-out: a call-out only taken out of the modal state would
        // stay on screen over the buttons below it.
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        panel->popover.reset();
        pump (50);
        return enabled;
    }

    void addLayer (const juce::String& style) { choose (*panel->addLayerButton, style); }

    /** A point on the row away from its name and check box. */
    static juce::Point<int> rowGrip() { return { 220, 30 }; }

    /** That point of a row in the panel's coordinates, which stay put while the row moves. */
    juce::Point<int> gripOf (LayerItem* row) { return panel->getLocalPoint (row, rowGrip()); }

    /** Presses on the row, optionally holds still, moves by dy in steps and releases. */
    void dragRow (LayerItem* row, int dy, int holdMs, bool release = true)
    {
        const auto start = gripOf (row);
        send (*panel, start, true);
        if (holdMs > 0)
            pump (holdMs);
        const int step = dy > 0 ? 3 : -3;
        for (int d = step; std::abs (d) <= std::abs (dy); d += step)
            send (*panel, start + juce::Point<int> (0, d), true);
        if (release)
            send (*panel, start + juce::Point<int> (0, dy), false);
    }

    testsupport::TemporaryFolder folder;
    juce::String previous;
    std::unique_ptr<TovaMainWindow> window;
    GenericAppComponent* app = nullptr;
    LayerController* panel = nullptr;
    juce::StringArray renders;
};
} // namespace

TEST_F (LayersPanelFixture, AddingDeletingAndTheLimitOfTen)
{
    // The photo starts with one layer of the first style, selected.
    ASSERT_EQ (panel->rows.size(), 1u);
    EXPECT_TRUE (panel->rows[0]->layer->isSelected());
    expectRowsAndPictureFollowTheStack();

    addLayer ("Infrared");
    ASSERT_EQ (panel->rows.size(), 2u);
    EXPECT_EQ (panel->rows[1]->layer->getTypeName(), "Infrared");
    EXPECT_TRUE (panel->rows[1]->layer->isSelected());
    EXPECT_FALSE (panel->rows[0]->layer->isSelected());
    expectRowsAndPictureFollowTheStack();

    // A new layer goes directly above the selected one.
    clickRow (0);
    addLayer ("Murovel B&W");
    ASSERT_EQ (panel->rows.size(), 3u);
    EXPECT_EQ (panel->rows[1]->layer->getTypeName(), "Murovel B&W");
    EXPECT_EQ (panel->rows[2]->layer->getTypeName(), "Infrared");
    expectRowsAndPictureFollowTheStack();

    if (const auto* path = std::getenv ("MUROVEL_LAYERS_SCREENSHOT"))
    {
        const auto shot = window->createComponentSnapshot (window->getLocalBounds());
        const juce::File file { juce::String (path) };
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (shot, out);
    }

    // Hiding a layer takes it out of the picture.
    auto* hidden = panel->rows[2]->layer;
    clickCentre (*panel->rows[2]->visibleCheckbox);
    settle();
    EXPECT_FALSE (hidden->isVisible());
    expectRowsAndPictureFollowTheStack();
    clickCentre (*panel->rows[2]->visibleCheckbox);
    settle();
    EXPECT_TRUE (hidden->isVisible());

    while (panel->rows.size() < 10)
        addLayer ("Zezor & Vurud");
    EXPECT_EQ (stack().getNumLayers(), 11);
    EXPECT_FALSE (panel->addLayerButton->isEnabled());
    EXPECT_FALSE (itemEnabled (*panel->duplicateLayerButton, "Duplicate Layer"));
    expectRowsAndPictureFollowTheStack();

    // Deleting the bottom row selects the new bottom row and lets layers be added again.
    clickRow (0);
    auto* second = panel->rows[1]->layer;
    clickCentre (*panel->removeLayerButton);
    settle();
    ASSERT_EQ (panel->rows.size(), 9u);
    EXPECT_TRUE (panel->addLayerButton->isEnabled());
    EXPECT_EQ (panel->rows[0]->layer, second);
    EXPECT_TRUE (second->isSelected());
    expectRowsAndPictureFollowTheStack();

    // Down to the last row; deleting it selects nothing and shows the photo.
    while (panel->rows.size() > 1)
    {
        waitUntilNothingIsModal();
        clickCentre (*panel->removeLayerButton);
    }
    settle();
    clickCentre (*panel->removeLayerButton);
    settle();
    EXPECT_TRUE (panel->rows.empty());
    EXPECT_EQ (stack().getNumLayers(), 1);
    EXPECT_EQ (panel->getSelectedRow(), nullptr);
    EXPECT_FALSE (itemEnabled (*panel->duplicateLayerButton, "Duplicate Layer"));

}

TEST_F (LayersPanelFixture, SelectingAndRenamingInPlace)
{
    addLayer ("Infrared");
    auto* lower = panel->rows[0];
    auto* name = lower->nameItem->label;
    ASSERT_FALSE (lower->layer->isSelected());

    // The first click on an unselected layer's name selects it and does not edit.
    clickCentre (*name);
    EXPECT_TRUE (lower->layer->isSelected());
    EXPECT_FALSE (panel->rows[1]->layer->isSelected());
    EXPECT_FALSE (name->isBeingEdited());

    // The second click edits; the typed name goes to the layer.
    clickCentre (*name);
    ASSERT_TRUE (name->isBeingEdited());
    name->getCurrentTextEditor()->setText ("Sky", false);
    name->hideEditor (false);
    EXPECT_EQ (lower->layer->getName(), "Sky");
    EXPECT_EQ (lower->layer->getDisplayName(), "Sky");

    // An empty name falls back to the style's name once the rows are built again.
    clickCentre (*name);
    ASSERT_TRUE (name->isBeingEdited());
    name->getCurrentTextEditor()->setText ({}, false);
    name->hideEditor (false);
    EXPECT_EQ (lower->layer->getName(), "");
    panel->updateComponent();
    EXPECT_EQ (panel->rows[0]->nameItem->label->getText(), "Zezor & Vurud");

    // Command-click extends the selection and tells the owner no single layer; again, removes.
    clickRow (1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (stack().getSelectedLayers().size(), 2u);
    clickRow (1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (stack().getSelectedLayers(), std::vector<Layer*> { panel->rows[0]->layer });
}

TEST_F (LayersPanelFixture, DuplicatingCopiesAboveAndSeveralCopiesFitTheLimitFirst)
{
    auto* original = panel->rows[0]->layer;
    original->setName ("Base look");
    choose (*panel->duplicateLayerButton, "Duplicate Layer");
    ASSERT_EQ (panel->rows.size(), 2u);
    auto* copy = panel->rows[1]->layer;
    EXPECT_EQ (copy->getName(), "Base look copy");
    EXPECT_EQ (copy->getTypeName(), original->getTypeName());
    EXPECT_TRUE (copy->isSelected());
    SxPropertySet a, b;
    original->saveState (a, {});
    copy->saveState (b, {});
    a.setStringValue ("layerName", {});
    b.setStringValue ("layerName", {});
    EXPECT_EQ (a.createXml()->toString(), b.createXml()->toString()) << "the copy has the same settings";
    expectRowsAndPictureFollowTheStack();

    // Six rows with five selected: five copies would pass the limit, so none is made.
    while (panel->rows.size() < 6)
        addLayer ("Infrared");
    panel->selectAllRows();
    clickRow (0, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (stack().getSelectedLayers().size(), 5u);
    choose (*panel->duplicateLayerButton, "Duplicate Layer");
    EXPECT_EQ (panel->rows.size(), 6u);
    EXPECT_EQ (stack().getNumLayers(), 7);

    // Four selected fit: ten rows, each copy above the last.
    clickRow (1, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (stack().getSelectedLayers().size(), 4u);
    choose (*panel->duplicateLayerButton, "Duplicate Layer");
    EXPECT_EQ (panel->rows.size(), 10u);
    EXPECT_FALSE (panel->addLayerButton->isEnabled());
    int copies = 0;
    for (auto* row : panel->rows)
        copies += row->layer->getName().endsWith (" copy") ? 1 : 0;
    EXPECT_EQ (copies, 5);
    expectRowsAndPictureFollowTheStack();
}

TEST_F (LayersPanelFixture, PressHoldAndDragReordersTheStack)
{
    addLayer ("Infrared");
    addLayer ("Murovel B&W");
    settle();
    const auto before = rowLayers();
    OwnedImage pictureBefore (app->getDocument()->sourceImage->clone());
    const int snapshots = app->getUndo().getTop();

    // Pressing and moving at once scrolls the list instead: nothing moves.
    auto* top = panel->rows[2];
    dragRow (top, 48, 0);
    settle();
    EXPECT_EQ (rowLayers(), before);
    EXPECT_FALSE (panel->rows[2]->layer->isSelected() && panel->rows[2] != top) << "a scrolling press selects nothing";

    // Press, hold still 400 ms, then drag the top row down by one slot.
    const auto release = gripOf (top) + juce::Point<int> (0, 42);
    dragRow (top, 42, 450, false);
    EXPECT_NE (panel->dragShadow, nullptr);
    send (*panel, release, false);
    EXPECT_EQ (panel->dragShadow, nullptr);
    EXPECT_EQ (panel->lowestMovedIndex, 1) << "the lower of the two swapped rows";
    settle();

    EXPECT_EQ (rowLayers(), (std::vector<Layer*> { before[0], before[2], before[1] }));
    expectRowsAndPictureFollowTheStack();
    EXPECT_FALSE (sameBytes (*app->getDocument()->sourceImage, *pictureBefore));
    EXPECT_EQ (app->getUndo().getTop(), snapshots + 1);

    // The bottom row dragged up to the top: everything renders again.
    auto* bottom = panel->rows[0];
    dragRow (bottom, -90, 450);
    EXPECT_EQ (panel->lowestMovedIndex, 0);
    settle();
    EXPECT_EQ (rowLayers(), (std::vector<Layer*> { before[2], before[1], before[0] }));
    expectRowsAndPictureFollowTheStack();
}

TEST_F (LayersPanelFixture, RowsGoingAwayEndTheirRenameAndDragFirst)
{
    addLayer ("Infrared");
    auto* row = panel->rows[1];
    auto* kept = row->layer;
    clickCentre (*row->nameItem->label);
    ASSERT_TRUE (row->nameItem->label->isBeingEdited());
    row->nameItem->label->getCurrentTextEditor()->setText ("typed", false);

    // Undo replaces the whole stack and so every row while the editor is open.
    app->undo();
    settle();
    ASSERT_EQ (panel->rows.size(), 1u);
    EXPECT_NE (panel->rows[0]->layer->getName(), "typed");
    juce::ignoreUnused (kept);

    // A drag in progress when its row goes: the rest of the gesture does nothing.
    addLayer ("Infrared");
    addLayer ("Infrared");
    auto* top = panel->rows[2];
    const auto start = gripOf (top);
    dragRow (top, 30, 450, false);
    ASSERT_TRUE (panel->dragging);
    app->undo();
    EXPECT_FALSE (panel->dragging);
    EXPECT_EQ (panel->pressedRow, nullptr);
    for (int dy = 30; dy <= 60; dy += 3)
        send (*panel, start + juce::Point<int> (0, dy), true);
    send (*panel, start + juce::Point<int> (0, 60), false);
    settle();
    EXPECT_EQ (rowLayers(), stackEffects());
    expectRowsAndPictureFollowTheStack();
}
