// Effect selection and the control panel: switching the stack's effect layer, building its
// controls, its pages and its tool row, tools, the before/after view and exclusive mode.

#include "app/GenericAppComponent.h"

#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "uikit/SxComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxTabSegmentController.h"
#include "uikit/SxTool.h"

// Switches editing to one effect of the current category. The old controls are taken down while
// the old layer is still in place, then the new layer enters the stack, and only then are its
// pages, tabs and tool row built. In layers mode a new layer is appended; otherwise the effect's
// pooled working layer replaces the one shown.
void GenericAppComponent::selectEffect (int effectIndex, bool renderNow)
{
    // Effects work on the photo, so nothing happens until the base layer at index 0 is a
    // StaticImageLayer.
    if (layerManager->getNumLayers() == 0 || dynamic_cast<StaticImageLayer*> (layerManager->getLayer (0)) == nullptr)
        return;
    if (categories.empty() || currentCategoryIndex < 0 || currentCategoryIndex >= (int) categories.size())
        return;

    const auto& effects = categories[(size_t) currentCategoryIndex].effects;
    if (effectIndex < 0 || effectIndex >= (int) effects.size())
        return;

    auto* prototype = effects[(size_t) effectIndex];
    auto* shown = layerManager->getFirstEffectLayer();
    // Picking the effect already shown changes nothing. In layers mode the same pick goes on and
    // adds another layer of that effect.
    if (! isLayersMode() && shown != nullptr && shown == effectLayers.getLayerFor (*prototype))
        return;

    // Looked up before the stack changes; afterwards both calls could return the new layer.
    auto* leaving = isLayersMode() ? layerManager->getSelectedLayer() : shown;
    if (controlPageHolder != nullptr)
        controlPageHolder->clearPages();
    if (leaving != nullptr)
        leaving->closeControls();

    // Working layers drop their caches at each switch. The chosen layer is marked dirty below, so
    // it renders afresh.
    effectLayers.forEachLayer ([] (Layer& effect) { effect.releaseCaches(); });

    // Must come before the new layer is put in: selectTool asks the current layer whether it
    // accepts the change, and that should still be the layer being left.
    selectTool (nullptr);

    Layer* layer = nullptr;
    if (isLayersMode())
    {
        layer = layerManager->appendLayer (createLayer (prototype));
    }
    else
    {
        layer = showWorkingLayerOf (*prototype);
    }
    if (layer == nullptr)
        return;

    layerManager->setSelected (layer, true);
    layer->setDirty (true);
    layerManager->layerChanged (layer, renderNow);

    layer->controlsShown();

    // The page holder is made at the first selection and reused by later ones.
    if (controlPageHolder == nullptr)
    {
        controlPageHolder = new SxMainTabController();
        if (effectControlPanel != nullptr)
        {
            effectControlPanel->addAndMakeVisible (controlPageHolder);
            // The bounds strings in placeToolRow refer to the panel by this ID, as in
            // effectControlComponent.left.
            effectControlPanel->setComponentID ("effectControlComponent");
        }
        else
        {
            // Without the interface the holder still needs an owner: the main component.
            addChildComponent (controlPageHolder);
        }
        sx::setBounds (*controlPageHolder, "0, 30, left + parent.width, top + parent.height");
        // Holder and tab strip are linked in both directions; the strip may be absent.
        controlPageHolder->setTabSegments (pageTabStrip);
        if (pageTabStrip != nullptr)
            pageTabStrip->setMainTabController (controlPageHolder);
    }

    controlPageHolder->setCurrentLayer (layer);
    controlPageHolder->clearPages();

    if (effectNameLabel != nullptr)
        effectNameLabel->setText ((isLayersMode() ? "ADJUST : " : "") + layer->getTypeName(), juce::dontSendNotification);

    // The order matters: buildControls creates the pages, addPage collects them, buildTabs works
    // from the collected pages, and only then can the layer's last shown page be selected.
    layer->buildControls();
    for (auto* page : layer->getControlPages())
        controlPageHolder->addPage (page);
    controlPageHolder->buildTabs();
    controlPageHolder->selectIndex (layer->getShownPageIndex(), false);

    placeToolRow (layer, true);
    if (isLayersMode())
        refreshLayersPanel();
    layer->controlsBuilt();
    presetStripEffectSelected (layer->getTypeName());
}

