/*
 * Lays out tool buttons it does not own and shows the selected tool's options panel beside them.
 * build chooses a current tool, places the buttons and asks the application context to select that
 * tool; later selections come in through toolSelectionChanged. Borrowed tools and panels must be
 * taken out before the strip's own children are deleted, so both build and the destructor begin
 * with releaseBorrowedComponents.
 */
#include "uikit/SxToolTabController.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageComponent.h"

#include <algorithm>

namespace
{
bool holds (const std::vector<SxTool*>& tools, SxTool* tool)
{
    return std::find (tools.begin(), tools.end(), tool) != tools.end();
}
} // namespace

SxToolTabController::SxToolTabController (SxTabLayerSelection* manager)
    : SxComponent (juce::String()), layerManager (manager)
{
}

SxToolTabController::~SxToolTabController()
{
    releaseBorrowedComponents();
}

void SxToolTabController::releaseBorrowedComponents()
{
    if (toolInsideUIComponent != nullptr)
        toolInsideUIComponent->removeAllChildren();

    for (auto& shown : shownTools)
    {
        // A tool deleted since the last build reads as null here and is skipped.
        if (auto* tool = shown.getComponent())
        {
            removeChildComponent (tool);

            // Another owner may have set its own callback by now, and that one must stay.
            if (tool->getToolCallback() == this)
                tool->setToolCallback (nullptr);
        }
    }

    shownTools.clear();
}

void SxToolTabController::build (bool showLayerTools, bool showOptions)
{
    releaseBorrowedComponents();
    // This detaches children without deleting them. The divider and the options holder are then
    // deleted by hand, while the blocking overlay survives for keepBlocked to put back.
    removeAllChildren();
    delete divider.getComponent();
    delete toolInsideUIComponent.getComponent();

    auto* context = SxAppContext::getInstance();
    const auto generalTools = context != nullptr ? context->getGeneralTools() : std::vector<SxTool*>();
    auto* layer = layerManager != nullptr ? layerManager->getToolStripLayer() : nullptr;
    const auto layerTools = layer != nullptr ? layer->getToolList() : std::vector<SxTool*>();

    // The overlay of a disabled strip stays on top through a rebuild.
    auto keepBlocked = [this]
    {
        if (blockingComponent != nullptr)
            addAndMakeVisible (blockingComponent.getComponent());
    };

    if (generalTools.empty() && layerTools.empty())
    {
        keepBlocked();
        return;
    }

    // The current tool is settled in steps: one found in neither list is dropped, the layer's own
    // current tool replaces one that is not selected, and the pan tool, then the first layer tool,
    // fill a gap.
    if (currentTool != nullptr && ! holds (generalTools, currentTool.getComponent()) && ! holds (layerTools, currentTool.getComponent()))
        currentTool = nullptr;

    if (layer != nullptr && layer->getCurrentTool() != nullptr
        && ! (currentTool != nullptr && currentTool->isSelected()))
        currentTool = layer->getCurrentTool();

    if (currentTool == nullptr && context != nullptr)
        currentTool = context->getPanTool();

    if (currentTool == nullptr && ! layerTools.empty())
        currentTool = layerTools.front();

    // Buttons are 24 wide and 39 apart. Three tools sit at 0, 39 and 78 and leave x at 117, which
    // puts the divider at 120 and the options holder at 140.
    int x = 0;

    auto show = [this, &x] (const std::vector<SxTool*>& tools)
    {
        for (auto* tool : tools)
        {
            addAndMakeVisible (tool);
            tool->setToolCallback (this);
            sx::setBounds (*tool, sx::format ("%d, 3, left + 24, top + 24", x));
            shownTools.emplace_back (tool);
            x += 39;
        }
    };

    show (generalTools);

    // Hidden layer tools get no button or callback here, though they still counted in the choice
    // of current tool above.
    if (showLayerTools)
        show (layerTools);

    auto* dividerImage = new SxImageComponent (juce::String());
    dividerImage->setImage (SX_KIT_ART (toolDivider), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (dividerImage);
    sx::setBounds (*dividerImage, sx::format ("%d, 3, left + 2, top + 23", x + 3));
    divider = dividerImage;

    toolInsideUIComponent = new SxComponent ("toolInsideUIComponent");
    addChildComponent (toolInsideUIComponent.getComponent());
    toolInsideUIComponent->setVisible (showOptions);
    sx::setBounds (*toolInsideUIComponent, sx::format ("%d, 0, left + parent.width, top + 24 + 3", x + 23));

    if (currentTool != nullptr)
    {
        if (context != nullptr)
            context->selectTool (currentTool.getComponent());

        // Added here as well, so the panel appears even without a context; JUCE ignores adding a
        // child that is already there.
        toolInsideUIComponent->addAndMakeVisible (currentTool->getToolUIComponent());
    }

    keepBlocked();
}

void SxToolTabController::toolSelectionChanged (SxTool* tool, bool selected)
{
    if (toolInsideUIComponent == nullptr)
        return;

    // The holder is emptied whichever tool reports, so when tools change, the old one must report
    // its deselection before the new one reports its selection.
    toolInsideUIComponent->removeAllChildren();

    if (! selected || tool == nullptr)
        return;

    // Only general tools are remembered here; for a layer's tool, build asks the layer again.
    if (auto* context = SxAppContext::getInstance(); context != nullptr && holds (context->getGeneralTools(), tool))
        currentTool = tool;

    toolInsideUIComponent->addAndMakeVisible (tool->getToolUIComponent());
}

void SxToolTabController::setEnabled (bool shouldBeEnabled)
{
    // Removing the old overlay first keeps repeated disabling from stacking several.
    delete blockingComponent.getComponent();

    if (! shouldBeEnabled)
    {
        blockingComponent = new SxComponent ("blockingComponent");
        addAndMakeVisible (blockingComponent);
        sx::setBounds (*blockingComponent, "0, 0, left + parent.width, top + parent.height");
    }

    SxComponent::setEnabled (shouldBeEnabled);
}
