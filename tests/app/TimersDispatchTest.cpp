#include "app/MurovelBWAppComponent.h"
#include "app/PresetManager.h"
#include "app/TovaMainWindow.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace
{
using apptest::pumpUntil;
using apptest::waitUntilIdle;

// JUCE keeps a button's listeners private. An explicit instantiation may name a private
// member, and the friend it defines hands that member's pointer to this test.
using ButtonListenerList = juce::ListenerList<juce::Button::Listener> juce::Button::*;
ButtonListenerList buttonListenerList();
template <ButtonListenerList member>
struct ButtonListenerListAccess
{
    friend ButtonListenerList buttonListenerList() { return member; }
};
template struct ButtonListenerListAccess<&juce::Button::buttonListeners>;

/** The handlers one click on the button reaches: each of its listeners (the main component only
    for a name its dispatch acts on) and its onClick. */
juce::StringArray clickHandlers (juce::Button& button, GenericAppComponent& app)
{
    juce::StringArray handlers;
    for (auto* listener : (button.*buttonListenerList()).getListeners())
    {
        if (dynamic_cast<GenericAppComponent*> (listener) == &app)
        {
            if (GenericAppComponent::handlesControlName (button.getName()))
                handlers.add ("the main component's dispatch");
        }
        else
        {
            handlers.add (dynamic_cast<juce::Button*> (listener) == &button ? juce::String ("its own listener")
                                                                            : juce::String (typeid (*listener).name()));
        }
    }
    if (button.onClick != nullptr)
        handlers.add ("onClick");
    return handlers;
}

/** The product's component with the actions that clicks and timers lead to recorded. */
struct DispatchApp : MurovelBWAppComponent
{
    void getPhoto() override { log.add ("getPhoto"); }
    void showCropDialog() override { log.add ("crop"); }
    void savePhoto() override { note ("savePhoto", savePhotoLaterTimerId); }
    void showShareCallout (juce::Component&) override { log.add ("share"); }
    void randomizeAll() override { log.add ("randomizeAll"); }
    void randomizeCurrentEffect() override { log.add ("randomizeCurrentEffect"); }
    void undo() override { log.add ("undo"); }
    void redo() override { log.add ("redo"); }
    void showInfoPage() override { log.add ("info"); }
    void showProductsPage() override { log.add ("products"); }
    void showOriginal (bool show) override { log.add (show ? "original on" : "original off"); }
    void hideEffectPanel() override { log.add ("hidePanel"); }
    void showEffectPanel() override { log.add ("showPanel"); }
    void closePreferences() override { log.add ("closePreferences"); }
    void finishRender() override
    {
        log.add ("finishRender");
        MurovelBWAppComponent::finishRender();
    }
    void applyPendingPresetFile() override { note ("applyPendingPreset", pendingPresetFileTimerId); }
    void startPresetPreviews() override { note ("startPresetPreviews", presetPreviewTimerId); }
    void showSavePresetDialog() override { note ("savePresetDialog", reopenPresetDialogTimerId); }

    /** An action reached from a timer notes it when its timer was not stopped first. */
    void note (const char* action, int timerId)
    {
        log.add (juce::String (action) + (isTimerRunning (timerId) ? " while its timer runs" : ""));
    }

    juce::StringArray log;
};

struct DispatchFixture : apptest::WindowFixture
{
    GenericAppComponent* makeComponent() override { return new DispatchApp(); }
    DispatchApp& app() { return *dynamic_cast<DispatchApp*> (component); }

    /** The log of one click on a control of that name (the interface's own when it has one). */
    juce::String click (const juce::String& name)
    {
        app().log.clear();
        juce::TextButton stand_in (name);
        auto* control = component->findControl (name);
        component->controlChanged (control != nullptr ? control : &stand_in);
        return app().log.joinIntoString (",");
    }
};
} // namespace

