#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"
#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Layer;
class LayerController;
class LayerItem;
class SxImageButton;
class SxImageComponent;
class SxLabel;
class SxSliderBase;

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

    SxLabel* label = nullptr;
    LayerCenterItemCallback* callback = nullptr;
    juce::String name;
    LayerItem* row = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerCenterItem)
};

/** One row of the layers panel: the selection background, the visibility check box, the
    layer's name and, where the layer asks for them, an opacity slider and a pinned badge. The
    row keeps no copy of the layer's state; every refresh reads the layer. */
class LayerItem : public SxComponent,
                  public juce::Button::Listener,
                  public SxControlChangedCallback,
                  public juce::MultiTimer,
                  public LayerCenterItemCallback,
                  public juce::Slider::Listener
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

    static constexpr int rowHeight = 41;
    static constexpr int subRowHeight = 26;
    virtual int getRowHeight() const { return rowHeight; }

    /** The row with a line for each sub-layer while they are expanded. */
    virtual int getTotalHeight() const;
    void timerCallback (int timerId) override { stopTimer (timerId); }

    /** Makes the children; the panel has set the row's panel, name and bounds. */
    virtual void buildRow();
    static const juce::Image& getBackgroundImage (bool selected);
    void buttonClicked (juce::Button* button) override { controlChanged (button); }
    void sliderValueChanged (juce::Slider* slider) override { controlChanged (slider); }
    virtual void hideVisibilityCheckbox();
    void layerNameChanged (const juce::String& text) override;

    /** Ends a rename in progress, keeping nothing typed since it began. */
    void cancelRename();

    Layer* layer;
    LayerController* panel = nullptr;
    EaseComponentAnimator animator;
    bool pressed = false;
    const bool pinned;
    LayerCenterItem* nameItem = nullptr;
    SxSliderBase* opacitySlider = nullptr;
    SxImageComponent* background = nullptr;
    SxImageButton* visibleCheckbox = nullptr;
    SxComponent* subRowContainer = nullptr;

private:
    void setCheckboxImages();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerItem)
};
