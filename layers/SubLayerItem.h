#pragma once

#include "layers/LayerItem.h"

/** The name of a sub-layer in its line: dark text on the line's light background. A click on
    an unselected sub-layer's name selects it; the name is not edited here. */
class SubLayerCenterItem : public LayerCenterItem
{
public:
    using LayerCenterItem::LayerCenterItem;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void buildItem() override;
    void buttonClicked (juce::Button*) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayerCenterItem)
};

/** One sub-layer's line under its layer's row: background, visibility check box and name.
    The check box shows the sub-layer dimmed while the layer holding it is hidden. */
class SubLayerItem : public LayerItem
{
public:
    SubLayerItem (Layer& shownSubLayer, LayerItem& holderRow);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void updateComponent() override;
    void controlChanged (juce::Component* sender) override;

    /** A line is one sub-row high and holds nothing below it. */
    int getRowHeight() const override { return subRowHeight; }
    int getTotalHeight() const override { return subRowHeight; }
    void buildRow() override;

    static const juce::Image& getSubRowBackgroundImage (bool selected);

    LayerItem* getParentRow() const noexcept { return parentRow; }

private:
    Layer* const subLayer;
    LayerItem* const parentRow;

    void select();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayerItem)
};
