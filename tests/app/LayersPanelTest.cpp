#include "AppTestSupport.h"
#include "support/ComponentSearch.h"

#include "foundation/SxPropertySet.h"
#include "layers/BlackWhite.h"
#include "layers/LayerController.h"
#include "layers/LayerItem.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/LayersPanelArt.h"
#include "layers/PropertySetText.h"
#include "layers/SubLayer.h"
#include "layers/SubLayerItem.h"
#include "app/PresetImageList.h"
#include "app/PresetManager.h"
#include "uikit/SxAlertComponent.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxLabel.h"
#include "uikit/SxPopoverComboBox.h"
#include "uikit/SxScroller.h"
#include "uikit/SxSliderBase.h"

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
        app->setRenderLogSink ([this] (const juce::String& line) { renders.add (line); });
        panel = app->getLayersPanel();
        ASSERT_NE (panel, nullptr);

        // The effect panel, and the layers panel in it, slides in after the window shows.
        app->startAfterShow();
        auto* effects = app->getEffectControlComponent();
        ASSERT_TRUE (pumpUntil ([&] { return effects->getRight() == app->getWidth() && ! app->isPanelSliding(); }));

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
        settle();
    }

    void TearDown() override
    {
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }

    LayerManager& stack() { return app->getLayerManager(); }

    /** No render running or owed, no deferred work pending and no row moving or fading. */
    void settle() { ASSERT_TRUE (waitUntilIdle (*app)); }

    std::vector<Layer*> rowLayers() const
    {
        std::vector<Layer*> layers;
        for (auto* row : panel->getRows())
            layers.push_back (row->getLayer());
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
        for (size_t i = 1; i < panel->getRows().size(); ++i)
            EXPECT_LT (panel->getRows()[i]->getY(), panel->getRows()[i - 1]->getY()) << "row " << i;

        auto* shown = app->getDocument()->getSourceImage();
        ASSERT_NE (shown, nullptr);
        OwnedImage expected (stack().renderStack (nullptr, false)->clone());
        EXPECT_EQ (stack().renderStack (nullptr, false), shown) << "the view shows the top layer's output";
        EXPECT_TRUE (sameBytes (*shown, *expected));
    }

    /** Writes the window to the PNG file the environment variable names, when it is set. */
    void screenshotIfAsked (const char* variable)
    {
        if (const auto* path = std::getenv (variable))
        {
            const auto shot = window->createComponentSnapshot (window->getLocalBounds());
            const juce::File file { juce::String (path) };
            juce::FileOutputStream out (file);
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (shot, out);
        }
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
    }

    /** Moves to, presses and releases with no message between them once the program is idle
        (an open popover or call-out may stay modal): a press held across a busy message loop
        would become a hold. */
    void click (juce::Component& on, juce::Point<int> local, juce::ModifierKeys extra = {})
    {
        ASSERT_TRUE (pumpUntil ([this] {
            return dynamic_cast<SxCallOutBox*> (juce::Component::getCurrentlyModalComponent()) != nullptr || app->isIdle();
        }));
        // The framework reads held keys from its global state, not from the pointer event.
        const auto keysBefore = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = keysBefore.withFlags (extra.getRawFlags());
        send (on, local, false, extra);
        send (on, local, true, extra);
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
        auto* row = panel->getRows()[index];
        panel->getScroller()->setViewPosition (0, row->getY());
        click (*row, rowGrip(), extra);
    }

    /** Opens a button's popover and picks the item with that text. */
    void choose (juce::Button& button, const juce::String& item)
    {
        panel->closePopover();
        settle();
        clickCentre (button);
        ASSERT_TRUE (pumpUntil ([this] { return panel->getPopover() != nullptr; }));
        for (auto& entry : panel->getPopover()->getItems())
            if (entry.getText() == item)
            {
                ASSERT_TRUE (entry.getButton()->isEnabled()) << item;
                clickCentre (*entry.getButton());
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
        for (auto& entry : panel->getPopover()->getItems())
            if (entry.getText() == item)
                enabled = entry.getButton()->isEnabled();
        // The popover goes with its call-out: a call-out only taken out of the modal state would
        // stay on screen over the buttons below it.
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        panel->closePopover();
        // The call-out is deleted by a message of its own, which must run before the window goes.
        EXPECT_TRUE (waitUntilIdle (*app));
        return enabled;
    }

    void addLayer (const juce::String& style) { choose (*panel->getAddLayerButton(), style); }

    /** A point on the row away from its name and check box. */
    static juce::Point<int> rowGrip() { return { 220, 30 }; }

    /** That point of a row in the panel's coordinates, which stay put while the row moves. */
    juce::Point<int> gripOf (LayerItem* row) { return panel->getLocalPoint (row, rowGrip()); }

    /** Presses on the row, optionally holds still, moves by dy in steps and releases. */
    void dragRow (LayerItem* row, int dy, int holdMs, bool release = true)
    {
        const auto start = gripOf (row);
        send (*panel, start, true);
        // Held still until the press arms the row's drag.
        if (holdMs > 0)
            ASSERT_TRUE (pumpUntil ([this] { return panel->isDragArmed(); }));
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
    ASSERT_EQ (panel->getRows().size(), 1u);
    EXPECT_TRUE (panel->getRows()[0]->getLayer()->isSelected());
    expectRowsAndPictureFollowTheStack();

    addLayer ("Infrared");
    ASSERT_EQ (panel->getRows().size(), 2u);
    EXPECT_EQ (panel->getRows()[1]->getLayer()->getTypeName(), "Infrared");
    EXPECT_TRUE (panel->getRows()[1]->getLayer()->isSelected());
    EXPECT_FALSE (panel->getRows()[0]->getLayer()->isSelected());
    expectRowsAndPictureFollowTheStack();

    // A new layer goes directly above the selected one.
    clickRow (0);
    addLayer ("Murovel B&W");
    ASSERT_EQ (panel->getRows().size(), 3u);
    EXPECT_EQ (panel->getRows()[1]->getLayer()->getTypeName(), "Murovel B&W");
    EXPECT_EQ (panel->getRows()[2]->getLayer()->getTypeName(), "Infrared");
    expectRowsAndPictureFollowTheStack();

    screenshotIfAsked ("MUROVEL_LAYERS_SCREENSHOT");

    // Hiding a layer takes it out of the picture.
    auto* hidden = panel->getRows()[2]->getLayer();
    clickCentre (*panel->getRows()[2]->getVisibleCheckbox());
    settle();
    EXPECT_FALSE (hidden->isVisible());
    expectRowsAndPictureFollowTheStack();
    clickCentre (*panel->getRows()[2]->getVisibleCheckbox());
    settle();
    EXPECT_TRUE (hidden->isVisible());

    while (panel->getRows().size() < 10)
        addLayer ("Zezor & Vurud");
    EXPECT_EQ (stack().getNumLayers(), 11);
    EXPECT_FALSE (panel->getAddLayerButton()->isEnabled());
    EXPECT_FALSE (itemEnabled (*panel->getDuplicateLayerButton(), "Duplicate Layer"));
    expectRowsAndPictureFollowTheStack();

    // Deleting the bottom row selects the new bottom row and lets layers be added again.
    clickRow (0);
    auto* second = panel->getRows()[1]->getLayer();
    clickCentre (*panel->getRemoveLayerButton());
    settle();
    ASSERT_EQ (panel->getRows().size(), 9u);
    EXPECT_TRUE (panel->getAddLayerButton()->isEnabled());
    EXPECT_EQ (panel->getRows()[0]->getLayer(), second);
    EXPECT_TRUE (second->isSelected());
    expectRowsAndPictureFollowTheStack();

    // Down to the last row; deleting it selects nothing and shows the photo.
    while (panel->getRows().size() > 1)
    {
        waitUntilNothingIsModal();
        clickCentre (*panel->getRemoveLayerButton());
    }
    settle();
    clickCentre (*panel->getRemoveLayerButton());
    settle();
    EXPECT_TRUE (panel->getRows().empty());
    EXPECT_EQ (stack().getNumLayers(), 1);
    EXPECT_EQ (panel->getSelectedRow(), nullptr);
    EXPECT_FALSE (itemEnabled (*panel->getDuplicateLayerButton(), "Duplicate Layer"));

}

TEST_F (LayersPanelFixture, SelectingAndRenamingInPlace)
{
    addLayer ("Infrared");
    auto* lower = panel->getRows()[0];
    auto* name = lower->getNameItem()->getLabel();
    ASSERT_FALSE (lower->getLayer()->isSelected());

    // The first click on an unselected layer's name selects it and does not edit.
    clickCentre (*name);
    EXPECT_TRUE (lower->getLayer()->isSelected());
    EXPECT_FALSE (panel->getRows()[1]->getLayer()->isSelected());
    EXPECT_FALSE (name->isBeingEdited());

    // The second click edits; the typed name goes to the layer.
    clickCentre (*name);
    ASSERT_TRUE (name->isBeingEdited());
    name->getCurrentTextEditor()->setText ("Sky", false);
    name->hideEditor (false);
    EXPECT_EQ (lower->getLayer()->getName(), "Sky");
    EXPECT_EQ (lower->getLayer()->getDisplayName(), "Sky");

    // An empty name falls back to the style's name once the rows are built again.
    clickCentre (*name);
    ASSERT_TRUE (name->isBeingEdited());
    name->getCurrentTextEditor()->setText ({}, false);
    name->hideEditor (false);
    EXPECT_EQ (lower->getLayer()->getName(), "");
    panel->updateComponent();
    EXPECT_EQ (panel->getRows()[0]->getNameItem()->getLabel()->getText(), "Zezor & Vurud");

    // Command-click extends the selection and tells the owner no single layer; again, removes.
    clickRow (1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (stack().getSelectedLayers().size(), 2u);
    clickRow (1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (stack().getSelectedLayers(), std::vector<Layer*> { panel->getRows()[0]->getLayer() });
}

TEST_F (LayersPanelFixture, DuplicatingCopiesAboveAndSeveralCopiesFitTheLimitFirst)
{
    auto* original = panel->getRows()[0]->getLayer();
    original->setName ("Base look");
    choose (*panel->getDuplicateLayerButton(), "Duplicate Layer");
    ASSERT_EQ (panel->getRows().size(), 2u);
    auto* copy = panel->getRows()[1]->getLayer();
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
    while (panel->getRows().size() < 6)
        addLayer ("Infrared");
    panel->selectAllRows();
    clickRow (0, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (stack().getSelectedLayers().size(), 5u);
    choose (*panel->getDuplicateLayerButton(), "Duplicate Layer");
    EXPECT_EQ (panel->getRows().size(), 6u);
    EXPECT_EQ (stack().getNumLayers(), 7);

    // Four selected fit: ten rows, each copy above the last.
    clickRow (1, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (stack().getSelectedLayers().size(), 4u);
    choose (*panel->getDuplicateLayerButton(), "Duplicate Layer");
    EXPECT_EQ (panel->getRows().size(), 10u);
    EXPECT_FALSE (panel->getAddLayerButton()->isEnabled());
    int copies = 0;
    for (auto* row : panel->getRows())
        copies += row->getLayer()->getName().endsWith (" copy") ? 1 : 0;
    EXPECT_EQ (copies, 5);
    expectRowsAndPictureFollowTheStack();
}

TEST_F (LayersPanelFixture, PressHoldAndDragReordersTheStack)
{
    addLayer ("Infrared");
    addLayer ("Murovel B&W");
    settle();
    const auto before = rowLayers();
    OwnedImage pictureBefore (app->getDocument()->getSourceImage()->clone());
    const int snapshots = app->getUndo().getTop();

    // Pressing and moving at once scrolls the list instead: nothing moves.
    auto* top = panel->getRows()[2];
    dragRow (top, 48, 0);
    settle();
    EXPECT_EQ (rowLayers(), before);
    EXPECT_FALSE (panel->getRows()[2]->getLayer()->isSelected() && panel->getRows()[2] != top) << "a scrolling press selects nothing";

    // Press, hold still 400 ms, then drag the top row down by one slot.
    const auto release = gripOf (top) + juce::Point<int> (0, 42);
    dragRow (top, 42, 450, false);
    EXPECT_NE (panel->getDragShadow(), nullptr);
    send (*panel, release, false);
    EXPECT_EQ (panel->getDragShadow(), nullptr);
    EXPECT_EQ (panel->getLowestMovedIndex(), 1) << "the lower of the two swapped rows";
    settle();

    EXPECT_EQ (rowLayers(), (std::vector<Layer*> { before[0], before[2], before[1] }));
    expectRowsAndPictureFollowTheStack();
    EXPECT_FALSE (sameBytes (*app->getDocument()->getSourceImage(), *pictureBefore));
    EXPECT_EQ (app->getUndo().getTop(), snapshots + 1);

    // The bottom row dragged up to the top: everything renders again.
    auto* bottom = panel->getRows()[0];
    dragRow (bottom, -90, 450);
    EXPECT_EQ (panel->getLowestMovedIndex(), 0);
    settle();
    EXPECT_EQ (rowLayers(), (std::vector<Layer*> { before[2], before[1], before[0] }));
    expectRowsAndPictureFollowTheStack();
}

TEST_F (LayersPanelFixture, RowsGoingAwayEndTheirRenameAndDragFirst)
{
    addLayer ("Infrared");
    auto* row = panel->getRows()[1];
    auto* kept = row->getLayer();
    clickCentre (*row->getNameItem()->getLabel());
    ASSERT_TRUE (row->getNameItem()->getLabel()->isBeingEdited());
    row->getNameItem()->getLabel()->getCurrentTextEditor()->setText ("typed", false);

    // Undo replaces the whole stack and so every row while the editor is open.
    app->undo();
    settle();
    ASSERT_EQ (panel->getRows().size(), 1u);
    EXPECT_NE (panel->getRows()[0]->getLayer()->getName(), "typed");
    juce::ignoreUnused (kept);

    // A drag in progress when its row goes: the rest of the gesture does nothing.
    addLayer ("Infrared");
    addLayer ("Infrared");
    auto* top = panel->getRows()[2];
    const auto start = gripOf (top);
    dragRow (top, 30, 450, false);
    ASSERT_TRUE (panel->isDragging());
    app->undo();
    EXPECT_FALSE (panel->isDragging());
    EXPECT_EQ (panel->getPressedRow(), nullptr);
    for (int dy = 30; dy <= 60; dy += 3)
        send (*panel, start + juce::Point<int> (0, dy), true);
    send (*panel, start + juce::Point<int> (0, 60), false);
    settle();
    EXPECT_EQ (rowLayers(), stackEffects());
    expectRowsAndPictureFollowTheStack();
}

// Opacity and "Reset Layers?" ----------------------------------------------------------------

namespace
{
/** An effect whose row offers the opacity slider. */
struct FadingBlackWhite : BlackWhite
{
    bool showsOpacityControl() const override { return true; }
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<FadingBlackWhite>(); }
};

/** Answers the next modal alert from the message loop by clicking its button with that text
    through the alert's own window; an alert without such a button is cancelled, so no test
    waits on it. */
struct AlertAnswer : juce::Timer
{
    explicit AlertAnswer (juce::String buttonText) : text (std::move (buttonText)) { startTimer (30); }
    ~AlertAnswer() override { stopTimer(); }

    void timerCallback() override
    {
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (alert == nullptr)
            return;
        stopTimer();
        title = alert->getName();
        for (int i = 0; i < alert->getNumChildComponents(); ++i)
            if (auto* button = dynamic_cast<juce::TextButton*> (alert->getChildComponent (i)))
                buttons.add (button->getButtonText());

        auto* chosen = dynamic_cast<juce::TextButton*> (findButton (*alert));
        if (chosen == nullptr || chosen->getPeer() == nullptr)
        {
            alert->exitModalState (0);
            return;
        }
        auto* peer = chosen->getPeer();
        const auto where = peer->getComponent().getLocalPoint (chosen, chosen->getLocalBounds().getCentre()).toFloat();
        for (const bool down : { true, false })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where,
                                    juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        answered = true;
    }

    juce::Component* findButton (juce::Component& alert) const
    {
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;
        return nullptr;
    }

    const juce::String text;
    juce::String title;
    juce::StringArray buttons;
    bool answered = false;
};

/** The photo's stack with a layer whose row has the opacity slider. */
struct OpacityFixture : LayersPanelFixture
{
    void SetUp() override
    {
        // Undo rebuilds the stack by class name: the style must be known.
        registerLayerPrototype (&prototype);
        LayersPanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto created = app->createLayer (&prototype);
        fading = created.get();
        panel->addLayerRow (std::move (created), -1);
        fading->notifyChanged (nullptr);
        settle();
    }

    void TearDown() override
    {
        LayersPanelFixture::TearDown();
        LayerRegistry::unregisterPrototype (&prototype);
    }

    /** Presses the slider at its centre, optionally holds, moves left by dx in steps and lets go.
        The bar takes the value under the pointer. */
    void dragSlider (LayerItem& row, int dx, int holdMs)
    {
        auto& slider = *row.getOpacitySlider();
        const auto start = slider.getLocalBounds().getCentre();
        send (slider, start, true);
        // Held still for as long as a row's drag takes to arm.
        if (holdMs > 0)
            ASSERT_TRUE (pumpUntil ([this] { return ! panel->isTimerRunning (LayerController::armDragTimerId); }));
        for (int d = 2; d <= dx; d += 2)
            send (slider, start - juce::Point<int> (d, 0), true);
        rowDragged = panel->isDragging();
        send (slider, start - juce::Point<int> (dx, 0), false);
        settle();
    }

    FadingBlackWhite prototype;
    Layer* fading = nullptr;
    bool rowDragged = false;
};
} // namespace

TEST_F (OpacityFixture, OpacitySliderSetsTheLayersStoredOpacityOnRelease)
{
    auto* row = panel->findRowForLayer (fading);
    ASSERT_NE (row, nullptr);
    ASSERT_NE (row->getOpacitySlider(), nullptr);
    EXPECT_EQ (panel->getRows()[0]->getOpacitySlider(), nullptr) << "only a layer that asks for it has the slider";
    EXPECT_EQ (row->getOpacitySlider()->getValue(), 1.0);
    EXPECT_TRUE (row->getOpacitySlider()->isShowing());

    OwnedImage pictureBefore (app->getDocument()->getSourceImage()->clone());
    const int snapshots = app->getUndo().getTop();
    const auto order = rowLayers();

    // Held still on the slider longer than a row needs to arm its drag: the slider moves, the row stays.
    dragSlider (*row, 12, 450);
    EXPECT_FALSE (rowDragged);
    EXPECT_EQ (rowLayers(), order);
    const float lowered = fading->getOpacity();
    EXPECT_LT (lowered, 1.0f);
    EXPECT_GT (lowered, 0.0f);
    EXPECT_EQ (lowered, (float) row->getOpacitySlider()->getValue());
    EXPECT_EQ (app->getUndo().getTop(), snapshots + 1);

    // The value is the layer's and goes with it wherever the layer is stored.
    SxPropertySet saved;
    fading->saveState (saved, {});
    EXPECT_EQ (saved.getFloatValue ("layerOpacity", 1.0f), lowered);

    // The compositor does not blend by opacity: the picture is the stack's, unchanged.
    expectRowsAndPictureFollowTheStack();
    EXPECT_TRUE (sameBytes (*app->getDocument()->getSourceImage(), *pictureBefore));

    // A second move, then undo: the layer and its slider go back one step.
    dragSlider (*panel->findRowForLayer (fading), 6, 0);
    EXPECT_NE (panel->getRows().back()->getLayer()->getOpacity(), lowered);
    app->undo();
    settle();
    ASSERT_EQ (panel->getRows().size(), 2u);
    auto* restored = panel->getRows().back();
    EXPECT_EQ (restored->getLayer()->getOpacity(), lowered);
    ASSERT_NE (restored->getOpacitySlider(), nullptr);
    EXPECT_EQ ((float) restored->getOpacitySlider()->getValue(), lowered);
    expectRowsAndPictureFollowTheStack();
}

TEST_F (LayersPanelFixture, ResetLayersAsksAndOnlyOkResetsTheStack)
{
    addLayer ("Infrared");
    addLayer ("Murovel B&W");
    panel->getRows()[0]->getLayer()->setName ("Mine");
    const auto before = rowLayers();
    ASSERT_EQ (before.size(), 3u);

    {
        AlertAnswer cancel ("Cancel");
        choose (*panel->getDuplicateLayerButton(), "Reset Layers");
        ASSERT_TRUE (cancel.answered);
        EXPECT_EQ (cancel.title, "Reset Layers?");
        EXPECT_EQ (cancel.buttons, juce::StringArray ({ "OK", "Cancel" }));
    }
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (rowLayers(), before);
    EXPECT_EQ (panel->getRows()[0]->getLayer()->getName(), "Mine");
    expectRowsAndPictureFollowTheStack();

    {
        AlertAnswer ok ("OK");
        choose (*panel->getDuplicateLayerButton(), "Reset Layers");
        ASSERT_TRUE (ok.answered);
    }
    settle();
    // The photo's stack as it starts: one layer of the first style, selected, nothing of the old.
    ASSERT_EQ (panel->getRows().size(), 1u);
    EXPECT_EQ (stack().getNumLayers(), 2);
    EXPECT_EQ (panel->getRows()[0]->getLayer()->getTypeName(), "Zezor & Vurud");
    EXPECT_EQ (panel->getRows()[0]->getLayer()->getName(), "");
    EXPECT_TRUE (panel->getRows()[0]->getLayer()->isSelected());
    EXPECT_TRUE (panel->getAddLayerButton()->isEnabled());
    expectRowsAndPictureFollowTheStack();
}

// Sub-layers ---------------------------------------------------------------------------------

namespace
{
template <int Style>
struct TestSubLayer : SubLayer
{
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<TestSubLayer>(); }
    juce::String getTypeName() const override { return Style == 0 ? "Glow" : "Edge"; }
};
using GlowSubLayer = TestSubLayer<0>;
using EdgeSubLayer = TestSubLayer<1>;

/** Registered as a sub-layer style but not a sub-layer: choosing it adds nothing. */
struct PlainStyle : Layer
{
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<PlainStyle>(); }
    juce::String getTypeName() const override { return "Plain"; }
};

/** The layered window with three sub-layer styles registered. */
struct SubLayersFixture : LayersPanelFixture
{
    void SetUp() override
    {
        for (auto* style : std::initializer_list<Layer*> { &glow, &edge, &plain })
            registerSubLayerPrototype (style);
        LayersPanelFixture::SetUp();
    }

    void TearDown() override
    {
        LayersPanelFixture::TearDown();
        for (auto* style : std::initializer_list<Layer*> { &glow, &edge, &plain })
            LayerRegistry::unregisterPrototype (style);
    }

    /** Opens the call-out of sub-layer styles; null when it did not open. */
    SxCallOutBox* openStyles()
    {
        settle();
        clickCentre (*panel->getAddSubLayerButton());
        pumpUntil ([this] { return panel->getSubLayerCallOut() != nullptr; });
        return panel->getSubLayerCallOut();
    }

    juce::Button* styleButton (SxCallOutBox& box, int index)
    {
        return dynamic_cast<juce::Button*> (
            testsupport::findDescendantNamed (box, LayerController::subLayerStyleButtonName + juce::String (index)));
    }

    /** Chooses the style in the call-out; the call-out closes. */
    void addSubLayer (int style)
    {
        auto* box = openStyles();
        ASSERT_NE (box, nullptr);
        auto* button = styleButton (*box, style);
        ASSERT_NE (button, nullptr);
        clickCentre (*button);
        ASSERT_TRUE (pumpUntil ([this] { return panel->getSubLayerCallOut() == nullptr; }));
        settle();
    }

    std::vector<juce::String> subLayerNames (Layer& layer)
    {
        std::vector<juce::String> names;
        for (auto& sub : layer.getSubLayers())
            names.push_back (sub->getTypeName());
        return names;
    }

    const SxPropertySet& currentSnapshot() { return app->getUndo().getSlot (app->getUndo().getIndex()); }

    /** The "visible" value of sub-layer j of the first layer in the last undo snapshot. */
    juce::String undoneSubLayerVisibility (int j)
    {
        SxPropertySet subLayer;
        if (! restoreFromXmlText (subLayer, currentSnapshot().getValue ("SubLayerEffectDictionary1Sub" + juce::String (j))))
            return {};
        return subLayer.getValue ("visible");
    }

    static bool shows (SxImageButton& box, layerspanelart::Check normal, layerspanelart::Check down)
    {
        return box.getNormalImage() == layerspanelart::checkbox (normal) && box.getDownImage() == layerspanelart::checkbox (down);
    }

    GlowSubLayer glow;
    EdgeSubLayer edge;
    PlainStyle plain;
};
} // namespace

TEST_F (SubLayersFixture, StylesCallOutAddsLinesUnderTheSelectedLayer)
{
    ASSERT_TRUE (panel->getAddSubLayerButton()->isShowing());
    auto* row = panel->getRows()[0];
    auto* layer = row->getLayer();

    // The call-out lists every style by name; a click outside closes it and adds nothing.
    {
        auto* box = openStyles();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), box);
        screenshotIfAsked ("MUROVEL_SUBLAYER_STYLES_SCREENSHOT");
        for (int i = 0; i < 3; ++i)
        {
            auto* button = styleButton (*box, i);
            ASSERT_NE (button, nullptr) << i;
            auto* label = dynamic_cast<juce::Label*> (testsupport::findDescendantNamed (*button, "gSubLayerEffectRegistryLabel" + juce::String (i)));
            ASSERT_NE (label, nullptr) << i;
            EXPECT_EQ (label->getText(), (juce::StringArray { "Glow", "Edge", "Plain" })[i]);
            EXPECT_LE (button->getBottom(), button->getParentComponent()->getHeight()) << "the last style is not cut off";
        }
        send (*app, { 5, app->getHeight() - 5 }, true);
        send (*app, { 5, app->getHeight() - 5 }, false);
        ASSERT_TRUE (pumpUntil ([this] { return panel->getSubLayerCallOut() == nullptr; }));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_TRUE (layer->getSubLayers().empty());
    }

    const int snapshots = app->getUndo().getTop();
    addSubLayer (0);
    ASSERT_EQ (subLayerNames (*layer), std::vector<juce::String> { "Glow" });
    ASSERT_EQ (row->getSubRows().size(), 1u);
    auto* glowLine = row->getSubRows()[0];
    EXPECT_TRUE (glowLine->getLayer()->isSelected());
    EXPECT_FALSE (layer->isSelected());
    EXPECT_EQ (glowLine->getLayer()->getParent(), layer);
    EXPECT_EQ (panel->getSelectedRow(), glowLine);
    EXPECT_EQ (row->getHeight(), 41 + 26);
    EXPECT_EQ (app->getUndo().getTop(), snapshots + 1);
    EXPECT_TRUE (glowLine->isShowing());

    // The selected sub-layer's layer takes the next one; the newest line is drawn highest.
    addSubLayer (1);
    ASSERT_EQ (subLayerNames (*layer), (std::vector<juce::String> { "Glow", "Edge" }));
    ASSERT_EQ (row->getSubRows().size(), 2u);
    EXPECT_EQ (row->getHeight(), 41 + 52);
    EXPECT_EQ (row->getSubRowContainer()->getHeight(), 52);
    EXPECT_LT (row->getSubRows()[1]->getY(), row->getSubRows()[0]->getY());
    EXPECT_EQ (row->getSubRows()[1]->getName(), "SubLayer1");

    // A style that is no sub-layer adds nothing.
    addSubLayer (2);
    EXPECT_EQ (layer->getSubLayers().size(), 2u);

    // A layer added now goes above the taller row without covering its lines.
    addLayer ("Infrared");
    ASSERT_EQ (panel->getRows().size(), 2u);
    EXPECT_LT (panel->getRows()[1]->getBottom(), panel->getRows()[0]->getY());
    expectRowsAndPictureFollowTheStack();
    screenshotIfAsked ("MUROVEL_SUBLAYERS_SCREENSHOT");

    // Rows built again from the stack show the lines too, and a copy of the layer copies them.
    panel->updateComponent();
    EXPECT_EQ (panel->getRows()[0]->getSubRows().size(), 2u);
    clickRow (0);
    choose (*panel->getDuplicateLayerButton(), "Duplicate Layer");
    ASSERT_EQ (panel->getRows().size(), 3u);
    EXPECT_EQ (subLayerNames (*panel->getRows()[1]->getLayer()), (std::vector<juce::String> { "Glow", "Edge" }));
    EXPECT_EQ (panel->getRows()[1]->getSubRows().size(), 2u);
    expectRowsAndPictureFollowTheStack();
}

