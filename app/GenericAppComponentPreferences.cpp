// The preferences panel's coming and going: it slides down from above the top edge, is modal
// while open, and slides back up before it is deleted.

#include "app/GenericAppComponent.h"

#include "app/SxPreferenceComponent.h"
#include "uikit/Ease.h"
#include "uikit/SxComponent.h"

namespace
{
constexpr int preferenceSlideMs = 300;
} // namespace

void GenericAppComponent::setUseImageLocation (bool useImage)
{
    useImageLocation = useImage;
    if (auto* settings = getUserSettings())
        settings->setValue ("useImageLocation", useImage);
}

void GenericAppComponent::showPreferences()
{
    // One panel at a time: a second opening while one is shown or closing does nothing.
    if (preferencePanel != nullptr)
        return;

    auto* panel = new SxPreferenceComponent (*this);
    panel->setName ("preferenceDialog");
    preferencePanel = panel;
    addAndMakeVisible (panel);
    sx::setBounds (*panel, "(parent.width / 2) - (width / 2), -236, left+450, top+235");

    sx::removePositioner (*panel);
    const auto start = panel->getBounds();
    generalAnimator.animateComponent (panel, start.withY (start.getY() + start.getHeight() - 25), preferenceSlideMs,
                                      false, easeOutBack, 1.0f, 0.5, 0.5);
    enterModalComponent (panel, true);
}

void GenericAppComponent::closePreferences()
{
    auto* panel = preferencePanel.getComponent();
    if (panel == nullptr || generalAnimator.isAnimating (panel) || isTimerRunning (closePreferencesTimerId))
        return;

    sx::removePositioner (*panel);
    const auto now = panel->getBounds();
    generalAnimator.animateComponent (panel, now.withY (now.getY() - now.getHeight() - 47), preferenceSlideMs, false,
                                      easeInBack, 1.0f, 0.5, 0.5);
    startTimer (closePreferencesTimerId, preferenceSlideMs);
}

void GenericAppComponent::finishClosingPreferences()
{
    if (auto* panel = preferencePanel.getComponent())
    {
        generalAnimator.cancelAllAnimations (true);
        exitModalComponent (panel);
        delete panel;
    }
}
