// The layers panel: its interface, the rows of the stack, selection, adding, removing and
// duplicating layers, and reordering rows by pressing, holding and dragging.

#include "layers/LayerController.h"

#include "layers/Layer.h"
#include "layers/LayerHost.h"
#include "layers/LayerItem.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/LayerRowOrder.h"
#include "layers/LayersPanelArt.h"
#include "layers/SubLayer.h"
#include "layers/SubLayerItem.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxScroller.h"

#include <algorithm>
#include <cstring>

namespace
{
// Marks that no row has changed place during the present drag. Being larger than a row index, it
// lets std::min take over the first real index it meets, and mouseUp tests for 999 or less before
// it starts the render timer.
constexpr int noMovedRow = 1000;
// Pixels the pointer must travel from the press before a movement counts. The test is strictly
// greater, so 8 pixels are still treated as a steady hold and 9 begin a drag or a scroll.
constexpr int dragThreshold = 8;

/** The region of the list where a drag arms itself at once: the top of the first row's name. */
bool inInstantDragRegion (juce::Point<int> p)
{
    // The point is in the list content's coordinates, not the visible area's, so scrolling the
    // list moves this region out of view along with the first row. Both ends of each range are
    // included.
    return p.x >= 88 && p.x <= 163 && p.y >= 2 && p.y <= 10;
}

// The name matters beyond display: controlChanged picks its action by comparing the sender's name,
// so a name passed here must match one tested there. The caller has to add the button to a parent
// and register as its listener.
SxImageButton* makeButton (const juce::String& name, layerspanelart::Button art, bool keepProportions,
                           const juce::String& bounds, const juce::String& tooltip)
{
    auto* button = new SxImageButton (name);
    // The normal picture serves the first two image slots, so hovering looks the same as resting;
    // the last slot gets the pressed picture.
    const auto& normal = layerspanelart::button (art, false);
    button->setImages (false, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {},
                       layerspanelart::button (art, true), 1.0f, {});
    sx::setBounds (*button, bounds);
    button->setTooltip (tooltip);
    return button;
}
} // namespace

// The layer limit is read from the host once, here, and kept for the life of the panel. A negative
// value means there is no limit.
LayerController::LayerController() : maxLayers (LayerHost::get().getMaxLayers())
{
    setColor (argb::pack (255, 65, 65, 65));
    setWantsKeyboardFocus (true);
}

// Timers and animations stop first because their callbacks walk the rows. Open name editors are
// then cancelled while the rows and this panel still exist, and the pop-ups that report back to
// this panel go last.
LayerController::~LayerController()
{
    stopTimer (armDragTimerId);
    stopTimer (renderMovedTimerId);
    stopTimer (fadeInTimerId);
    animator.cancelAllAnimations (false);
    for (auto* row : rows)
        row->cancelRename();
    popover.reset();
    closeSubLayerStyles();
}

bool LayerController::hasPhoto() const
{
    return LayerHost::get().getWorkingImage() != nullptr;
}

// Becomes true once the delayed fade and the delayed render after a drag have fired, the animator
// has no tasks left and each row reports itself settled. A panel without rows passes the last
// test, since all_of is true for an empty range.
bool LayerController::isSettled() const
{
    if (isTimerRunning (fadeInTimerId) || isTimerRunning (renderMovedTimerId) || animator.getNumTasks() > 0)
        return false;
    return std::all_of (rows.begin(), rows.end(), [] (const LayerItem* row) { return row->isSettled(); });
}

// Counts rows alone, so neither the photo nor the sub-layers use up the allowance. With a limit of
// 5, four rows return false and five return true; with a limit of -1 the answer is false however
// many there are.
bool LayerController::isAtLayerLimit() const
{
    return maxLayers >= 0 && (int) rows.size() >= maxLayers;
}

// Works in both directions, so it can follow a removal as well as an addition. Without a limit the
// button is left as it is.
void LayerController::enableAddLayerButton()
{
    if (addLayerButton != nullptr && maxLayers >= 0)
        addLayerButton->setEnabled ((int) rows.size() < maxLayers);
}

// The list is walked in place, so a listener must not register or unregister from inside
// layersChanged. A null layer is a valid argument: the removal methods pass it once the layer
// concerned is gone.
void LayerController::tellListeners (Layer* layer)
{
    for (auto* listener : listeners)
        listener->layersChanged (layer);
}

// Interface ----------------------------------------------------------------------------------

void LayerController::updateComponent()
{
    // The scroller doubles as the sign that the interface exists, so this method may be called
    // repeatedly: the fixed parts are built once, while the rows are thrown away and made anew on
    // each call.
    if (scroller == nullptr)
        buildInterface();

    // The button is offered once there is a sub-layer style to choose.
    if (addSubLayerButton != nullptr)
        addSubLayerButton->setVisible (! LayerRegistry::subLayerPrototypes().empty());
    rebuildRows();
}

void LayerController::buildInterface()
{
    auto* titleBar = new SxColorComponent();
    // Later bounds expressions refer to "titleBar.bottom", so this component needs its ID and its
    // place in the panel before the list background and the scroller are positioned.
    titleBar->setComponentID ("titleBar");
    titleBar->setColor (argb::pack (255, 65, 65, 65));
    sx::setBounds (*titleBar, "0,0,parent.width,30");
    addAndMakeVisible (titleBar);

    auto* title = new SxLabel ({}, "LAYERS");
    title->setFont (juce::Font (15.0f));
    title->setJustificationType (juce::Justification::centredLeft);
    title->setColour (juce::Label::textColourId, juce::Colours::white);
    sx::setBounds (*title, "4, 1, 95, top + 30");
    addAndMakeVisible (title);

    addSubLayerButton = makeButton ("addSubLayerButton", layerspanelart::Button::addSubLayer, false,
                                    "parent.width - 150, -6, left + 35, top + 44", {});
    addSubLayerButton->addListener (this);
    addChildComponent (addSubLayerButton);

    addLayerButton = makeButton ("addLayerButton", layerspanelart::Button::addLayer, false,
                                 "parent.width - 115, -6, left + 35, top + 44",
                                 "Add a layer using one of the included layer styles");
    addLayerButton->addListener (this);
    addAndMakeVisible (addLayerButton);

    removeLayerButton = makeButton ("removeLayerButton", layerspanelart::Button::removeLayer, true,
                                    "parent.width - 80, -6, left + 35, top + 44", "Delete the selected layer");
    removeLayerButton->addListener (this);
    addAndMakeVisible (removeLayerButton);

    duplicateLayerButton = makeButton ("duplicateLayerButton", layerspanelart::Button::duplicateLayer, true,
                                       "parent.width - 45, -6, left + 35, top + 44",
                                       "Duplicate the chosen layer or reset layers to default");
    duplicateLayerButton->addListener (this);
    addAndMakeVisible (duplicateLayerButton);

    auto* listBackground = new SxColorComponent();
    listBackground->setName ("layerColorComponent");
    listBackground->setColor (argb::pack (255, 77, 77, 77));
    sx::setBounds (*listBackground, "1, titleBar.bottom, parent.width-1, parent.height-1");
    addAndMakeVisible (listBackground);

    listContent = new SxComponent();
    listContent->setName ("layerContainer");
    listContent->setComponentID ("layerContainer");
    // The height is a provisional value; rebuildRows and resized replace it once the heights of
    // the rows are known.
    listContent->setSize (getWidth(), 1000);

    scroller = new SxScroller ("ImageListScroller");
    scroller->setComponentID ("scrollerComponent");
    scroller->setHorizontal (false);
    // Passing true also delivers the events of components nested in the scroller, which is how a
    // press on a row or on something inside it reaches mouseDown, mouseDrag and mouseUp here.
    // Those handlers must therefore work out the row from the event's component.
    scroller->addMouseListener (this, true);
    scroller->setInterceptsMouseClicks (true, true);
    sx::setBounds (*scroller, "1, titleBar.bottom, parent.width-1, parent.height-1");
    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (10);
    scroller->setViewedComponent (listContent, true);
    addAndMakeVisible (scroller);
}

