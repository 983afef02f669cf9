// A row of the layers panel and the name item at its centre.

#include "layers/LayerItem.h"

#include "layers/Layer.h"
#include "layers/LayerController.h"
#include "layers/LayerHost.h"
#include "layers/LayerManager.h"
#include "layers/LayerRowOrder.h"
#include "layers/LayersPanelArt.h"
#include "layers/SubLayerItem.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxSliderBase.h"
#include "uikit/SxSliderLookAndFeel.h"

#include <algorithm>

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
    // Added first so that it draws behind the label. It takes no mouse clicks, which therefore
    // reach the name item itself.
    auto* background = new SxImageComponent ({});
    sx::setBounds (*background, "0, 0, left + parent.width, top + parent.height");
    background->setImage (layerspanelart::nameBackground(), juce::RectanglePlacement::stretchToFit);
    background->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    label = new SxLabel ({}, {});
    // The text is set before the listener is added and without a notification, so building the
    // item never counts as a rename.
    label->setText (name, juce::dontSendNotification);
    sx::setBounds (*label, "3, -1, left + 95, top + 22");
    label->addListener (this);
    addAndMakeVisible (label);
    label->setFont (juce::Font (12.0f));
    label->setJustificationType (juce::Justification::centred);
    // The label would otherwise keep its clicks to itself; listening to it and its children brings
    // them to mouseUp() below.
    label->addMouseListener (this, true);

    label->setColour (juce::Label::textColourId, white);
    // The fills and outlines are fully transparent, both at rest and while editing, so the name
    // background image shows through the label and its editor.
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
    // The callback is the row, whose layerNameChanged() writes the text into the layer.
    if (callback != nullptr && changed != nullptr)
        callback->layerNameChanged (changed->getText());
}

void LayerCenterItem::mouseUp (const juce::MouseEvent&)
{
    // Only a click on a layer that is not yet selected is used here. Once the layer is selected
    // the label is editable, and a click belongs to its editor. A pressed row is left alone, as in
    // LayerItem::mouseUp().
    if (row == nullptr || row->isPressed() || row->getLayer()->isSelected() || row->getPanel() == nullptr)
        return;
    row->getPanel()->selectRow (row, false, false);
}

// Row ----------------------------------------------------------------------------------------

LayerItem::LayerItem (Layer& shownLayer)
    : layer (&shownLayer), pinned (shownLayer.isPinnedAboveBase())
{
    setWantsKeyboardFocus (true);
    if (layer->alwaysRenders())
        hideVisibilityCheckbox();
}

// Passing true to hideEditor() discards what was typed, so a half-finished name is not written to
// the layer while the row goes away.
LayerItem::~LayerItem()
{
    // The label may be editing: its editor reports to the name item, which goes first.
    if (nameItem != nullptr && nameItem->getLabel() != nullptr)
        nameItem->getLabel()->hideEditor (true);
}

int LayerItem::getTotalHeight() const
{
    if (! layer->areSubLayersExpanded())
        return rowHeight;
    return rowHeight + subRowHeight * getSubLayerCount();
}

int LayerItem::getSubLayerCount() const
{
    // Counts the layer's sub-layers, not subRows. The two differ while a row is being built or a
    // sub-layer added, when the layer already holds sub-layers that have no line yet.
    return (int) layer->getSubLayers().size();
}

bool LayerItem::hasSelectedSubLayer() const
{
    return std::any_of (subRows.begin(), subRows.end(), [] (SubLayerItem* s) { return s->getLayer()->isSelected(); });
}

const juce::Image& LayerItem::getBackgroundImage (bool selected)
{
    return layerspanelart::rowBackground (selected);
}

