/*
 * Drives the main window the way a user would and checks the outcome: layout and tooltips, effect
 * switching, tools, zooming and dragging. Tests that need a picture load one first, then act
 * either by calling the component's methods or by sending simulated mouse input. Results arrive
 * through the message loop, so a test pumps until a condition holds or the component is idle
 * before it reads them. The fixture's list of renders is shared evidence of how much work an
 * action caused: a test notes its size, acts, waits and compares. A fit timer started by a load
 * can also move the view, so tests about scale or offset stop that timer or fire it by hand.
 */
#include "app/GenericApplication.h"
#include "app/MurovelBWApp.h"
#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "foundation/Random.h"
#include "layers/Layer.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"
#include "uikit/SxComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxTool.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** The product's window with a way to read a control's layout. */
struct MainWindowFixture : apptest::WindowFixture
{
    juce::String bounds (const juce::String& nameOrId)
    {
        auto* control = component->findControl (nameOrId);
        return control != nullptr ? sx::getBoundsExpression (*control) : juce::String ("<missing>");
    }
};
} // namespace

// The table checks each control's formula as text, and the part after it checks the pixels some of
// those formulas produce in a 1024-wide component. A change to a centre button's position
// therefore has to be made in both places.
TEST_F (MainWindowFixture, EveryControlHasItsIdLayoutAndTooltip)
{
    // Name or ID, layout expression and tooltip after the desktop products' tooltips.
    const struct { const char* id; const char* expression; const char* tooltip; } cases[] = {
        { "topBar", "0, 0, left+parent.width, top+33", nullptr },
        { "topBarShadow", "0, 33, topBar.width, top+8", nullptr },
        { "getPhotoButton", "16, 1, left + 50, top + 30", "Load a photo or project" },
        { "savePhotoButton", "82, 1, left + 50, top + 30", "Save your image or project" },
        { "cropButton", "(parent.width - 256 - 130)/2 - 188 + 165, 1, left + 50, top + 30",
          "Cut out an area of your image hiding the rest" },
        { "undoButton", "(parent.width - 256 - 130)/2 - 146 + 165 + 20, 1, left + 50, top + 30", "Undo the last edit" },
        { "zoomInButton", "(parent.width - 256 - 130)/2 - 104 + 165 + 40, 1, left + 50, top + 30",
          "Zoom in to examine small details : keyboard (+)" },
        { "panTool", "(parent.width - 256 - 130)/2 - 62 + 165 + 60, 1, left + 50, top + 30",
          "Move your image within the app (spacebar)" },
        { "zoomOutButton", "(parent.width - 256 - 130)/2 - 20 + 165 + 80, 1, left + 50, top + 30",
          "Zoom Out to view a larger proportion of your image : keyboard (-)" },
        { "redoButton", "(parent.width - 256 - 130)/2 + 22 + 165 + 100, 1, left + 50, top + 30",
          "Redo the last edit that was undone" },
        { "originalButton", "(parent.width - 256 - 130)/2 + 64 + 165 + 120, 1, left + 50, top + 30",
          "Hold down to view the original image for a quick comparison" },
        { "infoButton", "parent.width - 180, 1, left + 50, top + 30", "Opens up the Product Tips dialog" },
        { "productsButton", "parent.width - 126, 1, left + 50, top + 30", "Takes you to our website" },
        { "randomizeButton", "parent.width - 68, 1, left + 50, top + 30",
          "Randomizes the Styles. This feature creates thousands of variations by switching 'Styles' and adjusting "
          "their settings." },
        { "presetControlComponent", "0, parent.height, left + parent.width, top + 155", nullptr },
        { "effectControlComponent", "parent.width, topBar.height, left + 256, presetControlComponent.top", nullptr },
        { "arrowRightButton", "parent.width - 256 - 33, 33, left + 41, top + 30", "Click to hide the Adjust Tab." },
        { "leftArrowButton", "parent.width - 35, 33, left + 41, top + 30", "Click to hide/show layers and settings" },
        { "subToolBarComp", "0, 0, effectControlComponent.left, top+30", nullptr },
        { "subToolInsideControlComponent", "0, 1+33, left + effectControlComponent.left - left, top+29", nullptr },
    };

    for (const auto& c : cases)
    {
        auto* control = component->findControl (c.id);
        // A missing control ends the whole test here, because the next line dereferences the
        // pointer. Failed layout or tooltip comparisons only record an error and let the loop go
        // on to the next control.
        ASSERT_NE (control, nullptr) << c.id;
        EXPECT_EQ (sx::getBoundsExpression (*control), juce::String (c.expression)) << c.id;
        if (c.tooltip != nullptr)
        {
            auto* client = dynamic_cast<juce::SettableTooltipClient*> (control);
            ASSERT_NE (client, nullptr) << c.id;
            EXPECT_EQ (client->getTooltip(), juce::String (c.tooltip)) << c.id;
        }
    }

    // The resulting top bar on a 1024-wide component: 62 pixels apart from (1024 - 386) / 2 - 23
    // ("left + 50" makes each button 50 wide).
    const char* centreGroup[] = { "cropButton", "undoButton", "zoomInButton", "panTool", "zoomOutButton", "redoButton",
                                  "originalButton" };
    for (int i = 0; i < 7; ++i)
    {
        // The index is the position, so centreGroup must stay in left-to-right order. For
        // undoButton, i = 1: the table's formula gives 638 / 2 - 146 + 165 + 20 = 358, and the
        // expected value here is 319 - 23 + 62 = 358 as well. The 386 is the 256 and 130 of the
        // formula taken together.
        const auto area = component->findControl (centreGroup[i])->getBounds();
        EXPECT_EQ (area, juce::Rectangle<int> ((1024 - 386) / 2 - 23 + 62 * i, 1, 50, 30)) << centreGroup[i];
    }
    EXPECT_EQ (component->findControl ("randomizeButton")->getX(), 1024 - 68);
    EXPECT_EQ (sx::getBoundsExpression (*component->getDocumentView()),
               "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
               "top + presetControlComponent.top - top + 1");
    // This is the expression above worked out for an empty window: subToolBarComp has height 30
    // and top 0, so the view starts at 30.
    EXPECT_EQ (component->getDocumentView()->getY(), 30);

    // Nothing is loaded: only the photo, info and products buttons and the pan tool work.
    for (auto* name : { "getPhotoButton", "infoButton", "productsButton", "panTool" })
        EXPECT_TRUE (component->findControl (name)->isEnabled()) << name;
    for (auto* name : { "savePhotoButton", "cropButton", "undoButton", "zoomInButton", "zoomOutButton", "redoButton",
                        "originalButton", "randomizeButton" })
        EXPECT_FALSE (component->findControl (name)->isEnabled()) << name;
    EXPECT_EQ (component->getCurrentTool(), component->getPanTool());
    EXPECT_NE (component->getTooltipWindow(), nullptr);
}

