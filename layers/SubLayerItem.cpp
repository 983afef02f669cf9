// A sub-layer's line in the layers panel and its name.

#include "layers/SubLayerItem.h"

#include "layers/Layer.h"
#include "layers/LayerController.h"
#include "layers/LayerHost.h"
#include "layers/LayersPanelArt.h"
#include "layers/SubLayer.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"

// Name ---------------------------------------------------------------------------------------

void SubLayerCenterItem::buildItem()
{
    label = new SxLabel ({}, {});
    label->setText (name, juce::dontSendNotification);
    sx::setBounds (*label, "0, 0, left + 95, top + 20");
    addAndMakeVisible (label);
    label->setFont (juce::Font (12.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (52, 52, 52));
    // The label lies over this item and would take the clicks itself, so the item listens to it
    // and its own mouseUp runs.
    label->addMouseListener (this, false);
}

void SubLayerCenterItem::mouseUp (const juce::MouseEvent&)
{
    // Clicking the name of a line that is already selected does nothing, nor does a click without
    // a row or panel.
    if (row == nullptr || row->getLayer()->isSelected() || row->getPanel() == nullptr)
        return;
    row->getPanel()->selectRow (row, false, false);
}

// Line ---------------------------------------------------------------------------------------

SubLayerItem::SubLayerItem (Layer& shownSubLayer, LayerItem& holderRow)
    : LayerItem (shownSubLayer), subLayer (&shownSubLayer), parentRow (&holderRow)
{
    // The line belongs to the same panel as the row of the layer that holds it.
    panel = holderRow.getPanel();
}

const juce::Image& SubLayerItem::getSubRowBackgroundImage (bool selected)
{
    return layerspanelart::subRowBackground (selected);
}

void SubLayerItem::buildRow()
{
    // The background takes clicks: the panel hands a release on it to this line.
    background = new SxImageComponent ({});
    sx::setBounds (*background, "0, 0, left + parent.width, top + " + juce::String (subRowHeight));
    addAndMakeVisible (background);
    background->setImage (getSubRowBackgroundImage (subLayer->isSelected()), juce::RectanglePlacement::stretchToFit);

    addNameItem (new SubLayerCenterItem (subLayer->getDisplayName(), this), 14);
    addVisibleCheckbox ("43, 3, left + 20, top + 20");
    visibleCheckbox->setTooltip ("Click to hide or show the chosen layer");
    // The checkbox gets its images here, so this call has to follow addVisibleCheckbox.
    updateComponent();

    // A sub-layer that renders in any case has nothing to switch, so its checkbox is hidden.
    if (subLayer->alwaysRenders())
        hideVisibilityCheckbox();
}

void SubLayerItem::updateComponent()
{
    // A sub-layer inside a hidden layer shows its tick dimmed.
    using layerspanelart::Check;
    const auto& on = layerspanelart::checkbox (Check::on);
    const auto& off = layerspanelart::checkbox (Check::off);
    const auto& dimmed = layerspanelart::checkbox (Check::dimmedOn);
    const bool holderVisible = parentRow->getLayer()->isVisible();
    const bool visible = subLayer->isVisible();
    // The second image is the opposite state of the first. With the holder hidden, a visible
    // sub-layer gets the dimmed tick first and the empty box second, so its own setting can still
    // be read.
    if (holderVisible)
        setCheckboxImages (visible ? on : off, visible ? off : on);
    else
        setCheckboxImages (visible ? dimmed : off, visible ? off : dimmed);

    if (background != nullptr)
        background->setImage (getSubRowBackgroundImage (subLayer->isSelected()), juce::RectanglePlacement::stretchToFit);
}

void SubLayerItem::controlChanged (juce::Component* sender)
{
    // The checkbox is recognised by its component name, so renaming it would send its clicks to
    // the base class. A null sender goes there too.
    if (sender == nullptr || sender->getName() != "layerVisibleCheckbox")
    {
        LayerItem::controlChanged (sender);
        return;
    }

    // The flag is switched before the stack is told, so the render that follows sees the new
    // state. The undo snapshot comes last and so records the state after the click.
    subLayer->setVisible (! subLayer->isVisible());
    // The line holds its sub-layer as a plain Layer, and only a SubLayer has this notification.
    if (auto* sub = dynamic_cast<SubLayer*> (subLayer))
        sub->subLayerChanged();
    updateComponent();
    // Like a layer's visibility, a sub-layer's is a step the user can undo.
    LayerHost::get().pushUndoSnapshot();
}

void SubLayerItem::select()
{
    // Press and release both end up here, and the request is dropped while pressed is set.
    if (! pressed && panel != nullptr)
        panel->selectRow (this, false, false);
}

void SubLayerItem::mouseDown (const juce::MouseEvent&)
{
    select();
}

void SubLayerItem::mouseUp (const juce::MouseEvent&)
{
    select();
}
