// The main component's own controls: the top bar's buttons, the arrows that slide the effect
// panel in and out, and the one-shot timers behind them.

#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/PresetManager.h"
#include "app/SxEmailSignupDialog.h"
#include "files/RenderPresetImagePreviewsThread.h"
#include "layers/LayerController.h"
#include "platform/SettingsFile.h"
#include "uikit/SxComponent.h"
#include "uikit/SxMainMenuButton.h"

namespace
{
// Also the delay of the timers that finish a slide, so finishEffectPanelSlide runs at about the
// moment the animation ends.
constexpr int panelSlideMs = 150;
// The entries read as left, top, right and bottom. In a parent 1000 wide this arrow spans 711 to
// 752, at the left edge of the open panel, which begins at 744.
const char* const hideArrowBounds = "parent.width - 256 - 33, 33, left + 41, top + 30";
// In the same parent this arrow starts at 965 and ends at 1006, so its last few pixels lie beyond
// the parent's right edge.
const char* const showArrowBounds = "parent.width - 35, 33, left + 41, top + 30";
} // namespace

namespace
{
using App = GenericAppComponent;

/** One control name and what its click does. Items of generated lists are dispatched by
    their owners, not here; so are controls with a listener of their own (the tools select
    themselves), since a second handler here would act on the same click twice. */
struct ControlAction
{
    const char* name;
    // The clicked control is passed along for the entries that need the button itself, for
    // instance to ask whether it is held down.
    void (*action) (App&, juce::Component&);
};

void showOriginalWhileHeld (App& app, juce::Component& control)
{
    // Before any photo there is nothing to compare with.
    if (auto* source = app.getSourceImage(); source != nullptr && source->getWidth() > 0 && source->getHeight() > 0)
        if (auto* button = dynamic_cast<juce::Button*> (&control))
            app.showOriginal (button->isDown());
}

// The render button shows only while rendering is manual, so its visibility is the opposite of the
// old setting. Without user settings there is nothing to flip and the click does nothing.
void toggleManualRendering (App& app, juce::Component&)
{
    auto* settings = app.getUserSettings();
    if (settings == nullptr)
        return;
    const bool wasManual = settings->getBoolValue ("manualRedraw", false);
    settings->setValue ("manualRedraw", ! wasManual);
    if (auto* renderButton = app.findControl ("renderButton"))
        renderButton->setVisible (! wasManual);
    // Only leaving manual mode renders, to catch up on what was left undrawn. Entering it leaves
    // the picture alone.
    if (wasManual)
        app.finishRender();
}

// Both controlChanged and handlesControlName read this table, so a new entry is enough to make a
// control known to both. Names are compared exactly, case included, and only the first entry with
// a name can run.
const ControlAction controlActions[] = {
    { "cropButton", [] (App& a, juce::Component&) { a.showCropDialog(); } },
    { "randomizeEffectButton", [] (App& a, juce::Component& c) { if (auto* strip = a.getPresetManager()) if (auto* b = dynamic_cast<juce::Button*> (&c)) strip->buttonClicked (b); } },
    { "getPhotoButton", [] (App& a, juce::Component&) { a.getPhoto(); } },
    { "arrowRightButton", [] (App& a, juce::Component&) { a.hideEffectPanel(); } },
    { "leftArrowButton", [] (App& a, juce::Component&) { a.showEffectPanel(); } },
    { "cancelPreferenceButton", [] (App& a, juce::Component&) { a.closePreferences(); } },
    { "savePreferenceDoneButton", [] (App& a, juce::Component&) { a.closePreferences(); } },
    { "savePhotoButton", [] (App& a, juce::Component&) { a.savePhoto(); } },
    { "renderingModeCheckbox", toggleManualRendering },
    { "renderButton", [] (App& a, juce::Component&) { a.finishRender(); } },
    { "originalButton", showOriginalWhileHeld },
    { "randomizeButton", [] (App& a, juce::Component&) { a.randomizeAll(); } },
    { "undoButton", [] (App& a, juce::Component&) { a.undo(); } },
    { "redoButton", [] (App& a, juce::Component&) { a.redo(); } },
    { "infoButton", [] (App& a, juce::Component&) { if (a.hasProductTips()) a.showProductTips(); else a.showInfoPage(); } },
    { "productsButton", [] (App& a, juce::Component&) { a.showProductsPage(); } },
};

/** The buttons of the "Quit or Apply?" alert, answered only in a host kind. */
const ControlAction hostQuitAlertActions[] = {
    { "pluginQuitAlertApplyButton", [] (App& a, juce::Component&) { a.savePhoto(); } },
    { "pluginQuitAlertQuitButton", [] (App&, juce::Component&) { juce::JUCEApplicationBase::quit(); } },
    // Later call-outs and previews must work again.
    { "pluginQuitAlertCancelButton", [] (App& a, juce::Component&) { a.cancelQuit(); } },
};

// Taking the array by reference lets the compiler work out n, so tables of different length share
// this code. The control must not be touched after the action returns, because the action may have
// deleted it.
template <size_t n>
bool dispatch (const ControlAction (&actions)[n], App& app, juce::Component& control)
{
    const auto name = control.getName();
    for (const auto& entry : actions)
        if (name == entry.name)
        {
            entry.action (app, control);
            return true;
        }
    return false;
}
} // namespace