// The order of the steps carries the meaning. The window is removed by hideTooltips before the
// setting is turned off, so the last null shows that showTooltips declines to make a window, not
// that it takes an existing one away.
TEST_F (MainWindowFixture, TooltipWindowFollowsTheSettingAndIsMadeOnce)
{
    component->showTooltips();
    auto* first = component->getTooltipWindow();
    component->showTooltips();
    EXPECT_EQ (component->getTooltipWindow(), first);
    component->hideTooltips();
    EXPECT_EQ (component->getTooltipWindow(), nullptr);
    component->getUserSettings()->setValue ("showToolTips", false);
    component->showTooltips();
    EXPECT_EQ (component->getTooltipWindow(), nullptr);
}

TEST_F (MainWindowFixture, SwitchingEffectsSwapsLayerControlsAndToolRowAndRendersOnce)
{
    loadPhoto();
    auto& stack = component->getLayerManager();
    const auto effects = component->getCurrentCategory().effects;
    ASSERT_EQ (effects.size(), 3u);
    // Maps an effect of the category to the layer that stands for it in the stack. It holds
    // effects by reference, so that local must stay alive as long as the lambda is used.
    auto workingLayer = [this, &effects] (size_t i) { return component->getEffectLayers().getLayerFor (*effects[i]); };
    auto* label = component->getEffectNameLabel();
    auto* holder = component->getControlPageHolder();

    // The loaded photo shows the first effect with its pages and its tool row under the top bar.
    EXPECT_EQ (stack.getFirstEffectLayer(), workingLayer (0));
    EXPECT_NE (stack.getFirstEffectLayer(), effects[0]) << "the stack shows a clone, never the prototype";
    EXPECT_EQ (label->getText(), "Zezor & Vurud");
    EXPECT_EQ (holder->getPages(), workingLayer (0)->getControlPages());
    EXPECT_EQ (component->getSubToolHolder()->getNumChildComponents(), 1);
    EXPECT_TRUE (component->getSubToolBar()->isVisible());
    // An empty window has the view at 30. Once a photo brings up the tool row, the view starts 33
    // pixels lower, at 63.
    EXPECT_EQ (component->getDocumentView()->getY(), 63);

    // Both arrays are indexed by step, so names lists the effects in the order they are visited
    // and not by effect index. Step 0 selects effect 1 and expects "Murovel B&W"; step 2 comes
    // back to effect 0, "Zezor & Vurud". Change order and names together, and end on 0, because
    // the check after the loop relies on effect 0 being shown.
    const juce::String names[] = { "Murovel B&W", "Infrared", "Zezor & Vurud" };
    const int order[] = { 1, 2, 0 };
    for (int step = 0; step < 3; ++step)
    {
        const int before = renders.size();
        component->effectSelected (order[step]); // what the style tabs call
        // Waiting for idle as well as for a new render gives a surplus render time to arrive
        // before the count is compared. If before is 4, a total of 5 passes and 6 fails; stopping
        // at the first render could miss the sixth.
        ASSERT_TRUE (apptest::pumpUntil ([&] { return renders.size() > before && component->isIdle(); }));
        EXPECT_EQ (renders.size(), before + 1) << names[step];
        EXPECT_EQ (stack.getFirstEffectLayer(), workingLayer ((size_t) order[step]));
        EXPECT_EQ (stack.getNumLayers(), 2);
        EXPECT_EQ (label->getText(), names[step]);
        EXPECT_EQ (holder->getPages(), workingLayer ((size_t) order[step])->getControlPages());
        EXPECT_FALSE (holder->getPages().empty());
        EXPECT_EQ (component->getSubToolHolder()->getNumChildComponents(), 1);
    }

    // Re-choosing the effect that is shown changes nothing: same pages, no render.
    const auto pages = holder->getPages();
    const int before = renders.size();
    component->effectSelected (0);
    // Nothing is expected to happen, so there is no event to wait for. Idling first means that a
    // render started by mistake would still be counted below.
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    EXPECT_EQ (holder->getPages(), pages);
    EXPECT_EQ (renders.size(), before);
}