void LayerController::resized()
{
    if (scroller == nullptr || listContent == nullptr)
        return;

    // The content needs the sum of the row heights plus one pixel of gap after each row: three
    // rows of 40 give 123. Sub-layer lines are covered as far as getTotalHeight counts them.
    int total = 0;
    for (auto* row : rows)
        total += row->getTotalHeight() + 1;

    if (total >= scroller->getHeight())
    {
        // A bounds expression left in place would set the size again from the parent, so it is
        // removed before the fixed height is applied. When the rows fit, the expression comes back
        // and the content fills the scroller.
        sx::removePositioner (*listContent);
        listContent->setSize (scroller->getWidth(), total);
    }
    else
    {
        sx::setBounds (*listContent, "0, 0, left + parent.width, top + parent.height");
    }
}

// Rows ---------------------------------------------------------------------------------------

LayerItem* LayerController::makeRow (Layer* layer)
{
    // The row comes back as a raw pointer because the caller puts it into the list content and
    // into rows. From then on it is destroyed either by deleteRow or by rebuildRows, which deletes
    // the content's children.
    auto row = layer->createLayerItem();
    row->setPanel (this);
    return row.release();
}

void LayerController::endDragAndEditing (LayerItem* row)
{
    if (row == nullptr)
        return;

    // Ends whatever still refers to the row before it is destroyed. If it is the row under the
    // pointer, pressedRow becomes null, so further mouseDrag calls for the same press do nothing.
    // Animations are cancelled for the whole list, since the animator may be moving this row.
    row->cancelRename();
    if (row == pressedRow)
    {
        stopTimer (armDragTimerId);
        deleteDragShadow();
        pressedRow = nullptr;
        dragging = false;
        dragArmed = false;
    }
    animator.cancelAllAnimations (false);
}

void LayerController::deleteRow (LayerItem* row)
{
    // The order matters: first nothing may be using the row, then it leaves rows, and after that
    // it is deleted. The layer is untouched and remains the caller's to remove.
    endDragAndEditing (row);
    rows.erase (std::remove (rows.begin(), rows.end(), row), rows.end());
    delete row;
}

void LayerController::rebuildRows()
{
    // Recreates the rows from the layer manager's stack. Each LayerItem pointer obtained before
    // this call is invalid afterwards, so callers such as removeRow make it one of their last
    // steps and look rows up again if they need them.
    for (auto* row : rows)
        endDragAndEditing (row);
    // The shadow is a child of the list content as well. Deleting it here clears the pointer;
    // otherwise deleteAllChildren would destroy it and leave dragShadow pointing at freed memory.
    deleteDragShadow();
    pressedRow = nullptr;
    dragging = false;

    if (listContent != nullptr)
        listContent->deleteAllChildren();
    rows.clear();

    if (layerManager == nullptr || scroller == nullptr)
        return;

    int y = 0;
    // Layer 0 gets no row, and the highest layer is placed at the top of the list. With four
    // layers, k runs 3, 2, 1 and the rows are named Layer2, Layer1 and Layer0 from top to bottom.
    for (int k = layerManager->getNumLayers() - 1; k >= 1; --k)
    {
        auto* row = makeRow (layerManager->getLayer (k));
        row->setName (sx::format ("Layer%d", k - 1));
        sx::setBounds (*row, "0, " + juce::String (y) + ", left + parent.width, top + " + juce::String (row->getTotalHeight()));
        listContent->addAndMakeVisible (row);
        row->buildRow();
        row->updateComponent();
        rows.push_back (row);
        y += row->getTotalHeight() + 1;
    }
    // After the reversal rows runs from the bottom of the stack upwards, so rows[i] belongs to
    // layer i + 1. The rest of the panel depends on this order: drawing walks rows backwards, and
    // "above" means a higher index.
    std::reverse (rows.begin(), rows.end());

    if (y < scroller->getHeight())
    {
        sx::setBounds (*listContent, "0, 0, left + parent.width, top + parent.height");
    }
    else
    {
        sx::removePositioner (*listContent);
        listContent->setSize (getWidth(), y);
    }

    if (removeLayerButton != nullptr)
    {
        const auto selected = layerManager->getSelectedLayers();
        // The test for an empty selection is needed because all_of is true for an empty range,
        // which would disable the button when nothing is selected. A mix of pinned and unpinned
        // layers keeps it enabled, and removeSelectedLayers then skips the pinned ones.
        const bool allPinned = ! selected.empty()
                               && std::all_of (selected.begin(), selected.end(), [] (Layer* l) { return l->isPinnedAboveBase(); });
        removeLayerButton->setEnabled (! allPinned);
    }

    if (layerManager->getNumLayers() > 1)
        scrollToSelectedRow();
    else
        scroller->setViewPosition (0, 0);
}

void LayerController::animateRowTo (LayerItem* row, int y, float alpha, bool keepAlpha)
{
    // A row placed by a bounds expression would be pulled back by it, so the expression goes
    // before the slide starts. With keepAlpha the row holds its present opacity and the alpha
    // argument is ignored; that keeps a new row, created at opacity 0, hidden while it slides.
    sx::removePositioner (*row);
    animator.animateComponent (row, { 0, y, row->getWidth(), row->getTotalHeight() }, 150, false, 0,
                               keepAlpha ? row->getAlpha() : alpha, 0.5, 0.0);
}