// Needs the row's bounds expression to be set beforehand, because the height is patched into it
// further down. Children are added back to front, starting with the background.
void LayerItem::buildRow()
{
    background = new SxImageComponent ({});
    sx::setBounds (*background, "0, 0, left + parent.width, top + " + juce::String (rowHeight));
    addAndMakeVisible (background);

    addNameItem (new LayerCenterItem (layer->getDisplayName(), this), 22);

    background->setImage (getBackgroundImage (layer->isSelected()), juce::RectanglePlacement::stretchToFit);
    background->setInterceptsMouseClicks (false, false);

    if (layer->showsOpacityControl())
    {
        opacitySlider = new SxSliderBase ("layerOpacitySlider");
        // A drag reports once, on release, so the layer gets one opacity change instead of one for
        // each step.
        opacitySlider->setChangeNotificationOnlyOnRelease (true);
        opacitySlider->setLookAndFeel (&SxSliderLookAndFeel::getInstance());
        addAndMakeVisible (opacitySlider);
        opacitySlider->setBounds (192, 15, 33, 14);
        opacitySlider->setRange (0.0, 1.0, 0.01);
        // With the wheel enabled, scrolling the list with the pointer over a slider would change
        // that layer's opacity.
        opacitySlider->setScrollWheelEnabled (false);
        // Set before addListener() and without a notification, so showing the stored opacity is
        // not taken for an edit.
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
        // The badge is shown at half its pixel size: an image 40 pixels wide gets a box 20 wide.
        badge->setBounds (190, 10, art.getWidth() / 2, art.getHeight() / 2);
        badge->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (badge);
    }

    // The checkbox has to exist before its images are set or it is hidden, since both calls skip a
    // null checkbox.
    addVisibleCheckbox ("6, 11, left + 20, top + 20");
    setCheckboxImages();

    if (layer->alwaysRenders())
        hideVisibilityCheckbox();

    // The row's height takes in its sub-layers' lines.
    const auto terms = juce::StringArray::fromTokens (sx::getBoundsExpression (*this), ",", {});
    // Only the fourth term is replaced, so the left, top and right given by whoever placed the row
    // stay as they were. An expression without exactly four terms is left untouched.
    if (terms.size() == 4)
        sx::setBounds (*this, terms[0] + ", " + terms[1] + ", " + terms[2] + ", top + " + juce::String (getTotalHeight()));

    subRowContainer = new SxComponent();
    subRowContainer->setName ("ItemLayerContainer");
    addAndMakeVisible (subRowContainer);
    sizeSubRowContainer();

    // The last sub-layer's line is drawn at the top.
    const auto& subLayers = layer->getSubLayers();
    // Walks from the last sub-layer to the first while inserting at the front, so subRows ends up
    // in the layer's order although the lines run downwards. With three sub-layers, number 2 gets
    // y 0, number 1 one subRowHeight and number 0 two, and subRows reads 0, 1, 2.
    int y = 0;
    for (int j = (int) subLayers.size(); --j >= 0;)
    {
        auto* subRow = makeSubRow (*subLayers[(size_t) j], j);
        sx::setBounds (*subRow, "0, " + juce::String (y) + ", left + parent.width, top + " + juce::String (subRowHeight));
        subRow->buildRow();
        subRows.insert (subRows.begin(), subRow);
        y += subRowHeight;
    }
    layoutSubRows();
}

void LayerItem::addNameItem (LayerCenterItem* item, int centreY)
{
    nameItem = item;
    nameItem->buildItem();
    nameItem->setSize (100, 20);
    addAndMakeVisible (nameItem);
    // Centring uses the current size, so setSize() must come first. For a centre of 130, 22 the
    // 100 by 20 item spans x 80 to 180 and y 12 to 32, which ends left of the opacity slider at
    // 192.
    nameItem->setCentrePosition (130, centreY);
    // Until the row is set, the name item ignores clicks.
    nameItem->setRow (this);
}

void LayerItem::addVisibleCheckbox (const juce::String& bounds)
{
    // controlChanged() recognises the checkbox by this name; change both together.
    visibleCheckbox = new SxImageButton ("layerVisibleCheckbox");
    addAndMakeVisible (visibleCheckbox);
    sx::setBounds (*visibleCheckbox, bounds);
    visibleCheckbox->addListener (this);
}

SubLayerItem* LayerItem::makeSubRow (Layer& subLayer, int number)
{
    auto* subRow = new SubLayerItem (subLayer, *this);
    subRow->setName (sx::format ("SubLayer%d", number));
    subRowContainer->addAndMakeVisible (subRow);
    return subRow;
}

void LayerItem::sizeSubRowContainer()
{
    // The container starts one pixel above the end of the row's own part, and layoutSubRows()
    // starts its lines at y 1, so the first line lands exactly at rowHeight. The size ignores
    // whether the sub-layers are expanded; the row's own height cuts them off when they are not.
    if (subRowContainer != nullptr)
        sx::setBounds (*subRowContainer, sx::format ("0, %d, left + parent.width, top + %d", rowHeight - 1,
                                                     subRowHeight * getSubLayerCount()));
}

