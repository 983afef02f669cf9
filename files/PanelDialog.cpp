/*
 * Opens a panel in a modal dialog window, ends that dialog with a result and lays out its two
 * buttons. A panel needs no pointer to its window: closing looks the dialog up through the panel's
 * parents.
 */
#include "files/PanelDialog.h"

#include "uikit/ModalFocusReturn.h"

namespace panelDialog
{
void launch (std::unique_ptr<juce::Component> panel, const juce::String& title, juce::Component* parent)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    // From here the options own the panel, so the caller must not delete it.
    options.content.setOwned (panel.release());
    options.componentToCentreAround = parent;
    options.escapeKeyTriggersCloseButton = false;
    options.useNativeTitleBar = true;
    options.resizable = false;
    // The parent's window gets its focus back when the dialog closes, window manager or not.
    if (auto* dialog = options.launchAsync(); dialog != nullptr && parent != nullptr)
        juce::ModalComponentManager::getInstance()->attachCallback (dialog, modalFocusReturn::afterModalState (parent));
}

void close (juce::Component& panel, int result)
{
    // A panel that sits in no dialog is left alone.
    if (auto* dialog = panel.findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}

void placeButtons (juce::Rectangle<int>& area, juce::Button& confirm, juce::Button& cancel)
{
    // Cutting from the right puts Cancel outermost and confirm to its left.
    auto buttons = area.removeFromBottom (28);
    cancel.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    confirm.setBounds (buttons.removeFromRight (90));
    area.removeFromBottom (6);
}
} // namespace panelDialog