void LayerController::layoutRows()
{
    // Walks from the top of the stack down, giving each row the space its predecessors leave. With
    // a top row of 40 and one of 60 below it, they go to y 0 and 41, and a third row would start
    // at 102.
    int y = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        (*it)->layoutSubRows();
        animateRowTo (*it, y, 1.0f, true);
        y += (*it)->getTotalHeight() + 1;
    }
    // The slides take 150 ms, so the timer at 175 ms starts the fade after they have ended. New
    // rows thus appear once their neighbours have made room. Starting the timer again restarts the
    // wait.
    startTimer (fadeInTimerId, 175);
}

void LayerController::scrollToSelectedRow()
{
    if (scroller == nullptr)
        return;

    // Takes the first selected row counting from the bottom of the stack; with several selected,
    // the others have no influence. A selected sub-layer does not count, because the test looks at
    // the row's own layer.
    int centre = 0, half = 0;
    for (auto* row : rows)
        if (row->getLayer()->isSelected())
        {
            half = row->getHeight() / 2;
            centre = row->getY() + half;
            break;
        }

    const int top = scroller->getViewPositionY();
    // A row whose middle is already in view is left where it is, even if an edge is cut off, so
    // clicking visible rows does not make the list jump.
    if (centre >= top && centre <= top + scroller->getViewHeight())
        return;
    // For a row at y 600 with height 40, centre is 620 and half is 20; in a panel 400 high the
    // view moves to 620 + 20 - 200 = 440.
    scroller->setViewPosition (0, centre + half - getHeight() / 2);
}

std::unique_ptr<Layer> LayerControllerDelegate::createLayerFromPrototype (Layer*)
{
    // A delegate that does not override this makes no layer. A null result can be handed to
    // addLayerRow, which then returns null without touching the stack.
    return nullptr;
}

LayerItem* LayerController::findRowForLayer (Layer* layer) const
{
    // Compares the rows' own layers and not those of their sub-rows, so a sub-layer yields null,
    // as does a layer that has no row.
    for (auto* row : rows)
        if (row->getLayer() == layer)
            return row;
    return nullptr;
}

LayerItem* LayerController::getSelectedRow() const
{
    // Searches from the bottom of the stack and checks a row's sub-layer lines before the row
    // itself, so the result may be a SubLayerItem that is not an element of rows. Callers that
    // need a position in rows have to search for it separately.
    for (auto* row : rows)
    {
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelected())
                return subRow;
        if (row->getLayer()->isSelected())
            return row;
    }
    return nullptr;
}

void LayerController::placeNewRow (LayerItem* row)
{
    // Must run before the row is added to rows, since the name is derived from the present count.
    // The row starts fully transparent; the fade that layoutRows schedules makes it visible.
    row->setName (sx::format ("Layer%d", (int) rows.size() - 1));
    sx::setBounds (*row, "0, 1, left + parent.width, top + " + juce::String (LayerItem::rowHeight));
    listContent->addAndMakeVisible (row);
    row->buildRow();
    row->setAlpha (0.0f);
}

LayerItem* LayerController::addLayerRow (std::unique_ptr<Layer> newLayer, int position)
{
    // The plain pointer is taken first because the layer is moved into the manager further down,
    // while the row, the selection and the listeners still need to refer to it.
    auto* layer = newLayer.get();
    if (layer == nullptr || layerManager == nullptr || listContent == nullptr)
        return nullptr;

    auto* row = makeRow (layer);
    placeNewRow (row);

    // A position of -1 puts the layer just above the lowest selected row, or on top if nothing is
    // selected. Other values are not used as an index: they append the layer at the top. The
    // manager's stack and rows have to change together here, as the row order is later written
    // back to the stack.
    if (position == -1)
    {
        layerManager->insertLayer (std::move (newLayer));
        auto selected = std::find_if (rows.begin(), rows.end(), [] (LayerItem* r) { return r->getLayer()->isSelected(); });
        if (selected == rows.end())
        {
            rows.push_back (row);
        }
        else
        {
            // The new row starts at the selected row's place, so the slide that follows seems to
            // part the list at that point.
            sx::setBounds (*row, sx::format ("0, %d, left + parent.width, top + %d", (*selected)->getY(), LayerItem::rowHeight));
            rows.insert (selected + 1, row);
        }
    }
    else
    {
        layerManager->appendLayer (std::move (newLayer));
        rows.push_back (row);
    }

    // Going from the top of the list down leaves the bottom row frontmost, so while rows overlap
    // during a slide each one is drawn over the row listed above it.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        (*it)->toFront (false);

    layoutRows();
    selectRow (row, false, false);
    resized();
    // Told here as well because selectRow returns early, without informing the listeners, when the
    // new layer is already the sole selected one.
    tellListeners (layer);

    if (isAtLayerLimit() && addLayerButton != nullptr)
        addLayerButton->setEnabled (false);
    LayerHost::get().pushUndoSnapshot();
    return row;
}

// Selection ----------------------------------------------------------------------------------

void LayerController::selectLayer (Layer* layer, bool extend, bool noScroll)
{
    if (layer == nullptr)
    {
        selectRow (nullptr, extend, noScroll);
        return;
    }
    // A layer without a row of its own is ignored and the selection stays as it was. A null layer,
    // by contrast, clears the selection.
    if (auto* row = findRowForLayer (layer))
        selectRow (row, extend, noScroll);
}

void LayerController::selectRow (LayerItem* row, bool extend, bool noScroll)
{
    if (layerManager == nullptr)
        return;

    // Clearing the selection tells the delegate but not the listeners, and it does not scroll.
    if (row == nullptr)
    {
        layerManager->setSelected (nullptr, true);
        if (delegate != nullptr)
            delegate->layerSelected (nullptr);
        for (auto* each : rows)
            each->updateComponent();
        return;
    }

    if (! extend)
    {
        const auto selected = layerManager->getSelectedLayers();
        // Selecting the sole selected row again ends here, so neither the delegate nor the
        // listeners hear about it and the list does not scroll. Code that relies on those calls
        // has to make them itself.
        if (selected.size() == 1 && selected.front() == row->getLayer())
            return;

        layerManager->setSelected (row->getLayer(), true);
        if (delegate != nullptr)
            delegate->layerSelected (row->getLayer());
        for (auto* each : rows)
            each->updateComponent();
        if (removeLayerButton != nullptr)
            removeLayerButton->setEnabled (! row->getLayer()->isPinnedAboveBase());
    }
    else
    {
        // Extending toggles: a selected row is taken out of the selection, another one joins it.
        // The delegate then receives a layer if exactly one remains selected, and null for none or
        // for several.
        if (row->getLayer()->isSelected())
            layerManager->deselect (row->getLayer(), false);
        else
            layerManager->setSelected (row->getLayer(), false);

        const auto selected = layerManager->getSelectedLayers();
        if (delegate != nullptr)
            delegate->layerSelected (selected.size() == 1 ? selected.front() : nullptr);
        for (auto* each : rows)
            each->updateComponent();
    }

    tellListeners (row->getLayer());
    if (! noScroll)
        scrollToSelectedRow();
}

