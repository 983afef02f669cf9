#pragma once

#include "uikit/ActivityIndicator.h"
#include "uikit/SxComponent.h"

/** A small panel with a status line and a spinner, shown while the application is busy. */
class SxActivityContainer : public SxComponent
{
public:
    SxActivityContainer();

    void startAnimating() { indicator->startAnimating(); }
    void stopAnimating() { indicator->stopAnimating(); }
    void setDone (bool done) { indicator->setDone (done); }

    void setMessage (const juce::String& text);

    juce::Label* getTitleLabel() const noexcept { return titleLabel.getComponent(); }
    ActivityIndicator* getIndicator() const noexcept { return indicator.getComponent(); }

private:
    // Children, deleted with the others when the container goes.
    juce::Component::SafePointer<juce::Label> titleLabel;
    juce::Component::SafePointer<ActivityIndicator> indicator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxActivityContainer)
};