TEST_F (SubLayersFixture, LinesSelectHideAndGoOnTheirOwn)
{
    addSubLayer (0);
    addSubLayer (1);
    auto* row = panel->getRows()[0];
    auto* layer = row->getLayer();
    auto* glowLine = row->getSubRows()[0];
    auto* edgeLine = row->getSubRows()[1];
    auto* glowLayer = glowLine->getLayer();

    // A click on a line's name selects it; its name is not edited, not even on a second click.
    clickCentre (*glowLine->getNameItem()->getLabel());
    EXPECT_TRUE (glowLayer->isSelected());
    EXPECT_FALSE (edgeLine->getLayer()->isSelected());
    clickCentre (*glowLine->getNameItem()->getLabel());
    EXPECT_FALSE (glowLine->getNameItem()->getLabel()->isBeingEdited());

    // A click on the line's background, away from name and box, selects it too.
    click (*edgeLine, { 220, 13 });
    EXPECT_TRUE (edgeLine->getLayer()->isSelected());
    EXPECT_FALSE (glowLayer->isSelected());

    // Hiding a sub-layer renders its layer again and is a step of its own to undo.
    const int rendersBefore = renders.size();
    clickCentre (*glowLine->getVisibleCheckbox());
    settle();
    EXPECT_FALSE (glowLayer->isVisible());
    EXPECT_GT (renders.size(), rendersBefore);
    EXPECT_EQ (undoneSubLayerVisibility (0), "0");
    using layerspanelart::Check;
    EXPECT_TRUE (shows (*glowLine->getVisibleCheckbox(), Check::off, Check::on));
    EXPECT_TRUE (shows (*edgeLine->getVisibleCheckbox(), Check::on, Check::off));

    // With the layer hidden, the lines show their ticks dimmed.
    clickCentre (*row->getVisibleCheckbox());
    settle();
    EXPECT_TRUE (shows (*glowLine->getVisibleCheckbox(), Check::off, Check::dimmedOn));
    EXPECT_TRUE (shows (*edgeLine->getVisibleCheckbox(), Check::dimmedOn, Check::off));
    clickCentre (*row->getVisibleCheckbox());
    settle();

    // Delete takes only the selected sub-layer; the remaining line is selected; undo brings it back.
    click (*edgeLine, { 220, 13 });
    clickCentre (*panel->getRemoveLayerButton());
    settle();
    ASSERT_EQ (panel->getRows().size(), 1u);
    ASSERT_EQ (subLayerNames (*layer), std::vector<juce::String> { "Glow" });
    ASSERT_EQ (panel->getRows()[0]->getSubRows().size(), 1u);
    EXPECT_TRUE (panel->getRows()[0]->getSubRows()[0]->getLayer()->isSelected());
    EXPECT_EQ (panel->getRows()[0]->getHeight(), 41 + 26);
    EXPECT_EQ (currentSnapshot().getValue ("SubLayerCount1"), "1") << "the deletion was recorded";
    expectRowsAndPictureFollowTheStack();

    // Undo goes back to before the deletion, not further (the layer was shown again last).
    app->undo();
    settle();
    ASSERT_EQ (panel->getRows().size(), 1u);
    EXPECT_TRUE (panel->getRows()[0]->getLayer()->isVisible());
    EXPECT_EQ (subLayerNames (*panel->getRows()[0]->getLayer()), (std::vector<juce::String> { "Glow", "Edge" }));
    EXPECT_EQ (panel->getRows()[0]->getSubRows().size(), 2u);
    EXPECT_FALSE (panel->getRows()[0]->getLayer()->getSubLayers()[0]->isVisible()) << "the hidden sub-layer stays hidden";

    // The last line deleted selects its layer.
    for (int i = 0; i < 2; ++i)
    {
        click (*panel->getRows()[0]->getSubRows()[0], { 220, 13 });
        clickCentre (*panel->getRemoveLayerButton());
        settle();
    }
    EXPECT_TRUE (panel->getRows()[0]->getLayer()->getSubLayers().empty());
    EXPECT_TRUE (panel->getRows()[0]->getSubRows().empty());
    EXPECT_TRUE (panel->getRows()[0]->getLayer()->isSelected());
    EXPECT_EQ (panel->getRows()[0]->getHeight(), 41);
    expectRowsAndPictureFollowTheStack();
}