void LayerController::selectAllRows()
{
    if (layerManager == nullptr)
        return;

    for (auto* row : rows)
    {
        // Passing false adds to the selection, whereas the true used in selectRow replaces it. The
        // delegate gets null, the same value selectRow gives it for a multiple selection.
        layerManager->setSelected (row->getLayer(), false);
        if (delegate != nullptr)
            delegate->layerSelected (nullptr);
        row->updateComponent();
    }
    tellListeners (rows.empty() ? nullptr : rows.front()->getLayer());
}

// Removing -----------------------------------------------------------------------------------

void LayerController::removeRowAt (int index)
{
    // An index outside rows is ignored. Index 0 is the bottom row of the stack, not the top line
    // of the list.
    if (index >= 0 && index < (int) rows.size())
        removeRow (rows[(size_t) index]);
}

void LayerController::removeRowForLayer (Layer* layer)
{
    if (auto* row = findRowForLayer (layer))
        removeRow (row);
}

void LayerController::removeRow (LayerItem* row)
{
    // Sub-layer lines are not elements of rows, so they must branch off before the search below,
    // which would reject them. Neither path records an undo step; removeSelectedLayers does that
    // after the removal.
    if (auto* subRow = dynamic_cast<SubLayerItem*> (row))
    {
        removeSubRow (*subRow);
        return;
    }

    const auto found = std::find (rows.begin(), rows.end(), row);
    if (row == nullptr || found == rows.end() || layerManager == nullptr)
        return;

    // Both values are taken now because the row is deleted before they are used: the layer to
    // remove it from the manager, the index to choose the next selection.
    const int index = (int) (found - rows.begin());
    auto* layer = row->getLayer();

    // The editor and a drag work on the row and its layer: they end before either goes.
    endDragAndEditing (row);
    // The layer's controls close while the layer still exists, the row is deleted next, and
    // removeLayer comes last, so the row does not outlive the layer it points to.
    layer->closeControls();
    deleteRow (row);
    layerManager->removeLayer (layer);

    LayerItem* next = nullptr;
    if (! rows.empty())
        next = rows[(size_t) juce::jlimit (0, (int) rows.size() - 1, index - 1)];
    selectRow (next, false, false);
    layerManager->requestRender (nullptr);

    updateComponent();
    tellListeners (nullptr);
}

void LayerController::removeSubRow (SubLayerItem& subRow)
{
    auto* holder = subRow.getParentRow();
    if (layerManager == nullptr)
        return;
    // The holder drops the line from its list and returns the place it had; a negative result
    // means the line was not there, and nothing is changed.
    const int index = holder->forgetSubRow (subRow);
    if (index < 0)
        return;

    const auto& lines = holder->getSubRows();
    // Selects the line that moved into the gap, or the new last one: after removing index 2 of
    // three lines, two remain and min (2, 1) gives 1. With no lines left, the selection goes to
    // the holding row.
    selectRow (lines.empty() ? holder : lines[(size_t) juce::jmin (index, (int) lines.size() - 1)], false, false);

    // The layer pointer is read before its line is deleted, as subRow must not be touched after
    // that. The result of removeSubLayer is held until the method ends, beyond the change notice
    // and the rebuild of the rows.
    auto* subLayer = subRow.getLayer();
    delete &subRow;
    subLayer->closeControls();
    const auto removed = holder->getLayer()->removeSubLayer (subLayer);
    if (std::find (rows.begin(), rows.end(), holder) != rows.end())
        layerManager->layerChanged (holder->getLayer(), true);

    updateComponent();
    tellListeners (nullptr);
}

void LayerController::removeSelectedLayers()
{
    // A selected sub-layer goes on its own.
    for (auto* row : rows)
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelected())
            {
                // Removing the line rebuilds the rows, which invalidates both loops, so the method
                // has to return right after the undo step.
                removeRow (subRow);
                LayerHost::get().pushUndoSnapshot();
                return;
            }

    // The rows are collected first because deleting them changes the very vector being searched.
    // Pinned layers are passed over even when they are selected.
    std::vector<LayerItem*> doomed;
    for (auto* row : rows)
        if (row->getLayer()->isSelected() && ! row->getLayer()->isPinnedAboveBase())
            doomed.push_back (row);

    if (doomed.size() == 1)
    {
        removeRow (doomed.front());
    }
    else if (doomed.size() > 1)
    {
        // Removes the rows directly, not through removeRow, which rebuilds the list and would
        // leave the remaining pointers in doomed invalid. Selection, rendering and rebuilding then
        // happen once for the whole group.
        for (auto* row : doomed)
        {
            auto* layer = row->getLayer();
            endDragAndEditing (row);
            layer->closeControls();
            deleteRow (row);
            layerManager->removeLayer (layer);
        }
        selectRow (rows.empty() ? nullptr : rows.back(), false, false);
        layerManager->requestRender (nullptr);
        updateComponent();
        tellListeners (nullptr);
    }

    resized();
    enableAddLayerButton();
    LayerHost::get().pushUndoSnapshot();
}

void LayerController::updateAddLayerButton()
{
    // Does nothing until the interface has been built, or when there is no limit.
    if (maxLayers < 0 || addLayerButton == nullptr || removeLayerButton == nullptr || duplicateLayerButton == nullptr)
        return;
    addLayerButton->setEnabled ((int) rows.size() < maxLayers);
}

// Buttons and menus ----------------------------------------------------------------------------

