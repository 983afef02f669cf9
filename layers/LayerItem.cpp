// A row of the layers panel and the name item at its centre.

#include "layers/LayerItem.h"

#include "layers/Layer.h"
#include "layers/LayerController.h"
#include "layers/LayerHost.h"
#include "layers/LayerManager.h"
#include "layers/LayersPanelArt.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxSliderBase.h"
#include "uikit/SxSliderLookAndFeel.h"

namespace
{
const juce::Colour white (255, 255, 255);
const juce::Colour clear = juce::Colour (255, 255, 255).withAlpha ((juce::uint8) 0);
const juce::Colour turquoise (142, 210, 219);
} // namespace

// Name item ----------------------------------------------------------------------------------

LayerCenterItem::LayerCenterItem (const juce::String& displayName, LayerCenterItemCallback* nameCallback)
    : callback (nameCallback), name (displayName)
{
}

LayerCenterItem::~LayerCenterItem() = default;

void LayerCenterItem::buildItem()
{
    auto* background = new SxImageComponent ({});
    sx::setBounds (*background, "0, 0, left + parent.width, top + parent.height");
    background->setImage (layerspanelart::nameBackground(), juce::RectanglePlacement::stretchToFit);
    background->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    label = new SxLabel ({}, {});
    label->setText (name, juce::dontSendNotification);
    sx::setBounds (*label, "3, -1, left + 95, top + 22");
    label->addListener (this);
    addAndMakeVisible (label);
    label->setFont (juce::Font (12.0f));
    label->setJustificationType (juce::Justification::centred);
    label->addMouseListener (this, true);

    label->setColour (juce::Label::textColourId, white);
    label->setColour (juce::Label::backgroundColourId, clear);
    label->setColour (juce::Label::outlineColourId, clear);
    label->setColour (juce::Label::backgroundWhenEditingColourId, clear);
    label->setColour (juce::Label::textWhenEditingColourId, white);
    label->setColour (juce::TextEditor::highlightedTextColourId, white);
    label->setColour (juce::TextEditor::highlightColourId, turquoise);
    label->setColour (juce::TextEditor::focusedOutlineColourId, clear);
    label->setColour (juce::TextEditor::shadowColourId, clear);
    label->setColour (juce::CaretComponent::caretColourId, white);
    label->setColour (juce::Label::outlineWhenEditingColourId, clear);
}

void LayerCenterItem::labelTextChanged (juce::Label* changed)
{
    if (callback != nullptr && changed != nullptr)
        callback->layerNameChanged (changed->getText());
}

void LayerCenterItem::mouseUp (const juce::MouseEvent&)
{
    if (row == nullptr || row->pressed || row->layer->isSelected() || row->panel == nullptr)
        return;
    row->panel->selectRow (row, false, false);
}

// Row ----------------------------------------------------------------------------------------

LayerItem::LayerItem (Layer& shownLayer)
    : layer (&shownLayer), pinned (shownLayer.isPinnedAboveBase())
{
    setWantsKeyboardFocus (true);
    if (layer->alwaysRenders())
        hideVisibilityCheckbox();
}

LayerItem::~LayerItem()
{
    // The label may be editing: its editor reports to the name item, which goes first.
    if (nameItem != nullptr && nameItem->label != nullptr)
        nameItem->label->hideEditor (true);
}

int LayerItem::getTotalHeight() const
{
    if (! layer->areSubLayersExpanded())
        return rowHeight;
    return rowHeight + subRowHeight * (int) layer->getSubLayers().size();
}

const juce::Image& LayerItem::getBackgroundImage (bool selected)
{
    return layerspanelart::rowBackground (selected);
}