TEST_F (SubLayersFixture, MovingALineReordersTheSubLayers)
{
    addSubLayer (0);
    addSubLayer (1);
    addSubLayer (0);
    auto* row = panel->getRows()[0];
    auto& lines = row->getSubRows();
    auto* first = lines[0];
    settle();

    // Lines lie 26 apart from the top one down; each is nearest its own slot.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ (row->findSubDropIndex (lines[i]), (int) i);

    // Dragged to the top slot, the first line is nearest the last index.
    first->setTopLeftPosition (0, lines[2]->getY() + 5);
    EXPECT_EQ (row->findSubDropIndex (first), 2);

    row->moveSubRow (2, first);
    EXPECT_EQ (lines.back(), first);
    EXPECT_EQ (subLayerNames (*row->getLayer()), (std::vector<juce::String> { "Edge", "Glow", "Glow" }));
    EXPECT_EQ (row->getLayer()->getSubLayers().back().get(), first->getLayer());
}

namespace
{
/** The layered window with presets of its own in the preset strip. */
struct LayerPresetsFixture : LayersPanelFixture
{
    std::vector<juce::String> effectClasses()
    {
        std::vector<juce::String> names;
        for (auto* layer : stackEffects())
            names.push_back (layer->getClassName());
        return names;
    }

