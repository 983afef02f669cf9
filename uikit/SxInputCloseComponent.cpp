/*
 * Enters the modal state on construction; a release outside leaves it, tells the delegate and
 * destroys the panel.
 */
#include "uikit/SxInputCloseComponent.h"

#include "uikit/SxAppContext.h"

SxInputCloseComponent::SxInputCloseComponent (const juce::String& name) : SxComponent (name)
{
    if (auto* app = SxAppContext::getInstance())
        app->enterModalComponent (this, false);
}

void SxInputCloseComponent::inputReleasedWhenModal()
{
    if (auto* app = SxAppContext::getInstance())
        app->exitModalComponent (this);

    if (auto* told = getDelegate())
        told->inputAttemptedOutside (this);

    // Comes last, so the delegate still receives a live panel; no member may be used afterwards.
    delete this;
}