SubLayerItem* LayerItem::addSubLayer (std::unique_ptr<Layer> subLayer, int index)
{
    // The container exists only after buildRow(). On this early return the sub-layer passed in is
    // destroyed with the argument.
    if (subLayer == nullptr || subRowContainer == nullptr)
        return nullptr;

    // The plain pointer is kept because ownership moves to the layer below. Parent, callback and
    // owner are set before the sub-layer joins the list.
    auto* added = subLayer.get();
    added->setParent (layer);
    added->setLayerCallback (layer->getLayerCallback());
    added->setOwner (layer->getOwner());
    if (index == -1)
        layer->addSubLayer (std::move (subLayer));
    else
        layer->insertSubLayer (std::move (subLayer), index);

    // The row grows by one line where it stands.
    const auto terms = juce::StringArray::fromTokens (sx::getBoundsExpression (*this), ",", {});
    // The layer already holds the new sub-layer here, so getTotalHeight() includes its line; a
    // collapsed layer stays at rowHeight. The current y replaces the top term, which may no longer
    // match where the row is.
    if (terms.size() == 4)
        sx::setBounds (*this, terms[0] + ", " + juce::String (getY()) + ", " + terms[2] + ", top + " + juce::String (getTotalHeight()));

    // The number is the last one whatever the index, so the component's name does not tell the
    // line's place.
    auto* subRow = makeSubRow (*added, getSubLayerCount() - 1);
    sx::setBounds (*subRow, "0, 0, left + parent.width, top + " + juce::String (subRowHeight));
    subRow->buildRow();

    // The line goes directly above the one at index, or to the top for -1. With three lines, index
    // 1 gives position 2, and index 9 is clamped to 3, the end.
    const auto position = index == -1 ? subRows.size() : (size_t) juce::jlimit (0, (int) subRows.size(), index + 1);
    subRows.insert (subRows.begin() + (std::ptrdiff_t) position, subRow);

    sizeSubRowContainer();
    layoutSubRows();
    // The rows around this one have to move to make room for its new height.
    if (panel != nullptr)
        panel->layoutRows();
    return subRow;
}

void LayerItem::layoutSubRows()
{
    // subRows runs bottom-up, so the reverse walk hands out places from the top down. Each line
    // keeps the alpha it has while it moves.
    int y = 1;
    for (auto it = subRows.rbegin(); it != subRows.rend(); ++it)
    {
        auto* subRow = *it;
        animator.animateComponent (subRow, { 0, y, subRow->getWidth(), subRow->getHeight() }, 150, false, 0,
                                   subRow->getAlpha(), 0.5, 0.0);
        y += subRowHeight;
    }
    // The wait of 175 ms is longer than the 150 ms given to the moves, so fading in starts once
    // the lines have arrived.
    if (! subRows.empty())
        startTimer (fadeInTimerId, 175);
}

void LayerItem::timerCallback (int timerId)
{
    // A MultiTimer repeats until stopped; this makes the fade-in happen once per layout.
    stopTimer (timerId);
    if (timerId == fadeInTimerId)
        for (auto* subRow : subRows)
            animator.fadeIn (subRow, 150);
}

int LayerItem::findSubDropIndex (SubLayerItem* subRow) const
{
    const auto found = std::find (subRows.begin(), subRows.end(), subRow);
    if (found == subRows.end())
        return -1;

    // Sub-row slots are the rows' slots of 25 pixels plus the gap, one pixel lower.
    const std::vector<int> heights (subRows.size(), subRowHeight - 1);
    // The middle of the line decides the slot, not its top edge or the pointer.
    const int centre = subRow->getY() + subRow->getHeight() / 2;
    return layerroworder::findDropIndex (heights, (int) (found - subRows.begin()), centre - 1);
}