// Answers for the main table only. The crop controls and the buttons of the quit alert give false,
// although controlChanged handles them.
bool GenericAppComponent::handlesControlName (const juce::String& name)
{
    for (const auto& entry : controlActions)
        if (name == entry.name)
            return true;
    return false;
}

// Crop controls are asked first and end the call when they match. Other controls go through the
// main table and then, in a host kind, through the quit alert's table.
void GenericAppComponent::controlChanged (juce::Component* control)
{
    if (control == nullptr)
        return;

    // The crop call-out and its Apply button are made afresh each time: asked by identity.
    if (handleCropControl (control))
        return;

    // An action may close the dialog that holds the control and delete it. The safe pointer turns
    // null in that case, which keeps the second dispatch from using a dead component.
    juce::Component::SafePointer<juce::Component> watched (control);
    dispatch (controlActions, *this, *control);

    if (watched != nullptr && isPluginHost())
        dispatch (hostQuitAlertActions, *this, *control);
}

bool GenericAppComponent::isPanelSliding() const
{
    // Each slide ends with its timer, which also settles the panel where the slide was going.
    return effectControlPanel != nullptr && (isTimerRunning (hidePanelTimerId) || isTimerRunning (showPanelTimerId));
}

void GenericAppComponent::hideEffectPanel()
{
    slideEffectPanel (false);
}

void GenericAppComponent::showEffectPanel()
{
    slideEffectPanel (true);
}

// Starts a slide and leaves its end to finishEffectPanelSlide, called by the timer set here. A
// call during a slide is ignored: the target is counted from the panel's present place, so a
// second start halfway would end in the wrong spot.
void GenericAppComponent::slideEffectPanel (bool show)
{
    if (effectControlPanel == nullptr || isPanelSliding())
        return;

    auto* hideArrow = findControl ("arrowRightButton");
    auto* showArrow = findControl ("leftArrowButton");

    // The bounds expression is taken off for the slide, so that it cannot put the panel back while
    // the animator moves it. finishEffectPanelSlide sets a new expression.
    sx::removePositioner (*effectControlPanel);
    // The move is one panel width: with a 256 wide panel in a parent of 1000, hiding takes its
    // left edge from 744 to 1000 and showing takes it back.
    const auto target = effectControlPanel->getBounds().translated (show ? -effectControlPanel->getWidth()
                                                                          : effectControlPanel->getWidth(),
                                                                     0);
    panelAnimator.animateComponent (effectControlPanel, target, 1.0f, panelSlideMs, false, 0.5, 0.5);

    if (! show)
    {
        if (hideArrow != nullptr)
        {
            // JUCE's fadeOut leaves the component invisible as well, which is why the show branch
            // has to call setVisible before it animates this arrow.
            panelAnimator.fadeOut (hideArrow, panelSlideMs);
            sx::setBounds (*hideArrow, hideArrowBounds);
            hideArrow->setEnabled (false);
        }
        // isPanelSliding looks at this timer, so from here until it fires further slide requests
        // are turned away.
        startTimer (hidePanelTimerId, panelSlideMs);
        writeSetting ("effectControlComponentOpened", false);
    }
    else
    {
        if (hideArrow != nullptr)
        {
            hideArrow->setVisible (true);
            panelAnimator.animateComponent (hideArrow, hideArrow->getBounds(), 1.0f, panelSlideMs, false, 0.5, 0.5);
        }
        writeSetting ("effectControlComponentOpened", true);
        if (hideArrow != nullptr)
        {
            // The expression is set again after the animation was started with the arrow's bounds
            // of that moment, so the arrow keeps following the parent's width.
            sx::setBounds (*hideArrow, hideArrowBounds);
            hideArrow->setEnabled (true);
        }
        startTimer (showPanelTimerId, panelSlideMs);
        if (showArrow != nullptr)
        {
            // The alpha must be zero for the next hide: JUCE's fadeIn does nothing for a component
            // that is visible and fully opaque, and finishEffectPanelSlide makes the arrow visible
            // just before it fades it in.
            showArrow->setAlpha (0.0f);
            showArrow->setEnabled (false);
            // Hidden, not only transparent: it lies over the panel's title bar and its buttons.
            showArrow->setVisible (false);
            sx::setBounds (*showArrow, showArrowBounds);
        }
    }

    // Saved at once for both directions, so the panel's state does not depend on a later save.
    if (auto* settings = getUserSettings())
        platform::saveSettings (*settings);
}