TEST_F (DispatchFixture, EveryControlTheInterfaceMakesIsDispatchedToItsAction)
{
    // Every button of the main component's own is handled, and on one path only.
    int buttons = 0;
    for (auto* child : component->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            ++buttons;
            EXPECT_EQ (clickHandlers (*button, *component).size(), 1) << button->getName();
        }
    EXPECT_GE (buttons, 12);

    loadPhoto();
    const struct { const char* name; const char* action; } cases[] = {
        { "randomizeEffectButton", "randomizeCurrentEffect" },
        { "cropButton", "crop" },
        { "getPhotoButton", "getPhoto" },
        { "arrowRightButton", "hidePanel" },
        { "leftArrowButton", "showPanel" },
        { "cancelPreferenceButton", "closePreferences" },
        { "savePreferenceDoneButton", "closePreferences" },
        { "savePhotoButton", "share" }, // standalone: the share call-out, which saves from its first row
        { "renderButton", "finishRender" },
        { "originalButton", "original off" }, // a click has ended when it reports: not held
        { "randomizeButton", "randomizeAll" },
        { "undoButton", "undo" },
        { "redoButton", "redo" },
        { "infoButton", "info" },
        { "productsButton", "products" },
        { "pluginQuitAlertApplyButton", "" }, // only in a host kind
        { "someOtherName", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (click (c.name), c.action) << c.name;

    // In a host kind the "Quit or Apply?" alert's Apply saves, and so does the save button.
    component->setHostKind (HostKind::applePhotos);
    EXPECT_EQ (click ("pluginQuitAlertApplyButton"), "savePhoto");
    EXPECT_EQ (click ("savePhotoButton"), "savePhoto");
    component->setHostKind (HostKind::standalone);
}

TEST_F (DispatchFixture, ManualRenderingCheckboxTogglesTheSettingAndRendersWhenSwitchedOff)
{
    auto* settings = component->getUserSettings();
    EXPECT_EQ (click ("renderingModeCheckbox"), "");
    EXPECT_TRUE (settings->getBoolValue ("manualRedraw"));
    EXPECT_EQ (click ("renderingModeCheckbox"), "finishRender");
    EXPECT_FALSE (settings->getBoolValue ("manualRedraw"));
}

TEST_F (DispatchFixture, OriginalButtonBeforeAnyPhotoDoesNothing)
{
    EXPECT_EQ (click ("originalButton"), "");
}

TEST_F (DispatchFixture, EachTimerFiresOnceAndIsStoppedBeforeItActs)
{
    loadPhoto();
    component->enableControls();
    ASSERT_TRUE (waitUntilIdle (*component));

    // Each id, started once: what it leads to. (4001 shows an alert that is not waited for.)
    const struct { int id; const char* action; } cases[] = {
        { 300, "applyPendingPreset" },
        { 512, "savePresetDialog" },
        { 3000, "savePhoto" },
        { 3005, "startPresetPreviews" },
        { 301, "startPresetPreviews" }, // a random effect, then the previews 2000 ms later
        { 9000, "" },
        { 8200, "" },
    };
    for (const auto& c : cases)
    {
        app().log.clear();
        component->startTimer (c.id, 1);
        ASSERT_TRUE (waitUntilIdle (*component)) << c.id;
        EXPECT_EQ (app().log.joinIntoString (",").replace ("finishRender,", "").replace (",finishRender", "").replace ("finishRender", ""),
                   c.action)
            << c.id;
    }

    // 9000 gives the document view the keyboard focus; 8200 fits the picture.
    window->toFront (true);
    component->grabKeyboardFocus();
    component->startTimer (GenericAppComponent::documentFocusTimerId, 1);
    ASSERT_TRUE (waitUntilIdle (*component));
    EXPECT_TRUE (component->getDocument()->hasKeyboardFocus (false));
    auto* document = component->getDocument();
    document->setScale (document->getScale() * 0.5f);
    component->startTimer (GenericAppComponent::fitAfterLoadTimerId, 1);
    ASSERT_TRUE (waitUntilIdle (*component));
    const float fitted = document->getScale();
    document->fitToView (false);
    EXPECT_FLOAT_EQ (fitted, document->getScale());
}

TEST_F (DispatchFixture, PresetPreviewTimerWaitsForAPhotoAndEnabledControls)
{
    component->startTimer (GenericAppComponent::presetPreviewTimerId, 1);
    // Waiting for a photo is no work in hand: the program is idle while the timer polls.
    ASSERT_TRUE (waitUntilIdle (*component));
    ASSERT_TRUE (pumpUntil ([&] { return component->getTimerInterval (GenericAppComponent::presetPreviewTimerId) == 100; }));
    EXPECT_TRUE (app().log.isEmpty());
    EXPECT_TRUE (component->isTimerRunning (GenericAppComponent::presetPreviewTimerId)) << "it waits in 100 ms steps";

    loadPhoto();
    component->enableControls();
    app().log.clear();
    component->startTimer (GenericAppComponent::presetPreviewTimerId, 1);
    ASSERT_TRUE (pumpUntil ([&] { return app().log.contains ("startPresetPreviews"); }));
    EXPECT_FALSE (component->isTimerRunning (GenericAppComponent::presetPreviewTimerId));
}

TEST_F (DispatchFixture, HidingTheControlPanelTwiceQuicklyActsOnce)
{
    // The generic handler, not the recorded one.
    loadPhoto();
    auto* panel = component->getEffectControlComponent();
    component->GenericAppComponent::showEffectPanel();
    ASSERT_TRUE (waitUntilIdle (*component));
    ASSERT_EQ (panel->getX(), component->getWidth() - 256);

    component->GenericAppComponent::hideEffectPanel();
    component->GenericAppComponent::hideEffectPanel();
    ASSERT_TRUE (waitUntilIdle (*component));
    EXPECT_EQ (panel->getX(), component->getWidth());
    EXPECT_FALSE (component->getUserSettings()->getBoolValue ("effectControlComponentOpened", true));
    EXPECT_TRUE (component->findControl ("leftArrowButton")->isEnabled());
    EXPECT_FALSE (component->findControl ("arrowRightButton")->isEnabled());
}

namespace
{
/** Walks every button of the window with a photo loaded (the effect's tool row and the strip's
    thumbnails are built then too) and expects none to be handled on two paths. */
void expectNoButtonOnTwoPaths (apptest::WindowFixture& fixture)
{
    auto& app = *fixture.component;
    fixture.loadPhoto();
    app.enableControls();
    ASSERT_NE (app.getPresetManager(), nullptr);
    app.getPresetManager()->openStrip();
    ASSERT_TRUE (pumpUntil ([&] { return ! app.getPresetManager()->isSliding(); }));

    int buttons = 0;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child))
            {
                ++buttons;
                const auto handlers = clickHandlers (*button, app);
                EXPECT_LE (handlers.size(), 1) << button->getName() << ": " << handlers.joinIntoString (", ");
            }
            walk (*child);
        }
    };
    walk (*fixture.window);
    EXPECT_GE (buttons, 40);
    EXPECT_EQ (clickHandlers (*app.getPanTool(), app).joinIntoString (", "), "its own listener");
}

/** The product with layers mode switched on: the layers panel's buttons are walked too. */
struct LayersDispatchFixture : apptest::WindowFixture
{
    struct LayersApp : MurovelBWAppComponent
    {
        bool isLayersMode() const override { return true; }
    };
    GenericAppComponent* makeComponent() override { return new LayersApp(); }
};
} // namespace

TEST_F (DispatchFixture, NoButtonOfTheWindowIsHandledOnTwoPaths)
{
    expectNoButtonOnTwoPaths (*this);
}

TEST_F (LayersDispatchFixture, NoButtonOfTheLayeredWindowIsHandledOnTwoPaths)
{
    ASSERT_NE (component->getLayersPanel(), nullptr);
    expectNoButtonOnTwoPaths (*this);
}