void LayerController::controlChanged (juce::Component* sender)
{
    // Handled before the check for a photo, so a dismissed box is put away even when there is no
    // longer a picture to work on.
    if (sender != nullptr && sender == subLayerCallOut.get())
    {
        closeSubLayerStyles(); // dismissed without a choice
        return;
    }

    if (sender == nullptr || ! hasPhoto() || layerManager == nullptr)
        return;

    // The name is copied, so it stays usable after the box holding the sending button is closed. A
    // style button's name is a fixed prefix followed by its index: a trailing "3" picks the fourth
    // prototype.
    const auto name = sender->getName();
    if (name.startsWith (subLayerStyleButtonName))
    {
        closeSubLayerStyles();
        if (! rows.empty())
            addSubLayerOfStyle (name.substring ((int) std::strlen (subLayerStyleButtonName)).getIntValue());
    }
    else if (name == "addSubLayerButton" && addSubLayerButton != nullptr)
    {
        showSubLayerStyles();
    }
    else if (name == "addLayerButton" && addLayerButton != nullptr)
    {
        // Assigning a new popover destroys the previous one. The delegate fills the menu here and
        // also handles the choice, which comes back through popoverItemChosen under this box's
        // name.
        popover = std::make_unique<SxPopoverComboBox> ("addLayerButtonComboBox", 125, 500, true);
        popover->setCallback (this);
        if (delegate != nullptr)
            delegate->fillAddLayerMenu (*popover);
        popover->showPopover (*addLayerButton);
    }
    else if (name == "removeLayerButton")
    {
        removeSelectedLayers();
    }
    else if (name == "duplicateLayerButton")
    {
        showDuplicateMenu();
    }
}

void LayerController::showSubLayerStyles()
{
    auto* context = SxAppContext::getInstance();
    if (context == nullptr)
        return;
    closeSubLayerStyles();

    const auto& styles = LayerRegistry::subLayerPrototypes();
    constexpr int width = 150, buttonHeight = 32, step = 37;
    const auto& divider = layerspanelart::subLayerStyleDivider();

    // Tall enough for every style's button and its divider.
    subLayerStyles = std::make_unique<SxComponent>();
    // Each style takes 32 pixels for its button and 5 of space, so three styles start at 0, 37 and
    // 74 in a height of 111. One style would need 37 and gets the minimum of 50.
    subLayerStyles->setSize (width, juce::jmax (step * (int) styles.size(), 50));
    for (int i = 0; i < (int) styles.size(); ++i)
    {
        const int y = step * i;
        auto* button = new SxImageButton (subLayerStyleButtonName + juce::String (i));
        const auto& art = layerspanelart::subLayerStyleButton();
        button->setImages (false, true, false, art, 1.0f, {}, art, 1.0f, {}, art, 1.0f, {});
        button->setBounds (0, y, width, buttonHeight);
        button->setEnabled (true);
        button->addListener (this);
        subLayerStyles->addAndMakeVisible (button);

        sx::addItemCaption (*button, "gSubLayerEffectRegistryLabel" + juce::String (i), styles[(size_t) i]->getTypeName());

        auto* line = new SxImageComponent ({});
        line->setImage (divider, juce::RectanglePlacement::stretchToFit);
        line->setBounds (3, y + buttonHeight + 5, width, divider.getHeight() / 2);
        line->setInterceptsMouseClicks (false, false);
        subLayerStyles->addAndMakeVisible (line);
    }

    auto& window = context->getMainWindow();
    // The box lives in the main window, so the button's bounds are converted from its parent's
    // coordinates to the window's; the box needs them there to point at the button.
    const auto area = window.getLocalArea (addSubLayerButton->getParentComponent(), addSubLayerButton->getBounds());
    // The box refers to the content while this panel keeps ownership of both, so the content must
    // live longer than the box. closeSubLayerStyles hands them over in that order.
    subLayerCallOut = std::make_unique<SxCallOutBox> (*subLayerStyles, area, &window, false);
    subLayerCallOut->setOwner (this);
    context->enterModalComponent (subLayerCallOut.get(), false);
    resized();
}

void LayerController::closeSubLayerStyles()
{
    if (subLayerCallOut == nullptr)
        return;

    // This may run inside a click on one of the box's own buttons: box and buttons go once the
    // current message is handled, the box first.
    auto* box = subLayerCallOut.get();
    SxCallOutBox::deleteSoon (std::move (subLayerCallOut));
    // Taking the box out of its parent makes it disappear at once, although its deletion is still
    // to come. The plain pointer is fetched earlier because the owning one has been moved away.
    if (auto* parent = box->getParentComponent())
        parent->removeChildComponent (box);
    // The empty function exists for its capture: the style buttons are destroyed along with it
    // after the message has run. A shared pointer is used because callAsync takes a copyable
    // function, which a captured unique pointer would prevent.
    juce::MessageManager::callAsync ([styles = std::shared_ptr<SxComponent> (std::move (subLayerStyles))] {});
}

void LayerController::addSubLayerOfStyle (int styleIndex)
{
    const auto& styles = LayerRegistry::subLayerPrototypes();
    if (styleIndex < 0 || styleIndex >= (int) styles.size())
        return;

    // The prototype stays in the registry and a new instance is made from it. The plain pointer is
    // obtained before the instance is moved into the row, for the change notice at the end.
    auto fresh = styles[(size_t) styleIndex]->createInstance();
    auto* subLayer = dynamic_cast<SubLayer*> (fresh.get());
    if (subLayer == nullptr)
        return;

    // The sub-layer goes to the lowest row that is selected itself or has a selected sub-layer.
    // Without such a row the new instance is dropped and no undo step is recorded.
    const auto target = std::find_if (rows.begin(), rows.end(),
                                      [] (LayerItem* r) { return r->getLayer()->isSelected() || r->hasSelectedSubLayer(); });
    if (target == rows.end())
        return;

    auto* subRow = (*target)->addSubLayer (std::move (fresh), -1);
    if (subRow == nullptr)
        return;
    selectRow (subRow, false, false);
    subLayer->subLayerChanged();
    resized();
    LayerHost::get().pushUndoSnapshot();
}

void LayerController::showDuplicateMenu()
{
    // Stays false for an empty selection as well, so both items that work on a selected layer are
    // then disabled.
    bool anyUnpinned = false;
    for (auto* layer : layerManager->getSelectedLayers())
        anyUnpinned = anyUnpinned || ! layer->isPinnedAboveBase();

    popover = std::make_unique<SxPopoverComboBox> ("duplicateLayerPopoverBox", 150, 150, false);
    popover->setCallback (this);
    // The order of these items must match the constants in popoverItemChosen, which receives the
    // chosen index. The item that depends on the host comes last, so leaving it out does not shift
    // the others.
    popover->addItem ("Duplicate Layer");
    popover->addItem ("Reset Layers");
    popover->addItem ("Save Layer Preset");
    if (LayerHost::get().supportsStartupSettings())
        popover->addItem ("Save Layers as Defaults");
    popover->setItemEnabled ("Duplicate Layer", anyUnpinned && ! isAtLayerLimit());
    popover->setItemEnabled ("Save Layer Preset", anyUnpinned);
    if (duplicateLayerButton != nullptr)
        popover->showPopover (*duplicateLayerButton);
}

