// The main component's own controls: the top bar's buttons, the arrows that slide the effect
// panel in and out, and the one-shot timers behind them.

#include "app/GenericAppComponent.h"

#include "uikit/SxComponent.h"
#include "uikit/SxMainMenuButton.h"

namespace
{
constexpr int panelSlideMs = 150;
const char* const hideArrowBounds = "parent.width - 256 - 33, 33, left + 41, top + 30";
const char* const showArrowBounds = "parent.width - 35, 33, left + 41, top + 30";
} // namespace

void GenericAppComponent::controlChanged (juce::Component* control)
{
    if (control == nullptr)
        return;

    const auto name = control->getName();

    if (name == "getPhotoButton")
        getPhoto();
    else if (name == "arrowRightButton")
        slideEffectPanel (false);
    else if (name == "leftArrowButton")
        slideEffectPanel (true);
    else if (name == "savePhotoButton")
        savePhoto();
    else if (name == "originalButton")
    {
        if (auto* source = getSourceImage(); source != nullptr && source->getWidth() > 0 && source->getHeight() > 0)
            if (auto* button = dynamic_cast<juce::Button*> (control))
                showOriginal (button->isDown());
    }
    else if (name == "randomizeButton")
        randomizeAll();
    else if (name == "undoButton")
        undo();
    else if (name == "redoButton")
        redo();
    else if (name == "infoButton")
        showInfoPage();
    else if (name == "productsButton")
        showProductsPage();
    else if (name == "panTool")
        selectTool (panTool);

    if (! isHost (1))
        return;

    if (name == "pluginQuitAlertApplyButton")
        savePhoto();
    else if (name == "pluginQuitAlertQuitButton")
        juce::JUCEApplicationBase::quit();
    else if (name == "pluginQuitAlertCancelButton")
        quitting = false; // later call-outs and previews must work again
}

bool GenericAppComponent::isPanelSliding() const
{
    // Each slide ends with its timer, which also settles the panel where the slide was going.
    return effectControlPanel != nullptr && (isTimerRunning (hidePanelTimerId) || isTimerRunning (showPanelTimerId));
}

void GenericAppComponent::slideEffectPanel (bool show)
{
    if (effectControlPanel == nullptr || isPanelSliding())
        return;

    auto* hideArrow = findControl ("arrowRightButton");
    auto* showArrow = findControl ("leftArrowButton");

    sx::removePositioner (*effectControlPanel);
    const auto target = effectControlPanel->getBounds().translated (show ? -effectControlPanel->getWidth()
                                                                          : effectControlPanel->getWidth(),
                                                                     0);
    panelAnimator.animateComponent (effectControlPanel, target, 1.0f, panelSlideMs, false, 0.5, 0.5);

    if (! show)
    {
        if (hideArrow != nullptr)
        {
            panelAnimator.fadeOut (hideArrow, panelSlideMs);
            sx::setBounds (*hideArrow, hideArrowBounds);
            hideArrow->setEnabled (false);
        }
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
            sx::setBounds (*hideArrow, hideArrowBounds);
            hideArrow->setEnabled (true);
        }
        startTimer (showPanelTimerId, panelSlideMs);
        if (showArrow != nullptr)
        {
            showArrow->setAlpha (0.0f);
            showArrow->setEnabled (false);
            // Hidden, not only transparent: it lies over the panel's title bar and its buttons.
            showArrow->setVisible (false);
            sx::setBounds (*showArrow, showArrowBounds);
        }
    }

    if (auto* settings = getUserSettings())
        settings->saveIfNeeded();
}

void GenericAppComponent::timerCallback (int timerId)
{
    stopTimer (timerId);

    switch (timerId)
    {
        case hidePanelTimerId:
            if (effectControlPanel != nullptr)
                panelAnimator.cancelAnimation (effectControlPanel, false);
            if (effectControlPanel != nullptr)
                sx::setBounds (*effectControlPanel, "parent.width, topBar.height, left + 256, presetControlComponent.top");
            if (auto* showArrow = findControl ("leftArrowButton"))
            {
                showArrow->setVisible (true);
                panelAnimator.animateComponent (showArrow, showArrow->getBounds(), 1.0f, 300, false, 0.5, 0.5);
                showArrow->setEnabled (true);
                sx::setBounds (*showArrow, showArrowBounds);
            }
            break;

        case showPanelTimerId:
            if (effectControlPanel != nullptr)
                panelAnimator.cancelAnimation (effectControlPanel, false);
            if (effectControlPanel != nullptr)
                sx::setBounds (*effectControlPanel,
                               "parent.width - 256, topBar.height, left + 256, presetControlComponent.top");
            if (auto* hideArrow = findControl ("arrowRightButton"))
                hideArrow->setAlpha (1.0f);
            break;

        case documentFocusTimerId:
            if (auto* document = getDocument())
                document->grabKeyboardFocus();
            break;

        case fitAfterLoadTimerId:
            if (auto* document = getDocument())
                document->fitToView (false);
            break;

        default:
            presetTimerCallback (timerId);
            break;
    }
}
