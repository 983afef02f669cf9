#include "uikit/SxComponent.h"

#include <cstdarg>

namespace
{
const juce::Identifier boundsExpressionProperty ("SxBoundsExpression");

/** The framework's relative rectangle keeps a null term for text it cannot parse and then
    crashes when applied, so every term is checked first the way it reads them. */
bool parsesAsFourTerms (const juce::String& expression)
{
    auto text = expression.getCharPointer();

    for (int term = 0; term < 4; ++term)
    {
        juce::String error;
        juce::Expression::parse (text, error);

        if (error.isNotEmpty())
            return false;

        text.incrementToEndOfWhitespace();

        if (*text == ',')
            ++text;
    }

    return true;
}

/** Tells a modal kit component of the release that ends a press it blocked. The framework
    drops that release before any listener sees it, so the watcher arms on the blocked press
    (which global mouse listeners still receive) and polls for the end of the press. Presses
    that started before the modal state are left alone: the click that opens a modal panel
    must not close it on its own release. */
class ModalReleaseWatcher : private juce::MouseListener,
                            private juce::Timer,
                            public juce::DeletedAtShutdown
{
public:
    ModalReleaseWatcher() { juce::Desktop::getInstance().addGlobalMouseListener (this); }

    ~ModalReleaseWatcher() override
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        clearSingletonInstance();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ModalReleaseWatcher)

    /** A blocked press was seen and its release is still to be told. */
    bool isArmed() const { return isTimerRunning(); }

private:
    void mouseDown (const juce::MouseEvent& event) override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();

        if (dynamic_cast<SxModalReleaseHandler*> (modal) == nullptr || event.eventComponent == nullptr
            || ! sx::isBlockedByModal (*event.eventComponent, modal))
            return;

        pressTarget = event.eventComponent;
        pressModal = modal;
        startTimer (5);
    }

    void timerCallback() override
    {
        if (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
            return;

        stopTimer();
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* handler = dynamic_cast<SxModalReleaseHandler*> (modal);
        auto* target = pressTarget.getComponent();
        const bool stillBlocked = handler != nullptr && modal == pressModal.getComponent()
                                  && target != nullptr && sx::isBlockedByModal (*target, modal);
        pressTarget = nullptr;
        pressModal = nullptr;

        if (stillBlocked)
            handler->inputReleasedWhenModal(); // may delete the modal component
    }

    juce::Component::SafePointer<juce::Component> pressTarget;
    juce::Component::SafePointer<juce::Component> pressModal;
};

JUCE_IMPLEMENT_SINGLETON (ModalReleaseWatcher)
} // namespace

SxComponent::SxComponent (const juce::String& name) : juce::Component (name)
{
    sx::watchReleasesOutsideModal();
}

SxComponent::~SxComponent()
{
    deleteAllChildren();
}

void SxComponent::addAndMakeVisible (juce::Component* child, int zOrder)
{
    juce::Component::addAndMakeVisible (child, zOrder);
}

void SxComponent::setEnabled (bool shouldBeEnabled)
{
    juce::Component::setEnabled (shouldBeEnabled);
}

void SxComponent::inputReleasedWhenModal()
{
    if (delegate != nullptr)
        delegate->inputAttemptedOutside (this);
}

void SxComponent::inputAttemptWhenModal()
{
    // With no button down the framework is asking about a drop on a blocked target: that
    // counts as a release outside, and the drop goes through when the modal state ended.
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() == 0)
    {
        inputReleasedWhenModal(); // may delete this component
        return;
    }

    juce::Component::inputAttemptWhenModal();
}

namespace sx
{
void watchReleasesOutsideModal()
{
    // The desktop must outlive the watcher at shutdown, so it is made first.
    juce::Desktop::getInstance();
    ModalReleaseWatcher::getInstance();
}

bool isModalReleasePending()
{
    const auto* watcher = ModalReleaseWatcher::getInstanceWithoutCreating();
    return watcher != nullptr && watcher->isArmed() && juce::Desktop::getInstance().getNumDraggingMouseSources() == 0;
}

void setBounds (juce::Component& component, const juce::String& expression)
{
    component.getProperties().set (boundsExpressionProperty, expression);

    if (parsesAsFourTerms (expression))
        juce::RelativeRectangle (expression).applyToComponent (component);
}

juce::String getBoundsExpression (const juce::Component& component)
{
    return component.getProperties()[boundsExpressionProperty].toString();
}

void removePositioner (juce::Component& component)
{
    component.setPositioner (nullptr);
}

void setEnabled (juce::Component& component, bool shouldBeEnabled)
{
    if (auto* kitComponent = dynamic_cast<SxComponent*> (&component))
        kitComponent->setEnabled (shouldBeEnabled);
    else
        component.setEnabled (shouldBeEnabled);
}

void addAndMakeVisible (juce::Component& parent, juce::Component* child, int zOrder)
{
    if (auto* kitParent = dynamic_cast<SxComponent*> (&parent))
        kitParent->addAndMakeVisible (child, zOrder);
    else
        parent.addAndMakeVisible (child, zOrder);
}

bool isBlockedByModal (juce::Component& target, juce::Component* modal)
{
    return modal != nullptr && &target != modal && ! modal->isParentOf (&target)
           && ! modal->canModalEventBeSentToComponent (&target);
}

bool pressStartsSliderDrag (const juce::MouseEvent& event)
{
    auto* slider = dynamic_cast<juce::Slider*> (event.eventComponent);

    if (slider == nullptr || ! slider->isEnabled() || event.mods.isPopupMenu())
        return false;

    const auto range = slider->getRange();
    return range.getEnd() > range.getStart() && slider->getSliderStyle() != juce::Slider::IncDecButtons;
}

juce::String format (const char* templateText, ...)
{
    char buffer[512];
    va_list args;
    va_start (args, templateText);
    std::vsnprintf (buffer, sizeof (buffer), templateText, args);
    va_end (args);
    return juce::String (buffer);
}
} // namespace sx