TEST_F (MainWindowFixture, EachEffectKeepsItsSettingsWhileAnotherIsShown)
{
    loadPhoto();
    auto& stack = component->getLayerManager();
    SxPropertySet before;
    // The state is taken as XML text before leaving effect 0 and again after returning from effect
    // 2. Comparing the text covers the whole property set without naming a single setting. The
    // stack is asked for its first effect layer each time, because that layer changes with the
    // effect.
    stack.getFirstEffectLayer()->saveState (before, {});

    component->effectSelected (2);
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    component->effectSelected (0);
    ASSERT_TRUE (apptest::waitUntilIdle (*component));

    SxPropertySet after;
    stack.getFirstEffectLayer()->saveState (after, {});
    EXPECT_EQ (after.createXml()->toString(), before.createXml()->toString());
}

TEST_F (MainWindowFixture, ToolsAndTheBeforeAfterView)
{
    auto* pan = component->getPanTool();
    ASSERT_NE (pan, nullptr);
    EXPECT_TRUE (pan->isSelected());

    component->selectTool (nullptr);
    EXPECT_FALSE (pan->isSelected());
    EXPECT_EQ (component->getCurrentTool(), nullptr);
    EXPECT_EQ (component->getDocumentView()->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Selecting the current tool a second time must leave it selected. A click behaves
    // differently: on the current tool it puts the tool away, which the pan test further down has
    // to allow for.
    component->selectTool (pan);
    component->selectTool (pan);
    EXPECT_TRUE (pan->isSelected());

    // Before any photo, holding the before/after button does nothing.
    component->triggerControl (component->findControl ("originalButton"));
    EXPECT_FALSE (component->isShowingOriginal());

    loadPhoto();
    component->showOriginal (true);
    EXPECT_TRUE (component->isShowingOriginal());
    // The count is read while the original is already showing, so the comparison covers only the
    // switch back to the edited picture.
    const int rendersBefore = renders.size();
    component->showOriginal (false);
    EXPECT_FALSE (component->isShowingOriginal());
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    EXPECT_EQ (renders.size(), rendersBefore); // composed from the caches, no render thread
}

TEST_F (MainWindowFixture, StartupSettingsKeepTheShownEffectsStateAsXml)
{
    loadPhoto();
    component->defineStartupSettings();
    const auto text = component->getUserSettings()->getValue ("startupLayerSettings");
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.substring (0, 80);

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The stored text is restored into a property set and written out again by the same createXml
    // call that serialises the live layer. Both sides then share one formatting, and only a
    // difference in content can fail the comparison.
    SxPropertySet stored, current;
    stored.restoreFromXml (*xml);
    component->getLayerManager().getFirstEffectLayer()->saveState (current, {});
    EXPECT_EQ (stored.createXml()->toString(), current.createXml()->toString());
    EXPECT_TRUE (component->isTimerRunning (GenericAppComponent::startupSettingsTimerId));
}

TEST_F (MainWindowFixture, PhotoOpenedAtLaunchIsFittedToTheViewOnItsTimer)
{
    // As a file handed over at launch: a fit waits on its timer from the moment of the load.
    ASSERT_TRUE (component->loadImageFile (apptest::writeGradientPhoto (folder.get()), true));
    ASSERT_TRUE (component->isTimerRunning (GenericAppComponent::fitAfterLoadTimerId));
    ASSERT_TRUE (apptest::waitUntilIdle (*component));

    auto* document = component->getDocument();
    ASSERT_NE (document, nullptr);
    // Records the result the timer is expected to reach, then zooms to three times that scale to
    // move the view away from it. The check that the scale really changed matters: without it, a
    // zoom that did nothing would let the final comparisons pass with no fit having run.
    document->fitToView (false);
    const auto fittedScale = document->getScale();
    const auto fittedX = document->getOffsetX(), fittedY = document->getOffsetY();
    document->zoomTo (false, fittedScale * 3.0f);
    ASSERT_NE (document->getScale(), fittedScale);

    // Runs the callback directly instead of waiting for the interval. The callback has to stop its
    // own timer, or it would keep refitting the view and undo later zooming. Scale and offsets can
    // be compared exactly because both fits work on the same picture in the same view.
    component->timerCallback (GenericAppComponent::fitAfterLoadTimerId);
    EXPECT_FALSE (component->isTimerRunning (GenericAppComponent::fitAfterLoadTimerId));
    EXPECT_EQ (document->getScale(), fittedScale);
    EXPECT_EQ (document->getOffsetX(), fittedX);
    EXPECT_EQ (document->getOffsetY(), fittedY);
}

TEST_F (MainWindowFixture, TheTopBarZoomButtonsZoomTheViewWhenClicked)
{
    loadPhoto (1200, 800);
    auto* document = component->getDocument();
    auto* zoomIn = component->findControl ("zoomInButton");
    auto* zoomOut = component->findControl ("zoomOutButton");
    ASSERT_TRUE (document != nullptr && zoomIn != nullptr && zoomOut != nullptr);
    ASSERT_TRUE (zoomIn->isEnabled() && zoomOut->isEnabled());
    // A fit still pending from the load could fire while the test pumps messages and reset the
    // zoom being measured. Stopping it and fitting by hand gives a known starting scale.
    component->stopTimer (GenericAppComponent::fitAfterLoadTimerId);
    document->fitToView (false);
    const auto fitted = document->getScale();

    // Clicked with the pointer, the buttons step the view's zoom as the keyboard does.
    ASSERT_TRUE (apptest::clickWhenIdle (*component, *zoomIn));
    // The target comes from nextZoomInStep applied to the fitted scale, which depends on the photo
    // and the window, so no fixed number would do. Zooming out is only required to land below that
    // step.
    ASSERT_TRUE (apptest::pumpUntil ([&] { return document->getScale() == GenericAppDocument::nextZoomInStep (fitted); }))
        << "scale " << document->getScale() << " after zooming in from " << fitted;
    ASSERT_TRUE (apptest::clickWhenIdle (*component, *zoomOut));
    EXPECT_TRUE (apptest::pumpUntil ([&] { return document->getScale() < GenericAppDocument::nextZoomInStep (fitted); }))
        << "scale " << document->getScale();
}

TEST_F (MainWindowFixture, ThePanButtonSelectsThePanToolAndADragThenMovesThePicture)
{
    loadPhoto (1200, 800);
    auto* document = component->getDocument();
    auto* zoomIn = component->findControl ("zoomInButton");
    auto* pan = component->getPanTool();
    auto* spotlight = component->getLayerManager().getFirstEffectLayer()->getTool();
    ASSERT_TRUE (document != nullptr && zoomIn != nullptr && pan != nullptr && spotlight != nullptr);
    component->stopTimer (GenericAppComponent::fitAfterLoadTimerId);
    document->fitToView (false);
    const auto fitted = document->getScale();
    ASSERT_TRUE (apptest::clickWhenIdle (*component, *zoomIn));
    ASSERT_TRUE (apptest::pumpUntil ([&] { return document->getScale() > fitted; }));

    // Another tool is current when the four arrows are clicked, as after using a spotlight (a
    // photo may open with the spotlight tool chosen already: a click would then put it away).
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    if (component->getCurrentTool() != spotlight)
        ASSERT_TRUE (apptest::clickWhenIdle (*component, *spotlight));
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    // The next click is meant to select the pan tool. If pan were already current, the same click
    // would put it away instead, so the test stops here unless the spotlight is the chosen tool.
    ASSERT_EQ (component->getCurrentTool(), spotlight);

    ASSERT_TRUE (apptest::clickWhenIdle (*component, *pan));
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    EXPECT_EQ (component->getCurrentTool(), pan);
    EXPECT_TRUE (pan->isSelected());
    EXPECT_FALSE (spotlight->isSelected());

    const auto x = document->getOffsetX(), y = document->getOffsetY();
    const auto start = document->getLocalBounds().getCentre();
    // The last argument tells whether the button is held. The pointer arrives at the centre,
    // presses there at step 0, drags through (20, 10) to (40, 20) and is released at that point.
    // The picture must follow the pointer one to one, hence offsets of 40 and 20, with half a
    // pixel allowed for rounding.
    apptest::sendMouse (*document, start, false);
    for (auto step : { 0, 20, 40 })
        apptest::sendMouse (*document, start + juce::Point<int> (step, step / 2), true);
    apptest::sendMouse (*document, start + juce::Point<int> (40, 20), false);
    EXPECT_NEAR (document->getOffsetX() - x, 40.0f, 0.5f);
    EXPECT_NEAR (document->getOffsetY() - y, 20.0f, 0.5f);
}
