/*
 * Shows a message in a bubble on the application's main component and frees everything afterwards.
 * Callers set the text, then the position, then show it, because the bubble's width is measured
 * from the text. Two one-shot timers carry it on: the first starts the fade-out, the second
 * deletes the bubble. That deletion comes back through componentBeingDeleted, which deletes this
 * object.
 */
#include "uikit/SxTabTextAnimationComponent.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxAppContext.h"

SxTabTextAnimationComponent::SxTabTextAnimationComponent() : SxComponent (juce::String())
{
    auto* image = new SxImageComponent (juce::String());
    image->setImage (SX_KIT_ART (tabBubble), juce::RectanglePlacement::stretchToFit);
    image->setSize (150, 20);
    image->setAlpha (0.0f);
    image->setInterceptsMouseClicks (false, false);
    bubble = image;
    image->addComponentListener (this);

    auto* label = new SxLabel ("SxTabControllerMessageLabel", {});
    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setSize (190, 40);
    image->addAndMakeVisible (label);
    label->setCentrePosition (image->getLocalBounds().getCentre());
    messageLabel = label;

    // Without an application context the bubble stays parentless and positionAbove returns early.
    if (auto* context = SxAppContext::getInstance())
        sx::addAndMakeVisible (context->getAppComponent(), image);
}

SxTabTextAnimationComponent::~SxTabTextAnimationComponent()
{
    stopTimer (fadeOutTimer);
    stopTimer (deleteTimer);

    if (bubble != nullptr)
        bubble->removeComponentListener (this);
}

void SxTabTextAnimationComponent::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    // Cleared by hand because JUCE calls this while the safe pointer is still set; the destructor
    // would otherwise use the dying bubble.
    bubble = nullptr;
    delete this;
}

void SxTabTextAnimationComponent::setMessage (const juce::String& text)
{
    messageLabel->setText (text, juce::dontSendNotification);
}

void SxTabTextAnimationComponent::positionAbove (juce::Component* target, int yOffset)
{
    auto* context = SxAppContext::getInstance();

    if (bubble == nullptr || target == nullptr || context == nullptr)
        return;

    auto& main = context->getAppComponent();
    const int textWidth = messageLabel->getTextWidth();
    const auto area = main.getLocalArea (target->getParentComponent(), target->getBounds());
    const int width = textWidth + 30;
    // Centred on the target, then kept inside the main component. Text 100 wide gives width 130; a
    // target at x 10, 40 wide, gives 30 - 65 = -35, which becomes 0.
    int left = area.getX() + area.getWidth() / 2 - width / 2;
    left = juce::jmax (0, juce::jmin (left, main.getWidth() - width));
    const int top = area.getY() + yOffset - bubble->getHeight() - 4;
    bubble->setBounds (left, top, width, bubble->getHeight());
    messageLabel->setCentrePosition (bubble->getLocalBounds().getCentre());
}

void SxTabTextAnimationComponent::show (int fadeInMs)
{
    animator.cancelAllAnimations (false);
    stopTimer (fadeOutTimer);
    stopTimer (deleteTimer);

    if (bubble != nullptr)
        animator.fadeIn (bubble, fadeInMs);

    startTimer (fadeOutTimer, fadeInMs + displayTime);
}

void SxTabTextAnimationComponent::fadeOut (int fadeOutMs)
{
    if (bubble != nullptr)
        animator.fadeOut (bubble, fadeOutMs);

    // The extra 50 ms let the fade end first: a 300 ms fade is followed by deletion at 350 ms.
    startTimer (deleteTimer, fadeOutMs + 50);
}

void SxTabTextAnimationComponent::timerCallback (int timerId)
{
    // A MultiTimer repeats until stopped, so this makes each timer fire once per start.
    stopTimer (timerId);

    if (timerId == fadeOutTimer)
    {
        fadeOut (300);
    }
    else if (timerId == deleteTimer)
    {
        animator.cancelAllAnimations (false);

        if (bubble != nullptr)
            delete bubble.getComponent(); // deletes this component too
        else
            delete this;
    }
}