void LayerController::popoverItemChosen (SxPopoverComboBox* box, int index)
{
    if (box == nullptr)
        return;

    // Both menus report here, and the box's name tells them apart. Since the delegate filled the
    // add menu, it alone can tell what an index in it means.
    if (box->getName() == "addLayerButtonComboBox")
    {
        if (delegate != nullptr)
            delegate->addLayerFromMenu (*box, index);
        return;
    }

    if (box->getName() != "duplicateLayerPopoverBox")
        return;

    switch (index)
    {
        case duplicateLayerItem:
            duplicateSelectedLayers();
            break;
        case resetLayersItem:
            // With no callback given, the message box blocks and returns the user's answer, so the
            // layers are reset on OK and left alone on Cancel.
            if (juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Reset Layers?",
                                                         "This will clear your layers and set them to the defaults",
                                                         nullptr, nullptr))
                LayerHost::get().setupLoadedImage (true);
            break;
        case saveLayerPresetItem:
            if (delegate != nullptr)
                delegate->showSaveLayerPresetDialog();
            break;
        case saveLayersAsDefaultsItem:
            LayerHost::get().defineStartupSettings();
            break;
        default:
            break;
    }
}

void LayerController::duplicateSelectedLayers()
{
    if (layerManager == nullptr || listContent == nullptr)
        return;

    auto copyOf = [] (Layer& layer)
    {
        // Starts from a new instance of the same kind and copies the settings into it. The name is
        // set last, so copyFrom cannot overwrite the suffix: "Blur" becomes "Blur copy".
        auto copy = layer.createInstance();
        copy->copyFrom (layer);
        copy->setName (copy->getDisplayName() + " copy");
        return copy;
    };

    const auto selected = layerManager->getSelectedLayers();
    // Covers an empty selection too, in which case getSelectedRow returns null and nothing
    // happens.
    if (selected.size() < 2)
    {
        auto* source = getSelectedRow();
        if (source == nullptr || source->isPinned() || isAtLayerLimit())
            return;

        // The copy goes above the selected layer; a selected sub-layer alone is not copied.
        const auto selectedRow = std::find_if (rows.begin(), rows.end(), [] (LayerItem* r) { return r->getLayer()->isSelected(); });
        if (selectedRow == rows.end())
            return;
        source = *selectedRow;
        // The copy's row takes the index after its source. With the source at 1 in three rows, the
        // copy becomes row 2 and the former row 2 becomes row 3.
        const auto p = (size_t) (selectedRow - rows.begin());
        auto* layer = layerManager->insertLayerAt (copyOf (*source->getLayer()), (int) p + 1);

        auto* row = makeRow (layer);
        placeNewRow (row);
        rows.insert (rows.begin() + (std::ptrdiff_t) p + 1, row);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            (*it)->toFront (false);
        layoutRows();
        selectRow (row, false, false);
        resized();
        layer->notifyChanged (nullptr);
    }
    else
    {
        std::vector<Layer*> sources;
        for (auto* row : rows)
            if (row->getLayer()->isSelected() && ! row->getLayer()->isPinnedAboveBase())
                sources.push_back (row->getLayer());

        // Every copy or none: the copies must fit under the limit together.
        if (maxLayers >= 0 && (int) (rows.size() + sources.size()) > maxLayers)
            return;

        // If the sources stayed selected, addLayerRow would insert above the lowest of them. With
        // nothing selected the first copy goes on top; it becomes the selection, so the next copy
        // lands above it, and the copies keep the order of their sources.
        for (auto* layer : sources)
            layerManager->deselect (layer, false);
        for (auto* layer : sources)
            addLayerRow (copyOf (*layer), -1);
        if (! sources.empty())
            layerManager->propagateChange (sources.front(), true);
        layoutRows();
        resized();
    }

    if (isAtLayerLimit() && addLayerButton != nullptr)
        addLayerButton->setEnabled (false);
    LayerHost::get().pushUndoSnapshot();
    // Returns the keyboard to the picture, as using the menu may have moved it. JUCE expects a
    // component to be showing before it takes the focus, hence the test.
    if (auto* context = SxAppContext::getInstance())
        if (auto* document = context->getDocumentView())
            if (document->isShowing())
                document->grabKeyboardFocus();
}

void LayerController::addListener (LayerControllerListener* listener)
{
    // Removing first keeps a listener from being registered, and thus called, twice. Adding one
    // that is already present moves it to the end of the calling order.
    removeListener (listener);
    listeners.push_back (listener);
}