    /** Clicks the strip's thumbnail of that preset file and waits until it is applied, or until
        the alert that refuses it holds the window. */
    void clickPreset (const juce::String& fileName)
    {
        auto* list = app->getPresetManager()->getImageList();
        ASSERT_NE (list, nullptr);
        for (auto* button : list->getButtons())
            if (button->getPresetFile().getFileName() == fileName)
            {
                list->getScroller()->setViewPosition (button->getX(), 0);
                clickCentre (*button);
                ASSERT_TRUE (handleQueuedMessages());
                ASSERT_TRUE (pumpUntil ([this] {
                    return app->isIdle() || dynamic_cast<SxAlertComponent*> (juce::Component::getCurrentlyModalComponent()) != nullptr;
                }));
                return;
            }
        FAIL() << "no thumbnail for " << fileName;
    }
};
} // namespace

TEST_F (LayerPresetsFixture, AStackPresetReplacesTheStackALayerPresetAddsOnTopUpToTheLimit)
{
    // "Whole.pre" holds the stack of one layer; "Five.prel" five selected layers.
    app->savePreset ("Whole", false);
    const auto whole = effectClasses();
    ASSERT_EQ (whole.size(), 1u);
    const auto& prototypes = LayerRegistry::effectPrototypes();
    for (size_t i = 0; i < 4; ++i)
        stack().appendLayer (app->createLayerFromPrototype (prototypes[(i + 1) % prototypes.size()]));
    for (auto* layer : stackEffects())
        stack().setSelected (layer, false);
    app->refreshLayersPanel();
    app->savePreset ("Five", true);
    const auto five = effectClasses();
    ASSERT_EQ (five.size(), 5u);
    const auto presets = app->getPresetManager()->getCurrentPresetFolder();
    ASSERT_TRUE (presets.getChildFile ("Five.prel").existsAsFile());
    ASSERT_FALSE (presets.getChildFile ("Five.pre").existsAsFile());

    // The strip lists the new presets once its rebuild timer has fired.
    auto* strip = app->getPresetManager();
    settle();
    strip->openStrip();
    settle();

    struct Case
    {
        const char* preset;
        std::vector<juce::String> classes;
    };
    auto fivePlusOne = whole;
    fivePlusOne.insert (fivePlusOne.end(), five.begin(), five.end());
    const Case cases[] = {
        { "Whole.pre", whole },       // replaces the five layers
        { "Five.prel", fivePlusOne }, // added above the one
    };
    for (const auto& c : cases)
    {
        const int undoBefore = app->getUndo().getIndex();
        const int rendersBefore = renders.size();
        clickPreset (c.preset);
        EXPECT_EQ (app->getPendingPresetFile().getFileName(), c.preset);
        EXPECT_EQ (effectClasses(), c.classes) << c.preset;
        EXPECT_EQ (app->getUndo().getIndex(), std::min (4, undoBefore + 1)) << c.preset;
        EXPECT_EQ (renders.size(), rendersBefore + 1) << c.preset;
        EXPECT_EQ (stack().getSelectedLayer(), stack().getLayers().back()) << c.preset;
        expectRowsAndPictureFollowTheStack();
    }

    // Five more would make eleven: nothing is added and the sliding alert says why.
    const int undoBefore = app->getUndo().getIndex();
    const int rendersBefore = renders.size();
    clickPreset ("Five.prel");
    EXPECT_EQ (effectClasses(), fivePlusOne);
    EXPECT_EQ (app->getUndo().getIndex(), undoBefore);
    EXPECT_EQ (renders.size(), rendersBefore);
    juce::Component::SafePointer<juce::Component> alert (testsupport::findDescendantNamed (*app, "ExceededLayers"));
    ASSERT_NE (dynamic_cast<SxAlertComponent*> (alert.getComponent()), nullptr);
    EXPECT_NE (testsupport::findDescendant (*alert, [] (juce::Component& c) {
                   auto* label = dynamic_cast<juce::Label*> (&c);
                   return label != nullptr && label->getText() == "Too Many Layers";
               }),
               nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), alert.getComponent());
    expectRowsAndPictureFollowTheStack();

    // OK slides it away and the window takes input again.
    auto* ok = testsupport::findDescendantNamed (*alert, "sxAlertDoneButton");
    ASSERT_NE (ok, nullptr);
    // An alert still moving takes no click.
    auto* sliding = dynamic_cast<SxAlertComponent*> (alert.getComponent());
    ASSERT_TRUE (pumpUntil ([&] {
        return ! sliding->getAnimator().isAnimating (sliding) && ! sliding->isTimerRunning (SxAlertComponent::anchorTimer);
    }));
    EXPECT_EQ (alert->getY(), -25) << "slid in";
    screenshotIfAsked ("MUROVEL_TOO_MANY_LAYERS_SCREENSHOT");
    for (bool down : { false, true, false })
        send (*ok, ok->getLocalBounds().getCentre(), down);
    EXPECT_TRUE (pumpUntil ([&] { return alert == nullptr; }));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