// Moves the prototype's working layer from the pool into the stack and returns it. With no such
// layer the result is null and the stack is untouched.
Layer* GenericAppComponent::showWorkingLayerOf (const Layer& prototype)
{
    auto working = effectLayers.take (prototype);
    if (working == nullptr)
        return nullptr;

    working->setOwner (layerManager.get());
    working->setLayerCallback (this);
    // The plain pointer is taken before the move below hands ownership to the layer manager.
    auto* layer = working.get();
    // The layer shown so far goes back to the pool and keeps its settings there.
    effectLayers.giveBack (layerManager->replaceFirstEffectLayer (std::move (working), false));
    return layer;
}

// Shows the layer's tool row, or none for a null layer. With moveSubToolBar false only the row's
// content changes, and the bar keeps its place and visibility.
void GenericAppComponent::placeToolRow (Layer* layer, bool moveSubToolBar)
{
    // The centred tool bar shows the tools in its strip instead of the effect's tool row.
    if (getToolStrip() != nullptr)
    {
        rebuildToolStrip (moveSubToolBar);
        return;
    }

    if (subToolHolder == nullptr)
        return;

    // The previous row was released into the holder, which therefore has to delete it here.
    subToolHolder->deleteAllChildren();
    auto row = layer != nullptr ? layer->buildToolControls() : nullptr;

    if (row != nullptr)
    {
        const int width = row->getWidth();
        auto* added = row.release();
        subToolHolder->addAndMakeVisible (added);
        // Centres the row at its own width: in a parent 800 wide, a row of 200 runs from 300 to
        // 500.
        sx::setBounds (*added, sx::format ("((parent.width / 2) - %d), 0, left + %d, top+parent.height", width / 2, width));
    }

    if (! moveSubToolBar || subToolBar == nullptr)
        return;

    if (subToolHolder->getNumChildComponents() > 0)
    {
        // Without a top bar 33 stands in for its height, which puts the 30 pixel sub tool bar at
        // 33 to 63.
        const int barHeight = topBar != nullptr ? topBar->getHeight() : 33;
        sx::setBounds (*subToolBar, "0, " + juce::String (barHeight) + ", effectControlComponent.left, top+30");
        subToolBar->setVisible (true);
        subToolHolder->setVisible (true);
    }
    else
    {
        // With no tools the bar moves up by its own height, level with the lower edge of the top
        // bar, and is hidden.
        sx::setBounds (*subToolBar, "0, topBar.bottom - 30, effectControlComponent.left, top+30");
        subToolBar->setVisible (false);
        subToolHolder->setVisible (false);
    }
}

// Rebuilds the control panel for a layer that is already in the stack; unlike selectEffect it
// neither adds nor replaces layers and starts no render itself. Null leaves the panel without
// pages.
void GenericAppComponent::layerSelected (Layer* layer)
{
    for (int i = 1; i < layerManager->getNumLayers(); ++i)
        if (auto* above = layerManager->getLayer (i))
        {
            if (above != layer)
                above->closeControls();
            // Sub-layers have controls of their own. The selected layer may be one of them, so
            // each is compared too.
            for (const auto& subLayer : above->getSubLayers())
                if (subLayer.get() != layer)
                    subLayer->closeControls();
        }

    if (controlPageHolder != nullptr)
        controlPageHolder->clearPages();
    // The selected layer closes as well, so that buildControls below starts from closed controls.
    if (layer != nullptr)
        layer->closeControls();

    if (layer == nullptr)
    {
        rebuildToolStrip (false);
        return;
    }

    layer->controlsShown();
    if (effectNameLabel != nullptr)
        effectNameLabel->setText ((isLayersMode() ? "ADJUST : " : "") + layer->getTypeName(), juce::dontSendNotification);

    layer->buildControls();
    if (controlPageHolder != nullptr)
    {
        for (auto* page : layer->getControlPages())
            controlPageHolder->addPage (page);
        controlPageHolder->buildTabs();
        controlPageHolder->selectIndex (layer->getShownPageIndex(), false);
        controlPageHolder->setCurrentLayer (layer);
    }

    placeToolRow (layer, false);

    if (! isLayersMode() && effectNameLabel != nullptr)
        effectNameLabel->setText (layer->getTypeName(), juce::dontSendNotification);
    layer->controlsBuilt();
}