// Puts a line at index and gives the layer the same order. Each sub-layer is taken out and added
// again at the end, in the order of the lines, so after one pass the layer matches. From a, b, c
// with lines b, c, a, the layer goes through a, c, b and a, b, c to b, c, a. An unknown line, an
// index out of range or the line's present place changes nothing.
void LayerItem::moveSubRow (int index, SubLayerItem* subRow)
{
    const auto found = std::find (subRows.begin(), subRows.end(), subRow);
    if (found == subRows.end() || index < 0 || index >= (int) subRows.size() || (int) (found - subRows.begin()) == index)
        return;

    // The index counts places after the line has been taken out. Moving A to 2 in A, B, C leaves
    // B, C and inserts at the end, giving B, C, A.
    subRows.erase (found);
    subRows.insert (subRows.begin() + index, subRow);

    // The layer takes the lines' order.
    for (auto* each : subRows)
        layer->addSubLayer (layer->removeSubLayer (each->getLayer()));

    int y = 1;
    for (auto it = subRows.rbegin(); it != subRows.rend(); ++it)
    {
        // The moved line's slot is left free but the line is not animated, so one still held by
        // the user is not pulled away.
        if (*it != subRow)
            animator.animateComponent (*it, { 0, y, (*it)->getWidth(), (*it)->getHeight() }, 150, false, 0, 1.0f, 0.5, 0.0);
        y += subRowHeight;
    }
}

void LayerItem::setCheckboxImages()
{
    const auto& on = layerspanelart::checkbox (layerspanelart::Check::on);
    const auto& off = layerspanelart::checkbox (layerspanelart::Check::off);
    const bool visible = layer->isVisible();
    // The pressed image is the opposite state, a preview of what the click will bring.
    setCheckboxImages (visible ? on : off, visible ? off : on);
}

void LayerItem::setCheckboxImages (const juce::Image& normal, const juce::Image& down)
{
    // The first false keeps the button at its own bounds instead of resizing it to the image. The
    // same image serves for rest and hover.
    if (visibleCheckbox != nullptr)
        visibleCheckbox->setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
}

void LayerItem::updateComponent()
{
    setCheckboxImages();
    if (background != nullptr)
        background->setImage (getBackgroundImage (layer->isSelected()), juce::RectanglePlacement::stretchToFit);
    for (auto* subRow : subRows)
        subRow->updateComponent();

    // One click edits the name of a selected layer; leaving the editor keeps what was typed.
    if (nameItem != nullptr && nameItem->getLabel() != nullptr)
        nameItem->getLabel()->setEditable (layer->isSelected(), false, false);
}

void LayerItem::controlChanged (juce::Component* sender)
{
    if (sender == nullptr)
        return;

    if (sender->getName() == "layerVisibleCheckbox")
    {
        // The visibility is switched first, because the tests below and the render work with the
        // new state.
        layer->setVisible (! layer->isVisible());
        auto* stack = layer->getOwner();
        const bool aboveMustRender = stack != nullptr && stack->propagateChange (layer, false);
        // Hiding, or showing a layer whose cache is current, only composes cached outputs.
        if (! aboveMustRender && (! layer->isVisible() || ! layer->isDirty()))
            LayerHost::get().suppressActivityOverlayOnce();
        // The overlay is suppressed for the next render only, so that call has to come before this
        // request.
        if (panel != nullptr && panel->getLayerManager() != nullptr)
            panel->getLayerManager()->requestRender (nullptr);
        updateComponent();
        // Taken last, so the snapshot holds the new visibility. The return then keeps the click
        // from layer->controlChanged().
        LayerHost::get().pushUndoSnapshot();
        return;
    }

    // The opacity is stored before the layer is told, so the layer reacts to the new value. Other
    // senders go straight to the layer.
    if (sender->getName() == "layerOpacitySlider" && opacitySlider != nullptr)
        layer->setOpacity ((float) opacitySlider->getValue());

    layer->controlChanged (sender);
}

void LayerItem::mouseUp (const juce::MouseEvent& e)
{
    if (pressed || panel == nullptr)
        return;
    // Holding Command extends the selection, which a click on the name does not do.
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
    if (nameItem != nullptr && nameItem->getLabel() != nullptr && nameItem->getLabel()->isBeingEdited())
        nameItem->getLabel()->hideEditor (true);
}

// Takes the line out of subRows only: the component, the layer's sub-layer and the layout of the
// other lines are left to the caller. Call it before the component is deleted, as layoutSubRows()
// and updateComponent() use each pointer in the list. The result is the place the line had, 1 for
// B in A, B, C, or -1 if it was not there.
int LayerItem::forgetSubRow (const SubLayerItem& subRow)
{
    const auto found = std::find (subRows.begin(), subRows.end(), &subRow);
    if (found == subRows.end())
        return -1;
    const auto index = (int) (found - subRows.begin());
    subRows.erase (found);
    return index;
}