// JUCE's timers repeat until stopped, so this stop is what makes them one-shot. It comes before
// the action because an action may start its own timer again; stopping afterwards would cancel
// that new wait.
void GenericAppComponent::timerCallback (int timerId)
{
    stopTimer (timerId);

    switch (timerId)
    {
        case hidePanelTimerId: finishEffectPanelSlide (false); break;
        case showPanelTimerId: finishEffectPanelSlide (true); break;
        case pendingPresetFileTimerId: applyPendingPresetFile(); break;
        case randomEffectTimerId: randomizeWithRandomEffect(); break;
        case pendingEffectSelectionTimerId: selectFirstEffectWhenIdle(); break;
        case namingDialogPlacementTimerId: placeNamingDialog(); break;
        case presetStripRebuildTimerId: rebuildPresetStrip(); break;
        case reopenPresetDialogTimerId: showSavePresetDialog(); break;
        case reopenLayerPresetDialogTimerId: showSaveLayerPresetDialog(); break;
        case closePreferencesTimerId: finishClosingPreferences(); break;
        case savePhotoLaterTimerId: savePhoto(); break;
        case presetPreviewTimerId: startPresetPreviewsWhenReady(); break;
        case startupSettingsTimerId: announceStartupSettings(); break;
        case fitAfterLoadTimerId: fitDocumentAfterLoad(); break;
        case swapFileTimerId: writeSwapFileWhenIdle(); break;
        case reloadHostImageTimerId: reloadHostImage(); break;
        case documentFocusTimerId: focusDocumentView(); break;
        default: break;
    }
}

// Settles the panel where the slide was heading, whatever the animator had reached by then.
void GenericAppComponent::finishEffectPanelSlide (bool shown)
{
    if (effectControlPanel != nullptr)
    {
        // With false the panel stays where it is instead of jumping to the animation's target. The
        // animation must be gone before the bounds are set, or it could move the panel once more.
        panelAnimator.cancelAnimation (effectControlPanel, false);
        // In a parent 1000 wide the shown panel spans 744 to 1000 and the hidden one 1000 to 1256,
        // just outside. As expressions, both stay right when the window is resized.
        sx::setBounds (*effectControlPanel, shown ? "parent.width - 256, topBar.height, left + 256, presetControlComponent.top"
                                                  : "parent.width, topBar.height, left + 256, presetControlComponent.top");
    }

    if (shown)
    {
        // Makes the arrow fully opaque even if its own animation had not quite ended.
        if (auto* hideArrow = findControl ("arrowRightButton"))
            hideArrow->setAlpha (1.0f);
    }
    else if (auto* showArrow = findControl ("leftArrowButton"))
    {
        showArrow->setVisible (true);
        generalAnimator.fadeIn (showArrow, 300);
        showArrow->setEnabled (true);
        sx::setBounds (*showArrow, showArrowBounds);
    }
}

// True only when nothing is running, owed or waiting that could still change what the window
// shows. Work added to this component with a timer or worker of its own needs a test here too, or
// the answer comes too early.
bool GenericAppComponent::isIdle() const
{
    if (isRenderBusy() || isPreviewRendering() || renderOwed || fullResolutionRendering
        || getPendingPhotoWriteCount() > 0 || juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;

    // The worker object may outlive its work, so it is asked whether it has finished; its mere
    // existence does not count as busy.
    if (presetPreviewWorker != nullptr && ! presetPreviewWorker->isFinished())
        return false;
    if (newsletterSubmission != nullptr && newsletterSubmission->isThreadRunning())
        return false;

    // The one-shot timers whose callbacks start work or change what shows; the preset previews'
    // timer only when it would start them (without a photo it waits without end).
    for (const int id : { hidePanelTimerId, showPanelTimerId, randomEffectTimerId, pendingEffectSelectionTimerId,
                          pendingPresetFileTimerId, namingDialogPlacementTimerId, closePreferencesTimerId,
                          savePhotoLaterTimerId, startupSettingsTimerId, reloadHostImageTimerId, documentFocusTimerId,
                          swapFileTimerId, fitAfterLoadTimerId, presetStripRebuildTimerId, reopenPresetDialogTimerId,
                          reopenLayerPresetDialogTimerId, photosSidecarTimerId, afterShowTimerId })
        if (isTimerRunning (id))
            return false;
    if (isTimerRunning (presetPreviewTimerId) && showsPresetPreviews() && workingImage != nullptr && controlsEnabled)
        return false;

    // The slide ends by timer, but the arrow's fade of 300 ms starts only then, so the animators
    // are asked separately from the timers.
    if (panelAnimator.isAnimating() || generalAnimator.getNumTasks() > 0)
        return false;
    if (documentView != nullptr && documentView->isZoomAnimating())
        return false;
    if (auto* layersPanel = getLayersPanel(); layersPanel != nullptr && ! layersPanel->isSettled())
        return false;
    // No preset manager counts as settled.
    return presetManager == nullptr || presetManager->isSettled();
}
