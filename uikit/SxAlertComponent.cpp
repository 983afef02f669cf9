/*
 * Builds alert panels that drop in from above the main component, wait for a button and then
 * delete themselves. The shared base slides to its resting place and enters the modal state; a
 * click slides it back out, and one-shot timers do most of what follows. The one-button alert
 * reports itself to the owner; the other reports its apply or quit button, or itself for cancel.
 * Alerts must be created with new, since they end with delete this.
 */
#include "uikit/SxAlertComponent.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxPanelComponent.h"

namespace
{
juce::Label* addAlertLabel (juce::Component& alert, const juce::String& text, juce::Justification justification,
                            const juce::String& bounds)
{
    auto* label = new juce::Label ("SxAlertLabel", text);
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setSize (190, 23);
    label->setJustificationType (justification);
    alert.addAndMakeVisible (label);
    sx::setBounds (*label, bounds);
    return label;
}

void addIcon (juce::Component& alert, const juce::String& bounds)
{
    auto* icon = new SxImageComponent (juce::String());
    icon->setImage (SX_KIT_ART (alertIcon), juce::RectanglePlacement::stretchToFit);
    alert.addAndMakeVisible (icon);
    sx::setBounds (*icon, bounds);
}
} // namespace

SxAlertPaintComponent::SxAlertPaintComponent() : SxComponent (juce::String())
{
}

void SxAlertPaintComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.setColour (juce::Colour (250, 250, 250));
    g.setFont (juce::Font (17.0f));
    g.drawFittedText (text, 0, 0, getWidth(), getHeight(), juce::Justification::topLeft, 8, 1.0f);
}

void SxAlertPaintComponent::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

//==============================================================================
SxSlidingAlertComponent::SxSlidingAlertComponent (const juce::String& name, SxControlChangedCallback* changeCallback)
    : SxComponent (juce::String())
{
    setName (name);
    callback = changeCallback;

    if (auto* context = SxAppContext::getInstance())
        sx::addAndMakeVisible (context->getAppComponent(), this);

    setSize (600, 200);
    // The bounds read left, top, right, bottom. At -201 a panel 200 high ends at -1, just above
    // the parent's top edge; in a parent 1000 wide its left edge is 500 - 300 = 200.
    sx::setBounds (*this, "(parent.width / 2) - (width / 2), -201, left + 600, top + 200");

    auto* background = new SxDialogPanelComponent();
    addAndMakeVisible (background);
    sx::setBounds (*background, "0, 0, left + parent.width, top + parent.height");
    background->buildBody();
}

SxSlidingAlertComponent::~SxSlidingAlertComponent()
{
    stopTimer (anchorTimer);
    stopTimer (reportTimer);
    stopTimer (deleteTimer);
    stopTimer (quitReportTimer);
}

SxImageButton* SxSlidingAlertComponent::addButton (const juce::String& name, const juce::Image& art,
                                                   const juce::String& captionName, const juce::String& caption)
{
    const auto pressed = SX_KIT_ART (alertButtonPressed);
    auto* button = new SxImageButton (name);
    button->setSize (art.getWidth() / 2, art.getHeight() / 2);
    button->setImages (false, true, true, art, 0.9f, juce::Colours::transparentBlack, art, 1.0f,
                       juce::Colours::transparentBlack, pressed, 1.0f, juce::Colours::transparentBlack);
    button->addListener (this);
    addAndMakeVisible (button);

    sx::addButtonCaption (*button, captionName, caption, 0.45f);
    return button;
}

void SxSlidingAlertComponent::slideIn()
{
    // A positioner left in place would reapply the old bounds if the parent changed size during
    // the slide.
    sx::removePositioner (*this);
    // From -201 the target is -201 + 200 - 24 = -25, the same top as in the anchor expression, so
    // anchoring after these 300 ms causes no jump.
    animator.animateComponent (this, getBounds().withY (getY() + getHeight() - 24), 300, false, easeOutBack, 1.0f,
                               0.5, 0.5);
    startTimer (anchorTimer, 300);

    if (auto* context = SxAppContext::getInstance())
        context->enterModalComponent (this, true);
}

bool SxSlidingAlertComponent::startSlidingOut()
{
    // A second click during the slide is refused here, which keeps callers from starting their
    // report and delete timers twice.
    if (animator.isAnimating (this))
        return false;

    stopTimer (anchorTimer);
    sx::removePositioner (*this);
    // From -25 the target is -25 - 200 - 47 = -272, which leaves the bottom edge at -72, out of
    // sight.
    animator.animateComponent (this, getBounds().withY (getY() - getHeight() - 47), 300, false, easeInBack, 1.0f,
                               0.5, 0.5);
    return true;
}

void SxSlidingAlertComponent::report (juce::Component* control)
{
    if (callback != nullptr)
        callback->controlChanged (control);
}

