#pragma once

#include "layers/LayerControllerDelegate.h"
#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxControlChangedCallback.h"
#include "uikit/SxPopoverComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Layer;
class LayerItem;
class LayerManager;
class SubLayerItem;
class SxCallOutBox;
class SxScroller;

/** The layers panel: one row per effect layer of the stack, the top of the stack at the top of
    the list. The user adds a layer of one of the effect styles, deletes, duplicates, shows and
    hides layers, selects one or several, renames them in place, reorders them by pressing,
    holding and dragging, resets the stack and saves the selected layers as a layer preset.
    Built only in layers mode. Presses and buttons do nothing while no photo is loaded.
*/
class LayerController : public SxColorComponent,
                        public juce::Button::Listener,
                        public SxControlChangedCallback,
                        public juce::MultiTimer,
                        public SxPopoverComboBoxCallback
{
public:
    LayerController();
    ~LayerController() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;

    /** Builds the interface once, then the rows from the stack. */
    void updateComponent() override;
    virtual LayerItem* getSelectedRow() const;

    /** Adds a row for a new layer and puts the layer into the stack: above the selected layer
        for position -1, else on top. */
    virtual LayerItem* addLayerRow (std::unique_ptr<Layer> layer, int position);
    virtual void selectAllRows();
    virtual void deselectAllRows() { selectLayer (nullptr, false, false); }
    virtual void selectLayer (Layer* layer, bool extend, bool noScroll);
    virtual void selectRow (LayerItem* row, bool extend, bool noScroll);
    virtual void removeRowAt (int index);
    virtual void removeRow (LayerItem* row);
    virtual void removeRowForLayer (Layer* layer);
    virtual void layoutRows();
    virtual LayerItem* findRowForLayer (Layer* layer) const;
    void popoverItemChosen (SxPopoverComboBox* box, int index) override;
    void buttonClicked (juce::Button* button) override { controlChanged (button); }
    void controlChanged (juce::Component* sender) override;

    /** Enables the add button while the rows are below the layer limit. */
    virtual void updateAddLayerButton();
    void timerCallback (int timerId) override;

    /** False while rows fade or move or a moved row's render waits on its timer; a press that
        may become a drag is the user's, not the panel's. */
    bool isSettled() const;

    virtual int findDropIndex (LayerItem* row) const;
    virtual void addListener (LayerControllerListener* listener);
    virtual void removeListener (LayerControllerListener* listener);
    virtual void scrollToSelectedRow();
    virtual void rebuildRows();
    virtual void buildInterface();

    /** The chosen item of the duplicate menu, as the menu reports it. */
    enum DuplicateMenuItem { duplicateLayerItem = 0, resetLayersItem, saveLayerPresetItem, saveLayersAsDefaultsItem };

    /** The names of the sub-layer style buttons in the call-out: this text and the style's index. */
    static constexpr const char* subLayerStyleButtonName = "gSubLayerEffectRegistry";

    static constexpr int fadeInTimerId = 150;
    static constexpr int armDragTimerId = 100;
    static constexpr int renderMovedTimerId = 1000;

    /** The stack and the owner the panel works for; set before the rows are built. */
    void setLayerManager (LayerManager* stack) noexcept { layerManager = stack; }
    LayerManager* getLayerManager() const noexcept { return layerManager; }
    void setDelegate (LayerControllerDelegate* newDelegate) noexcept { delegate = newDelegate; }

    /** The rows, bottom-up in the stack's order; the list content owns them. */
    const std::vector<LayerItem*>& getRows() const noexcept { return rows; }
    juce::ImageButton* getAddLayerButton() const noexcept { return addLayerButton; }
    juce::ImageButton* getAddSubLayerButton() const noexcept { return addSubLayerButton; }
    juce::ImageButton* getDuplicateLayerButton() const noexcept { return duplicateLayerButton; }
    juce::ImageButton* getRemoveLayerButton() const noexcept { return removeLayerButton; }
    SxScroller* getScroller() const noexcept { return scroller; }

    /** The open popover of the add or duplicate button, or null; closing deletes it. */
    SxPopoverComboBox* getPopover() const noexcept { return popover.get(); }
    void closePopover() { popover.reset(); }
    SxCallOutBox* getSubLayerCallOut() const noexcept { return subLayerCallOut.get(); }

    // The state of a row drag, for the tests that follow one.
    juce::Component* getDragShadow() const noexcept { return dragShadow; }
    bool isDragging() const noexcept { return dragging; }
    bool isDragArmed() const noexcept { return dragArmed; }
    LayerItem* getPressedRow() const noexcept { return pressedRow; }
    int getLowestMovedIndex() const noexcept { return lowestMovedIndex; }

private:
    EaseComponentAnimator animator;
    juce::Component* dragShadow = nullptr;
    LayerControllerDelegate* delegate = nullptr;
    int maxLayers;
    LayerManager* layerManager = nullptr;
    std::vector<LayerItem*> rows;
    std::vector<LayerControllerListener*> listeners;

    /** The open call-out of sub-layer styles, pointing at the add-sub-layer button. */
    std::unique_ptr<SxCallOutBox> subLayerCallOut;
    juce::ImageButton* addSubLayerButton = nullptr;
    juce::ImageButton* addLayerButton = nullptr;
    bool dragging = false;
    bool dragArmed = false;
    juce::Point<int> lastDragPoint;
    LayerItem* pressedRow = nullptr;
    int lowestMovedIndex = -1;
    juce::ImageButton* duplicateLayerButton = nullptr;
    juce::ImageButton* removeLayerButton = nullptr;
    SxScroller* scroller = nullptr;
    SxComponent* listContent = nullptr;

    /** The open popover of the add or duplicate button; deleted when the next one opens. */
    std::unique_ptr<SxPopoverComboBox> popover;

    void showSubLayerStyles();
    void closeSubLayerStyles();
    void addSubLayerOfStyle (int styleIndex);
    void removeSubRow (SubLayerItem& subRow);
    bool hasPhoto() const;
    bool isAtLayerLimit() const;
    void enableAddLayerButton();
    void placeNewRow (LayerItem* row);
    LayerItem* makeRow (Layer* layer);
    void deleteRow (LayerItem* row);
    void endDragAndEditing (LayerItem* row);
    void tellListeners (Layer* layer);
    void duplicateSelectedLayers();
    void removeSelectedLayers();
    void showDuplicateMenu();
    void animateRowTo (LayerItem* row, int y, float alpha, bool keepAlpha);
    void moveDraggedRows (int target, const std::vector<LayerItem*>& dragged, LayerItem* pressed);
    void reorderDraggedRows (const std::vector<LayerItem*>& dragged, LayerItem* pressed);
    void rebuildStackFromRows();
    LayerItem* rowForEventComponent (juce::Component* component) const;
    void deleteDragShadow();

    /** The buttons of the sub-layer call-out, which does not own them. */
    std::unique_ptr<SxComponent> subLayerStyles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerController)
};