void LayerController::removeListener (LayerControllerListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

// Pressing, holding and dragging rows --------------------------------------------------------

void LayerController::deleteDragShadow()
{
    // Deleting a null pointer has no effect, so this can be called whether or not a drag is under
    // way. The pointer must be cleared, as mouseDrag uses null as the signal to build a new
    // shadow.
    delete dragShadow;
    dragShadow = nullptr;
}

LayerItem* LayerController::rowForEventComponent (juce::Component* component) const
{
    if (component == nullptr)
        return nullptr;

    LayerItem* row = nullptr;
    // The event may come from something inside the centre item, the centre item itself, a direct
    // child of the row, or the row. The search goes up one parent at most, so more deeply nested
    // components yield no row.
    if (auto* item = dynamic_cast<LayerCenterItem*> (component->getParentComponent()))
        row = item->getRow();
    else if (auto* nameItem = dynamic_cast<LayerCenterItem*> (component))
        row = nameItem->getRow();
    else if (auto* parentRow = dynamic_cast<LayerItem*> (component->getParentComponent()))
        row = parentRow;
    else
        row = dynamic_cast<LayerItem*> (component);

    // Accepts nothing but a current element of rows. Sub-layer lines are filtered out this way, so
    // they cannot be dragged by themselves.
    return std::find (rows.begin(), rows.end(), row) != rows.end() ? row : nullptr;
}

void LayerController::mouseDown (const juce::MouseEvent& e)
{
    deleteDragShadow();
    if (! hasPhoto() || listContent == nullptr || scroller == nullptr)
        return;

    lowestMovedIndex = noMovedRow;
    pressedRow = rowForEventComponent (e.eventComponent);
    lastDragPoint = {};
    dragging = false;

    // A pinned layer cannot start a drag; its press is dropped by clearing pressedRow, and
    // mouseDrag then does nothing. For other rows the press is open: holding for 400 ms arms a
    // reorder, moving sooner scrolls the list.
    if (pressedRow != nullptr && ! pressedRow->getLayer()->isPinnedAboveBase())
    {
        pressedRow->setPressed (false);
        dragArmed = false;
        lastDragPoint = e.getEventRelativeTo (listContent).getPosition();
        startTimer (armDragTimerId, 400);
        // The scroller needs the press in order to scroll later. If it was itself the event's
        // component it has already received it, so it is not told twice.
        if (e.eventComponent != scroller)
            scroller->mouseDown (e);
    }
    else
    {
        pressedRow = nullptr;
    }
}

int LayerController::findDropIndex (LayerItem* row) const
{
    std::vector<int> heights;
    // The heights are listed from the bottom of the stack up, the same order as rows, and the
    // result is an index in that order. The row's middle decides the slot, not the pointer's
    // position.
    for (auto* each : rows)
        heights.push_back (each->getTotalHeight());
    const auto index = (int) (std::find (rows.begin(), rows.end(), row) - rows.begin());
    return layerroworder::findDropIndex (heights, index, row->getY() + row->getHeight() / 2);
}

void LayerController::mouseDrag (const juce::MouseEvent& e)
{
    if (! hasPhoto() || listContent == nullptr || scroller == nullptr)
        return;

    const auto point = e.getEventRelativeTo (listContent).getPosition();
    bool justArmed = false;
    // A movement in the instant region arms the drag without the 400 ms hold, and justArmed also
    // lets this first event through although it may be shorter than the threshold.
    if (! dragging && ! dragArmed)
        justArmed = dragArmed = inInstantDragRegion (point);

    const bool handled = (e.getDistanceFromDragStart() > dragThreshold || dragging || justArmed) && pressedRow != nullptr;
    if (! handled)
        return;
    // Starting the timer again on each real movement means the drag arms after 400 ms of rest.
    // Movements within the threshold return earlier and leave the countdown running, so a slightly
    // unsteady hand still arms it.
    startTimer (armDragTimerId, 400);

    // Until the drag is armed, the movement belongs to the scroller and the rows keep their order.
    if (! dragArmed)
    {
        pressedRow->setPressed (true);
        if (e.eventComponent != scroller)
            scroller->mouseDrag (e);
        return;
    }

    // Dragging an unselected row moves that row alone; dragging a selected one takes the whole
    // selection along. The group is gathered from the top of the list down, so its last element is
    // the lowest in the stack.
    std::vector<LayerItem*> dragged;
    if (! pressedRow->getLayer()->isSelected())
        dragged.push_back (pressedRow);
    else
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if ((*it)->getLayer()->isSelected())
                dragged.push_back (*it);
    for (auto* row : dragged)
        row->setPressed (true);

    if (dragShadow == nullptr)
    {
        auto* shadow = new SxComponent();
        // The extra 15 pixels hold the shadow strip, which shows below the row because the row
        // covers the rest. The component ignores clicks, so it cannot take the pointer from the
        // row.
        shadow->setSize (pressedRow->getWidth(), pressedRow->getHeight() + 15);
        shadow->setInterceptsMouseClicks (false, false);
        listContent->addAndMakeVisible (shadow);
        auto* image = new SxImageComponent ({});
        image->setComponentID ("topBarShadow");
        image->setImage (layerspanelart::dragShadow(), juce::RectanglePlacement::stretchToFit);
        sx::setBounds (*image, "0, parent.height - 15, left + parent.width, top + 15");
        shadow->addAndMakeVisible (image);
        dragShadow = shadow;
    }

    dragging = true;
    // The row moves by the distance since the last event rather than to the pointer, so it stays
    // under the spot where it was grabbed.
    const int step = point.y - lastDragPoint.y;
    auto indexOf = [this] (LayerItem* row) { return (int) (std::find (rows.begin(), rows.end(), row) - rows.begin()); };

    int target = indexOf (pressedRow);
    // The row's position is about to be set by hand; a running slide or a bounds expression would
    // move it away again.
    animator.cancelAllAnimations (true);
    sx::removePositioner (*pressedRow);
    pressedRow->setTopLeftPosition (pressedRow->getX(), pressedRow->getY() + step);
    if (dragged.size() == 1)
    {
        dragShadow->toFront (false);
        pressedRow->toFront (false);
        dragShadow->setTopLeftPosition (pressedRow->getPosition());
        target = findDropIndex (pressedRow);
        if (target != indexOf (pressedRow))
            lowestMovedIndex = std::min ({ lowestMovedIndex, indexOf (pressedRow), target });
    }
    else
    {
        for (auto* row : dragged)
            row->toFront (false);
        dragShadow->setTopLeftPosition (pressedRow->getPosition());
        auto* lowest = dragged.back();
        target = findDropIndex (lowest);
        if (target != indexOf (lowest))
            lowestMovedIndex = std::min ({ lowestMovedIndex, indexOf (lowest), target });
    }

    lastDragPoint.y = point.y;
    moveDraggedRows (target, dragged, pressedRow);

    // Within 15 pixels of the scroller's edge the list scrolls. The repeat then sends a drag event
    // about every 50 ms, so scrolling goes on while the pointer rests there.
    if (scroller->autoScroll (e.getEventRelativeTo (scroller).x, e.getEventRelativeTo (scroller).y, 15, 30))
        beginDragAutoRepeat (50);
}

void LayerController::moveDraggedRows (int target, const std::vector<LayerItem*>& dragged, LayerItem* pressed)
{
    // A single row goes to target. A group does not use target: reorderDraggedRows finds its place
    // from the position of the pressed row.
    if (dragged.size() == 1)
    {
        auto* row = dragged.front();
        const auto found = std::find (rows.begin(), rows.end(), row);
        if (found == rows.end() || (int) (found - rows.begin()) == target)
            return;

        // The target is the index the row has after the move, so it is erased first. Moving A to 2
        // in A, B, C, D leaves B, C, D and then gives B, C, A, D. The limit allows insertion at
        // the very end.
        rows.erase (found);
        rows.insert (rows.begin() + (std::ptrdiff_t) juce::jlimit (0, (int) rows.size(), target), row);
        rebuildStackFromRows();

        // The dragged row stays under the pointer and is not animated, but its height is still
        // counted, which leaves a gap showing where it will land.
        int y = 0;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            if (*it != row)
                animateRowTo (*it, y, 1.0f, false);
            y += (*it)->getTotalHeight() + 1;
        }
        return;
    }

    // The bounds expressions below look the pressed row up as "draggingLayer", so the ID must
    // belong to one row; old ones are cleared first.
    for (auto* row : rows)
        row->setComponentID ({});
    pressed->setComponentID ("draggingLayer");
    reorderDraggedRows (dragged, pressed);

    int selectedAbove = 0;
    for (auto it = rows.rbegin(); it != rows.rend() && *it != pressed; ++it)
        selectedAbove += (*it)->getLayer()->isSelected() ? 1 : 0;

    int y = 0;
    // Places the selected rows as a block around the pressed one. With rows of 40 and two selected
    // above, d starts at 82: they sit 82 and 41 above the pressed row, and the first selected row
    // below it sits 41 under its top.
    int d = selectedAbove * (pressed->getTotalHeight() + 1);
    int s = 0;
    bool belowPressed = false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        auto* row = *it;
        if (row == pressed)
        {
            belowPressed = true;
        }
        else if (! row->getLayer()->isSelected())
        {
            animateRowTo (row, y, 1.0f, false);
        }
        else if (! belowPressed)
        {
            // An expression relative to the pressed row makes the others follow it as it moves,
            // without being positioned on each event.
            sx::setBounds (*row, sx::format ("0, draggingLayer.top - %d, left + %d, top + %d", d, row->getWidth(), row->getHeight()));
            d -= row->getTotalHeight() + 1;
        }
        else
        {
            s += row->getTotalHeight() + 1;
            sx::setBounds (*row, sx::format ("0, draggingLayer.top + %d, left + %d, top + %d", s, row->getWidth(), row->getHeight()));
        }
        y += row->getTotalHeight() + 1;
    }
}