void LayerItem::buildRow()
{
    background = new SxImageComponent ({});
    sx::setBounds (*background, "0, 0, left + parent.width, top + " + juce::String (rowHeight));
    addAndMakeVisible (background);

    nameItem = new LayerCenterItem (layer->getDisplayName(), this);
    nameItem->buildItem();
    nameItem->setSize (100, 20);
    addAndMakeVisible (nameItem);
    nameItem->setCentrePosition (130, 22);
    nameItem->row = this;

    background->setImage (getBackgroundImage (layer->isSelected()), juce::RectanglePlacement::stretchToFit);
    background->setInterceptsMouseClicks (false, false);

    if (layer->showsOpacityControl())
    {
        opacitySlider = new SxSliderBase ("layerOpacitySlider");
        opacitySlider->setChangeNotificationOnlyOnRelease (true);
        opacitySlider->setLookAndFeel (&SxSliderLookAndFeel::getInstance());
        addAndMakeVisible (opacitySlider);
        opacitySlider->setBounds (192, 15, 33, 14);
        opacitySlider->setRange (0.0, 1.0, 0.01);
        opacitySlider->setScrollWheelEnabled (false);
        opacitySlider->setValue (layer->getOpacity(), juce::dontSendNotification);
        opacitySlider->addListener (this);
        opacitySlider->setPopupDisplayEnabled (false, false, nullptr);
        opacitySlider->setSliderStyle (juce::Slider::LinearBar);
        opacitySlider->setTextValueSuffix ("%");
        opacitySlider->setColour (juce::Slider::thumbColourId, juce::Colour (65, 65, 65));
        opacitySlider->setColour (juce::Slider::backgroundColourId, juce::Colour (109, 109, 109));
        opacitySlider->setColour (juce::Slider::textBoxTextColourId, white);
        opacitySlider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (109, 109, 109));
        opacitySlider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::black);
        opacitySlider->setColour (juce::Slider::textBoxHighlightColourId, turquoise);
        opacitySlider->setTooltip ("Change the layers opacity click then drag left or right or click in the box then type the number.");
    }

    if (pinned)
    {
        auto* badge = new SxImageComponent ({});
        const auto& art = layerspanelart::pinnedBadge();
        badge->setImage (art, juce::RectanglePlacement::stretchToFit);
        badge->setBounds (190, 10, art.getWidth() / 2, art.getHeight() / 2);
        badge->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (badge);
    }

    visibleCheckbox = new SxImageButton ("layerVisibleCheckbox");
    sx::setBounds (*visibleCheckbox, "6, 11, left + 20, top + 20");
    addAndMakeVisible (visibleCheckbox);
    setCheckboxImages();
    visibleCheckbox->addListener (this);

    if (layer->alwaysRenders())
        hideVisibilityCheckbox();

    // The row's height takes in its sub-layers' lines.
    const auto terms = juce::StringArray::fromTokens (sx::getBoundsExpression (*this), ",", {});
    if (terms.size() == 4)
        sx::setBounds (*this, terms[0] + ", " + terms[1] + ", " + terms[2] + ", top + " + juce::String (getTotalHeight()));

    subRowContainer = new SxComponent();
    subRowContainer->setName ("ItemLayerContainer");
    sx::setBounds (*subRowContainer, sx::format ("0, %d, left + parent.width, top + %d", rowHeight - 1,
                                                 subRowHeight * (int) layer->getSubLayers().size()));
    addAndMakeVisible (subRowContainer);
}

void LayerItem::setCheckboxImages()
{
    if (visibleCheckbox == nullptr)
        return;
    const auto& on = layerspanelart::checkbox (layerspanelart::Check::on);
    const auto& off = layerspanelart::checkbox (layerspanelart::Check::off);
    const bool visible = layer->isVisible();
    visibleCheckbox->setImages (false, true, true, visible ? on : off, 1.0f, {}, visible ? on : off, 1.0f, {},
                                visible ? off : on, 1.0f, {});
}

void LayerItem::updateComponent()
{
    setCheckboxImages();
    if (background != nullptr)
        background->setImage (getBackgroundImage (layer->isSelected()), juce::RectanglePlacement::stretchToFit);

    // One click edits the name of a selected layer; leaving the editor keeps what was typed.
    if (nameItem != nullptr && nameItem->label != nullptr)
        nameItem->label->setEditable (layer->isSelected(), false, false);
}

void LayerItem::controlChanged (juce::Component* sender)
{
    if (sender == nullptr)
        return;

    if (sender->getName() == "layerVisibleCheckbox")
    {
        layer->setVisible (! layer->isVisible());
        auto* stack = layer->getOwner();
        const bool aboveMustRender = stack != nullptr && stack->propagateChange (layer, false);
        // Hiding, or showing a layer whose cache is current, only composes cached outputs.
        if (! aboveMustRender && (! layer->isVisible() || ! layer->isDirty()))
            LayerHost::get().suppressActivityOverlayOnce();
        if (panel != nullptr && panel->layerManager != nullptr)
            panel->layerManager->requestRender (nullptr);
        updateComponent();
        LayerHost::get().pushUndoSnapshot();
        return;
    }

    if (sender->getName() == "layerOpacitySlider" && opacitySlider != nullptr)
        layer->setOpacity ((float) opacitySlider->getValue());

    layer->controlChanged (sender);
}

void LayerItem::mouseUp (const juce::MouseEvent& e)
{
    if (pressed || panel == nullptr)
        return;
    panel->selectRow (this, e.mods.isCommandDown(), true);
}

void LayerItem::hideVisibilityCheckbox()
{
    if (visibleCheckbox != nullptr)
        visibleCheckbox->setVisible (false);
}

void LayerItem::layerNameChanged (const juce::String& text)
{
    layer->setName (text);
}

void LayerItem::cancelRename()
{
    if (nameItem != nullptr && nameItem->label != nullptr && nameItem->label->isBeingEdited())
        nameItem->label->hideEditor (true);
}
