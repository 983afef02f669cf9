#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"
#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Layer;
class LayerController;
class LayerItem;
class SxImageButton;
class SxImageComponent;
class SxLabel;
class SxSliderBase;
class SubLayerItem;

/** Told the new name a layer's name item was given. */
class LayerCenterItemCallback
{
public:
    virtual ~LayerCenterItemCallback() = default;
    virtual void layerNameChanged (const juce::String& text) = 0;
};

/** The centre of a row: the layer's name over its background. A click on an unselected layer's
    name selects the row; while the layer is selected a click edits the name in place. */
class LayerCenterItem : public SxComponent,
                        public juce::Button::Listener,
                        public juce::Label::Listener
{
public:
    LayerCenterItem (const juce::String& displayName, LayerCenterItemCallback* nameCallback);
    ~LayerCenterItem() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void updateComponent() override {}

    void buttonClicked (juce::Button*) override {}
    virtual void buildItem();
    void labelTextChanged (juce::Label* changed) override;

    /** The editable name label; null until the item is built. */
    SxLabel* getLabel() const noexcept { return label; }

    /** The row the item shows the name of. */
    LayerItem* getRow() const noexcept { return row; }
    void setRow (LayerItem* owner) noexcept { row = owner; }

protected:
    SxLabel* label = nullptr;
    LayerCenterItemCallback* callback = nullptr;
    juce::String name;
    LayerItem* row = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerCenterItem)
};

/** One row of the layers panel: the selection background, the visibility check box, the
    layer's name, where the layer asks for them an opacity slider and a pinned badge, and below
    them one line per sub-layer. The row keeps no copy of the layer's state; every refresh reads
    the layer. */
class LayerItem : public SxComponent,
                  public juce::Button::Listener,
                  public SxControlChangedCallback,
                  public juce::MultiTimer,
                  public LayerCenterItemCallback,
                  public juce::Slider::Listener,
                  public juce::ComboBox::Listener
{
public:
    explicit LayerItem (Layer& shownLayer);
    ~LayerItem() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;

    /** Check box images, background and name editing follow the layer. */
    void updateComponent() override;
    void controlChanged (juce::Component* sender) override;

    /** False while the row fades in or moves. */
    bool isSettled() const noexcept { return ! isTimerRunning (fadeInTimerId) && animator.getNumTasks() == 0; }

    static constexpr int rowHeight = 41;
    static constexpr int subRowHeight = 26;
    virtual int getRowHeight() const { return rowHeight; }

    /** The row with a line for each sub-layer while they are expanded. */
    virtual int getTotalHeight() const;
    virtual bool hasSelectedSubLayer() const;
    void timerCallback (int timerId) override;

    /** Makes the children; the panel has set the row's panel, name and bounds. */
    virtual void buildRow();
    static const juce::Image& getBackgroundImage (bool selected);
    void buttonClicked (juce::Button* button) override { controlChanged (button); }
    void sliderValueChanged (juce::Slider* slider) override { controlChanged (slider); }
    void comboBoxChanged (juce::ComboBox* box) override { controlChanged (box); }
    virtual int getSubLayerCount() const;

    /** Gives the layer the sub-layer (appended for index -1, else at index + 1) and shows it in a
        line of its own; the row and the rows above make room for it. */
    virtual SubLayerItem* addSubLayer (std::unique_ptr<Layer> subLayer, int index);

    /** Moves the sub-row, and its sub-layer in the layer, to the index. */
    virtual void moveSubRow (int index, SubLayerItem* subRow);
    virtual void layoutSubRows();

    /** The index of the sub-row slot nearest to the sub-row's centre; its own when none is. */
    virtual int findSubDropIndex (SubLayerItem* subRow) const;
    virtual void hideVisibilityCheckbox();
    void layerNameChanged (const juce::String& text) override;

    /** Ends a rename in progress, keeping nothing typed since it began. */
    void cancelRename();

    Layer* getLayer() const noexcept { return layer; }
    LayerController* getPanel() const noexcept { return panel; }
    void setPanel (LayerController* owner) noexcept { panel = owner; }
    bool isPressed() const noexcept { return pressed; }
    void setPressed (bool isDown) noexcept { pressed = isDown; }
    bool isPinned() const noexcept { return pinned; }
    LayerCenterItem* getNameItem() const noexcept { return nameItem; }
    SxSliderBase* getOpacitySlider() const noexcept { return opacitySlider; }
    SxImageButton* getVisibleCheckbox() const noexcept { return visibleCheckbox; }

    /** In the order of the layer's sub-layers; the last is drawn at the top. */
    const std::vector<SubLayerItem*>& getSubRows() const noexcept { return subRows; }
    SxComponent* getSubRowContainer() const noexcept { return subRowContainer; }

    /** Takes the sub-row out of this row's list (it stays alive) and answers its index; -1 when
        it is not this row's. */
    int forgetSubRow (const SubLayerItem& subRow);

    static constexpr int fadeInTimerId = 150;

protected:
    Layer* layer;
    LayerController* panel = nullptr;
    EaseComponentAnimator animator;
    bool pressed = false;
    const bool pinned;
    LayerCenterItem* nameItem = nullptr;
    SxSliderBase* opacitySlider = nullptr;
    SxImageComponent* background = nullptr;
    SxImageButton* visibleCheckbox = nullptr;
    /** In the order of the layer's sub-layers; the last is drawn at the top. */
    std::vector<SubLayerItem*> subRows;
    SxComponent* subRowContainer = nullptr;

    /** Builds the name item and adds it, 100 x 20, centred at (130, centreY). */
    void addNameItem (LayerCenterItem* item, int centreY);

    /** Adds the visibility check box with those bounds; this row listens to it. */
    void addVisibleCheckbox (const juce::String& bounds);

    /** Images of the check box for normal, over and down. */
    void setCheckboxImages (const juce::Image& normal, const juce::Image& down);

private:
    void setCheckboxImages();
    SubLayerItem* makeSubRow (Layer& subLayer, int number);
    void sizeSubRowContainer();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerItem)
};