void LayerController::reorderDraggedRows (const std::vector<LayerItem*>& dragged, LayerItem* pressed)
{
    // The selection flags of the rows are used instead, since gatherSelected needs to know the
    // unselected ones and their places too.
    juce::ignoreUnused (dragged);
    std::vector<LayerItem*> topDown (rows.rbegin(), rows.rend());
    std::vector<bool> selected;
    int selectedAbove = 0, topmostSelectedHeight = 0;
    bool abovePressed = true;
    for (auto* row : topDown)
    {
        selected.push_back (row->getLayer()->isSelected());
        if (row == pressed)
            abovePressed = false;
        else if (abovePressed && row->getLayer()->isSelected())
        {
            if (selectedAbove == 0)
                topmostSelectedHeight = row->getTotalHeight();
            ++selectedAbove;
        }
    }

    const auto order = layerroworder::gatherSelected (selected, pressed->getY(), selectedAbove * topmostSelectedHeight,
                                                      pressed->getTotalHeight());
    // The order holds indices into topDown and runs from top to bottom, so it is read backwards to
    // restore the bottom-up order of rows. It has to name each index once, because rows is
    // refilled from it alone.
    rows.clear();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        rows.push_back (topDown[*it]);
    rebuildStackFromRows();
}

void LayerController::rebuildStackFromRows()
{
    if (layerManager == nullptr)
        return;
    // Passes the layers in the order of rows, the lowest first. The layer below them has no row,
    // so it is not part of this list.
    std::vector<Layer*> bottomUp;
    for (auto* row : rows)
        bottomUp.push_back (row->getLayer());
    layerManager->reorderEffectLayers (bottomUp);
}

void LayerController::mouseUp (const juce::MouseEvent& e)
{
    // The shadow and the timer are cleared before the checks, so nothing from the press remains
    // even if the photo has gone in the meantime.
    deleteDragShadow();
    stopTimer (armDragTimerId);
    if (scroller == nullptr || ! hasPhoto())
        return;

    for (auto* row : rows)
        row->setPressed (false);
    if (e.eventComponent != scroller)
        scroller->mouseUp (e);

    if (dragging && pressedRow != nullptr && layerManager != nullptr)
    {
        rebuildStackFromRows();

        auto* pinned = layerManager->getPinnedLayer();
        if (pinned != nullptr && pinned != layerManager->getFirstEffectLayer())
        {
            // The pinned layer goes back onto the photo: it and every layer above render again.
            layerManager->movePinnedLayerToBottom();
            lowestMovedIndex = 0;
            if (auto* pinnedRow = findRowForLayer (pinned))
            {
                // The manager has moved the pinned layer already; rows must follow, or the next
                // write-back from rows would undo that move.
                rows.erase (std::find (rows.begin(), rows.end(), pinnedRow));
                rows.insert (rows.begin(), pinnedRow);
            }
        }

        // The wait of 160 ms is longer than the 150 ms slide, so rendering starts after the rows
        // have come to rest. A drag that changed no place keeps the value 1000 and starts nothing.
        if (lowestMovedIndex <= 999)
            startTimer (renderMovedTimerId, 160);

        for (auto* row : rows)
            row->setComponentID ({});
        // Sends the dropped row to its slot. For a group it also removes the expressions that tied
        // the other rows to the pressed one.
        layoutRows();
    }

    // A release on a sub-layer's line selects it.
    if (dynamic_cast<SxImageComponent*> (e.eventComponent) != nullptr)
        if (auto* subRow = dynamic_cast<SubLayerItem*> (e.eventComponent->getParentComponent()))
            subRow->mouseUp (e.getEventRelativeTo (subRow));

    dragging = false;
    dragArmed = false;
    pressedRow = nullptr;
}

void LayerController::timerCallback (int timerId)
{
    // JUCE timers repeat until stopped, so stopping first makes each of them fire once.
    stopTimer (timerId);

    switch (timerId)
    {
        case armDragTimerId:
            // Sets the flag and no more; the next movement of the pointer begins the reorder in
            // mouseDrag.
            dragArmed = true;
            break;
        case fadeInTimerId:
            for (auto* row : rows)
                animator.fadeIn (row, 150);
            break;
        case renderMovedTimerId:
            if (layerManager == nullptr)
                break;
            // Index 0 is the lowest row, so the whole stack is marked for rendering. For a higher
            // index, say 2, the change is reported from the layer of rows[2]. The range check
            // covers the case that rows were removed during the wait.
            if (lowestMovedIndex == 0)
            {
                layerManager->markAllDirty();
                layerManager->requestRender (nullptr);
            }
            else if (lowestMovedIndex > 0 && lowestMovedIndex < (int) rows.size())
            {
                layerManager->layerChanged (rows[(size_t) lowestMovedIndex]->getLayer(), true);
            }
            // One undo step is recorded here for the whole drag, not for the single moves on the
            // way.
            LayerHost::get().pushUndoSnapshot();
            break;
        default:
            break;
    }
}
