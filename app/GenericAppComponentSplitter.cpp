// Layers mode's splitter: the layers panel above, the effect's controls below, and the bar
// between them that the user drags to share the effect panel's height.

#include "app/GenericAppComponent.h"

#include "app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "uikit/SxComponent.h"
#include "uikit/SxMainTabController.h"

namespace
{
constexpr int splitterItem = 1;
constexpr double barHeight = 8.0;
// Negative sizes are shares of the whole in juce::StretchableLayoutManager, positive ones are
// pixels. In a panel 400 high, each of the two areas may therefore take between 100 and 320, while
// the bar keeps its 8 pixels.
constexpr double smallestShare = -0.25;
constexpr double largestShare = -0.8;

/** Lays the splitter out again when the effect panel changes size (a move alone does not). */
struct EffectPanelWatcher : juce::ComponentListener
{
    EffectPanelWatcher (GenericAppComponent& ownerToTell, juce::Component& panelToWatch)
        : owner (ownerToTell), panel (&panelToWatch)
    {
        panel->addComponentListener (this);
    }

    ~EffectPanelWatcher() override
    {
        // The safe pointer turns null when the panel is deleted first, so the watcher may outlive
        // what it watches.
        if (panel != nullptr)
            panel->removeComponentListener (this);
    }

    void componentMovedOrResized (juce::Component& component, bool, bool wasResized) override
    {
        if (wasResized && component.getComponentID() == "effectControlComponent")
            owner.layOutLayerSplitter (false);
    }

    GenericAppComponent& owner;
    juce::Component::SafePointer<juce::Component> panel;
};
} // namespace

// Looks only at the panel's direct children. Null means that there is no panel or that
// installLayerSplitter() has not yet made the area, and callers must allow for both.
juce::Component* GenericAppComponent::getLowerControlArea() const
{
    if (effectControlPanel == nullptr)
        return nullptr;
    for (auto* child : effectControlPanel->getChildren())
        if (child->getComponentID() == "effectControlComponent")
            return child;
    return nullptr;
}

void GenericAppComponent::installLayerSplitter()
{
    if (effectControlPanel == nullptr || layersPanel == nullptr || layerSplitter != nullptr)
        return;

    if (getLowerControlArea() == nullptr)
    {
        // The effect's title bar and pages move into one area below the splitter.
        auto* lower = new SxComponent();
        lower->setComponentID ("effectControlComponent");
        // The children are collected first because adding one to the new area takes it out of the
        // panel's own child list, which would upset a loop still walking that list.
        juce::Array<juce::Component*> moving;
        for (auto* child : effectControlPanel->getChildren())
            if (child != layersPanel.getComponent())
                moving.add (child);
        effectControlPanel->addAndMakeVisible (lower);
        // The area starts 4 below the middle because the bar, 8 high, is centred there. In a panel
        // 400 high the bar covers 196 to 204 and this area 204 to 400.
        sx::setBounds (*lower, "0, parent.height/2 + 4, left + parent.width, parent.height");
        for (auto* child : moving)
        {
            lower->addAndMakeVisible (child);
            // The page holder fills everything under the first 30 pixels; any other child that was
            // moved becomes a strip 30 high at the top.
            if (child == static_cast<juce::Component*> (controlPageHolder))
                sx::setBounds (*child, "0, 30, left + parent.width, parent.height");
            else
                sx::setBounds (*child, "0, 0, parent.width, top + 30");
        }
    }

    auto* bar = new GenericAppComponentStretchableLayoutResizerBar (&splitterLayout, splitterItem, this);
    effectControlPanel->addAndMakeVisible (bar);
    sx::setBounds (*bar, "0, parent.height / 2 -4, parent.width, top + 8");
    layerSplitter = bar;

    // The stored shares pass through single precision, as they always have.
    double layersShare = smallestShare, controlsShare = -0.75;
    if (auto* settings = getUserSettings())
    {
        layersShare = (float) settings->getDoubleValue ("layerSplitterBarSize", layersShare);
        controlsShare = (float) settings->getDoubleValue ("controlSplitterBarSize", controlsShare);
    }
    splitterLayout.clearAllItems();
    splitterLayout.setItemLayout (0, smallestShare, largestShare, layersShare);
    splitterLayout.setItemLayout (splitterItem, barHeight, barHeight, barHeight);
    splitterLayout.setItemLayout (2, smallestShare, largestShare, controlsShare);

    // Made after the items have their limits, so a resize reported by the panel meets a complete
    // layout.
    effectPanelWatcher = std::make_unique<EffectPanelWatcher> (*this, *effectControlPanel);
    layOutLayerSplitter (false);
}

void GenericAppComponent::layOutLayerSplitter (bool storeSizes)
{
    auto* lower = getLowerControlArea();
    if (! isLayersMode() || effectControlPanel == nullptr || lower == nullptr || layersPanel == nullptr
        || layerSplitter == nullptr)
        return;

    // The order must match the item numbers given to setItemLayout(): 0 for the layers, 1 for the
    // bar, 2 for the controls.
    juce::Component* items[] = { layersPanel.getComponent(), layerSplitter.getComponent(), lower };
    // The positions given as expressions at installation are dropped, leaving the layout manager
    // alone to place the three.
    for (auto* item : items)
        sx::removePositioner (*item);
    // The items are stacked from top to bottom. The last argument keeps each item's own x and
    // width, so only y and height change here.
    splitterLayout.layOutComponents (items, 3, 0, 0, effectControlPanel->getWidth(), effectControlPanel->getHeight(),
                                     true, false);

    if (storeSizes)
        if (auto* settings = getUserSettings())
        {
            // The relative size is negative, as setItemLayout() expects: 300 of 400 is stored as
            // -0.75 and serves as the preferred share next time.
            settings->setValue ("layerSplitterBarSize", splitterLayout.getItemCurrentRelativeSize (0));
            settings->setValue ("controlSplitterBarSize", splitterLayout.getItemCurrentRelativeSize (2));
        }
}

void GenericAppComponent::resized()
{
    juce::ImageComponent::resized();
    // A drag of the bar also ends up here, through its hasBeenMoved(), which is how the new shares
    // reach the settings.
    layOutLayerSplitter (true);
}