void SxSlidingAlertComponent::timerCallback (int timerId)
{
    // A timer repeats until stopped, so this makes it a single shot. It must come before the
    // switch: the delete case destroys this object, and no member may be used after that.
    stopTimer (timerId);

    switch (timerId)
    {
        case anchorTimer:
            sx::setBounds (*this, "(parent.width / 2) - (width / 2), -25, left + 600, top + 200");
            break;
        case reportTimer:
            reportClosed();
            break;
        case deleteTimer:
            deleteAllChildren();
            delete this;
            break;
        default:
            break;
    }
}

//==============================================================================
SxAlertComponent::SxAlertComponent (const juce::String& name, const juce::String& title, const juce::String& message,
                                    SxControlChangedCallback* changeCallback)
    : SxSlidingAlertComponent (name, changeCallback)
{
    addIcon (*this, "20, 55, left + 120, top + 120");
    addAlertLabel (*this, title, juce::Justification::centred, "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23");

    auto* text = new SxAlertPaintComponent();
    text->setText (message);
    addAndMakeVisible (text);
    sx::setBounds (*text, "150, 55, left + parent.width - 150 - 15, top + 90");

    auto* done = addButton ("sxAlertDoneButton", SX_KIT_ART (alertPrimaryButton), "doneLabel", "OK");
    sx::setBounds (*done, "(parent.width / 2) - (97 / 2), parent.height - 31 - 20, left + 97, top + 31");
    slideIn();
}

void SxAlertComponent::buttonClicked (juce::Button*)
{
    if (! startSlidingOut())
        return;

    // The report comes as the 300 ms slide ends and the deletion 300 ms later, so the owner is
    // handed an alert that still exists.
    startTimer (reportTimer, 300);
    startTimer (deleteTimer, 600);
}

void SxAlertComponent::reportClosed()
{
    if (auto* context = SxAppContext::getInstance())
        context->exitModalComponent (this);

    report (this);
}

//==============================================================================
SxPluginAlertComponent::SxPluginAlertComponent (const juce::String& name, const juce::String& title,
                                                const juce::String& message, SxControlChangedCallback* changeCallback)
    : SxSlidingAlertComponent (name, changeCallback)
{
    addIcon (*this, "40, 40, 170, 170");
    addAlertLabel (*this, title, juce::Justification::centredLeft, "220, 35, left + 190, top + 23");
    auto* messageLabel = addAlertLabel (*this, message, juce::Justification::centredLeft, "220, 55, 600, top + 70");

    const auto primary = SX_KIT_ART (alertPrimaryButton);
    const auto secondary = SX_KIT_ART (alertSecondaryButton);
    // These numbers become text so that they can be joined into the bounds expressions. The
    // message label ends at 55 + 70 = 125, so the buttons start at 135; w and h are half the art's
    // size, fullW is a whole width.
    const juce::String y (messageLabel->getBottom() + 10), w (primary.getWidth() / 2), h (primary.getHeight() / 2),
        fullW (secondary.getWidth());

    applyButton = addButton ("pluginQuitAlertApplyButton", primary, "doneLabel", "Apply");
    // With both pictures 194 wide, w is 97 and fullW 194: in the 600 wide panel Apply spans 473 to
    // 570, Quit 366 to 463 and Cancel 194 to 291.
    sx::setBounds (*applyButton, "parent.width - " + w + " - 30, " + y + ", left + " + w + ", top + " + h);
    quitButton = addButton ("pluginQuitAlertQuitButton", secondary, "quitLabel", "Quit");
    sx::setBounds (*quitButton, "parent.width - " + fullW + " - 40, " + y + ", left + " + w + ", top + " + h);
    cancelButton = addButton ("pluginQuitAlertCancelButton", secondary, "cancelLabel", "Cancel");
    sx::setBounds (*cancelButton, "0 + " + fullW + ", " + y + ", left + " + w + ", top + " + h);
    slideIn();
}

void SxPluginAlertComponent::buttonClicked (juce::Button* button)
{
    if (! startSlidingOut())
        return;

    // The modal state ends at the click here, before any report; the one-button alert ends it when
    // its report timer fires.
    if (auto* context = SxAppContext::getInstance())
        context->exitModalComponent (this);

    // Whatever the choice, the alert goes once it is out of sight, so none is left behind.
    startTimer (deleteTimer, 600);

    // Apply is reported inside the click, Quit after 300 ms through its own timer, and Cancel
    // after 300 ms through the shared one, both ahead of the deletion at 600 ms.
    if (button == applyButton.getComponent())
        report (button); // may delete the owner's world; nothing of this alert is used after it
    else if (button == quitButton.getComponent())
        startTimer (quitReportTimer, 300);
    else
        startTimer (reportTimer, 300);
}

void SxPluginAlertComponent::timerCallback (int timerId)
{
    // Quit needs a separate timer because the shared report passes the alert itself, not the
    // button.
    if (timerId != quitReportTimer)
        return SxSlidingAlertComponent::timerCallback (timerId);

    stopTimer (timerId);
    report (quitButton.getComponent());
}

void SxPluginAlertComponent::reportClosed()
{
    report (this);
}