// Makes a new layer from a prototype and connects it to its owner, callback and working image. It
// is not in the stack yet: the caller owns it. Null comes back for a null prototype or when no
// instance could be made.
std::unique_ptr<Layer> GenericAppComponent::createLayer (Layer* prototype)
{
    if (prototype == nullptr)
        return nullptr;

    auto layer = prototype->createInstance();
    if (layer == nullptr)
        return nullptr;

    layer->randomize();
    layer->setOwner (layerManager.get());
    layer->setLayerCallback (this);
    layer->imageChanged (getWorkingImage(), false);
    // Marked dirty because nothing has been rendered for it yet.
    layer->setDirty (true);
    return layer;
}

std::unique_ptr<Layer> GenericAppComponent::createLayerFromPrototype (Layer* prototype)
{
    return createLayer (prototype);
}

// Places a layer as selectEffect does but leaves control pages and tools alone. Only the
// single-effect branch selects the layer here; in layers mode that is left to the caller.
Layer* GenericAppComponent::addLayer (Layer* prototype, bool renderNow)
{
    if (prototype == nullptr)
        return nullptr;

    Layer* added = nullptr;
    if (isLayersMode())
    {
        added = layerManager->appendLayer (createLayer (prototype));
    }
    else if ((added = showWorkingLayerOf (*prototype)) != nullptr)
    {
        layerManager->setSelected (added, true);
    }
    if (added == nullptr)
        return nullptr;

    added->setDirty (true);
    layerManager->layerChanged (added, renderNow);
    return added;
}

void GenericAppComponent::selectTool (SxTool* tool)
{
    if (tool == currentTool)
        return;

    // The layer being edited can refuse a change, and it is asked for null too, so even putting a
    // tool away can be turned down.
    auto* owner = isLayersMode() ? layerManager->getSelectedLayer() : layerManager->getFirstEffectLayer();
    if (owner != nullptr && ! owner->acceptsTool (tool))
        return;

    auto* document = getDocument();
    if (currentTool != nullptr)
        currentTool->setSelected (false);
    currentTool = tool;

    if (tool != nullptr)
    {
        // The tool knows its document before the document starts to use it.
        tool->setDocument (document);
        if (document != nullptr)
            document->setCurrentTool (tool);
        tool->setSelected (true);
    }
    else if (document != nullptr)
    {
        // Without a tool the cursor a tool may have set goes back to the normal one.
        document->setCurrentTool (nullptr);
        document->setMouseCursor (juce::MouseCursor::NormalCursor);
    }

    if (document != nullptr)
        document->repaint();
}

void GenericAppComponent::showOriginal (bool show)
{
    auto* document = getDocument();
    if (show)
    {
        // Only the displayed image is swapped; the layers and their settings stay as they are.
        if (document != nullptr)
            document->setDisplayImage (getWorkingImage());
        showingOriginal = true;
        return;
    }

    // The way back composes the stack again instead of keeping the earlier picture. If no picture
    // results, the display is left as it is.
    auto* composed = layerManager->renderStack (nullptr, false);
    if (document != nullptr && composed != nullptr)
        document->setDisplayImage (composed);
    showingOriginal = false;
}

void GenericAppComponent::beginExclusiveMode (juce::Component* owner)
{
    disableControls();
    beepEnabled = false;
    exclusiveMode = true;
    exclusiveOwner = owner;
}

void GenericAppComponent::endExclusiveMode()
{
    beepEnabled = false;
    // Cleared before enableControls runs, so whatever it calls finds exclusive mode already ended.
    exclusiveMode = false;
    exclusiveOwner = nullptr;
    enableControls();
}
