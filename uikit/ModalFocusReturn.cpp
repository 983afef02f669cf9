#include "uikit/ModalFocusReturn.h"

namespace modalFocusReturn
{
void returnTo (juce::Component* owner)
{
    juce::MessageManager::callAsync ([watched = juce::Component::SafePointer<juce::Component> (owner)]
    {
        // A dialog that a menu item opened, or the next of a chain of panels, keeps the focus.
        if (watched == nullptr || ! watched->isShowing()
            || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
            return;

        auto* window = watched->getTopLevelComponent();
        window->toFront (true);
        window->repaint();
        if (! watched->hasKeyboardFocus (true))
            watched->grabKeyboardFocus();
    });
}

juce::ModalComponentManager::Callback* afterModalState (juce::Component* owner)
{
    return juce::ModalCallbackFunction::create ([watched = juce::Component::SafePointer<juce::Component> (owner)] (int)
                                                { returnTo (watched.getComponent()); });
}
} // namespace modalFocusReturn
