// Layers mode: the layers panel in the effect panel, the add-layer menu and adding a layer of
// one of the effect styles.

#include "app/GenericAppComponent.h"

#include "layers/Layer.h"
#include "layers/LayerController.h"
#include "uikit/SxComponent.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxPopoverComboBox.h"

void GenericAppComponent::createLayersPanel()
{
    // Makes the call a no-op when there is no effect panel to fill, or when buildLayersModePanel()
    // has already supplied the layers panel.
    if (effectControlPanel == nullptr || layersPanel != nullptr)
        return;

    auto* panel = new LayerController();
    // The delegate and the layer manager are in place before updateComponent() at the end builds
    // from them.
    panel->setDelegate (this);
    panel->setLayerManager (layerManager.get());
    panel->setComponentID ("layerContainer");
    effectControlPanel->addAndMakeVisible (panel);
    // In a 600-pixel panel the list takes rows 0 to 296, the title bar 304 to 334 and the pages
    // start at 334.
    sx::setBounds (*panel, "0, 0, parent.width, parent.height/2 - 4");
    layersPanel = panel;

    // The effect's title bar and pages take the lower half.
    for (auto* child : effectControlPanel->getChildren())
    {
        if (child == panel)
            continue;
        if (child == static_cast<juce::Component*> (controlPageHolder))
            sx::setBounds (*child, "0, parent.height/2 + 34, left + parent.width, parent.height");
        else if (child->getBoundsInParent().getY() == 0)
            sx::setBounds (*child, "0, parent.height/2 + 4, parent.width, top + 30");
    }

    panel->updateComponent();
}

LayerController* GenericAppComponent::getLayersPanel() const noexcept
{
    // Null if the panel was never made or has been deleted, so callers check the result.
    return dynamic_cast<LayerController*> (layersPanel.getComponent());
}

void GenericAppComponent::refreshLayersPanel()
{
    layersPanelRebuilt();
    layersPanelLimitChanged();
}

void GenericAppComponent::layersPanelRebuilt()
{
    if (auto* panel = getLayersPanel())
    {
        panel->updateComponent();
        panel->scrollToSelectedRow();
    }
}

void GenericAppComponent::layersPanelLimitChanged()
{
    if (auto* panel = getLayersPanel())
        panel->updateAddLayerButton();
}

void GenericAppComponent::fillAddLayerMenu (SxPopoverComboBox& box)
{
    if (categories.empty())
        return;
    // Items go in list order, because addLayerFromCategory() uses the chosen index on the same
    // list.
    for (auto* effect : categories.front().effects)
        box.addItem (effect->getTypeName());
}

void GenericAppComponent::addLayerFromCategory (SxPopoverComboBox& box, int index)
{
    juce::ignoreUnused (box);
    if (categories.empty() || workingImage == nullptr)
        return;

    const auto& effects = categories.front().effects;
    // Covers a menu dismissed without a choice, if that arrives as -1, as well as an index past
    // the end.
    if (index < 0 || index >= (int) effects.size())
        return;

    auto created = createLayer (effects[(size_t) index]);
    // Ownership moves away below, so the raw pointer is kept for the later calls.
    auto* layer = created.get();
    if (layer == nullptr)
        return;

    if (auto* panel = getLayersPanel())
    {
        panel->addLayerRow (std::move (created), -1);
    }
    else
    {
        // Without a panel the steps are done here: insert, select, announce, and snapshot last so
        // that undo records the finished state.
        layerManager->insertLayer (std::move (created));
        layerManager->setSelected (layer, true);
        layerSelected (layer);
        pushUndoSnapshot();
    }

    layer->notifyChanged (nullptr);
    // JUCE can give keyboard focus only to a component that is on screen.
    if (isShowing())
        grabKeyboardFocus();
}

