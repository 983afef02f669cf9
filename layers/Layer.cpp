/*
 * Holds the default behaviour of a layer: state, controls, tools, sub-layers and the cached
 * output. Most of the work is passed to the attachments first and then done for the layer itself
 * or its sub-layers. A change marks the layer dirty or drops its buffers; the next getOutput sees
 * either and renders again, otherwise it returns the cache. Copying goes through saveState and
 * loadState, so what a class does not store is not copied unless copyFrom sets it. Requests to
 * render go out through the owner stack or the layer host.
 */
#include "layers/Layer.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/ClassName.h"
#include "foundation/ProductServices.h"
#include "foundation/SxPropertySet.h"
#include "layers/LayerCallback.h"
#include "layers/LayerHost.h"
#include "layers/LayerItem.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/PropertySetText.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxMainTabComponent.h"
#include "uikit/SxTool.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace
{
const juce::String nameKey ("layerName");
const juce::String opacityKey ("layerOpacity");
const juce::String visibleKey ("visible");
} // namespace

Layer::Layer() = default;

// Virtual calls made here reach this class's versions, since the derived part is already gone; an
// override of closeControls or deleteTools does not run.
Layer::~Layer()
{
    // Controls may be bound to this layer's values: they go before anything else.
    closeControls();
    freeOutputBuffer();
    freeFinalPassBuffer();
    auxiliaryBuffer.reset();
    attachments.clear();
    deleteTools();
}

std::unique_ptr<Layer> Layer::createInstance() const
{
    return std::make_unique<Layer>();
}

void Layer::copyFrom (Layer& other)
{
    LayerStateOptions options;
    options.copying = true;

    SxPropertySet state;
    other.saveState (state, options);

    const int subLayerCount = (int) other.subLayers.size();
    // Each sub-layer gets two numbered keys, so the first is stored as SubLayerClassNameSub0 and
    // SubLayerEffectDictionarySub0, its whole state being nested as XML text.
    state.setIntValue ("SubLayerCount", subLayerCount);
    for (int j = 0; j < subLayerCount; ++j)
    {
        auto& subLayer = *other.subLayers[(size_t) j];
        SxPropertySet subState;
        subLayer.saveState (subState, options);
        state.setStringValue ("SubLayerClassNameSub" + juce::String (j), subLayer.getClassName());
        state.setStringValue ("SubLayerEffectDictionarySub" + juce::String (j), xmlTextOf (subState));
    }

    selected = false;
    setDirty (true);
    includedInLayerPresets = other.includedInLayerPresets;
    layerCallback = other.layerCallback;
    owner = other.owner;

    // Owner and callback are set by now, so an override of loadState that uses them finds those of
    // the other layer.
    loadState (state, options);

    // Only the sub-layers just written can be read back, whatever the stored count says.
    for (int j = 0; j < subLayerCount; ++j)
    {
        // A class that cannot be made, or a state that cannot be read, costs that one sub-layer;
        // the rest are still copied.
        auto subLayer = createLayerFromClassName (state.getValue ("SubLayerClassNameSub" + juce::String (j)));
        if (subLayer == nullptr)
            continue;

        SxPropertySet subState;
        if (! restoreFromXmlText (subState, state.getValue ("SubLayerEffectDictionarySub" + juce::String (j))))
            continue;

        // The parent is linked before the state loads, and the owner after it.
        subLayer->setParent (this);
        subLayer->loadState (subState, options);
        subLayer->setOwner (owner);
        subLayer->setSelected (false);
        subLayer->setDirty (true);
        addSubLayer (std::move (subLayer));
    }
}

void Layer::closeControls()
{
    for (auto& attachment : attachments)
        attachment->closeControls();

    // Tools are deselected here only with a centred tool bar, which this program never shows.
    controlPages.clear();
    valueViews.clear();
}

juce::String Layer::getDisplayName() const
{
    return name.isNotEmpty() ? name : getTypeName();
}

juce::String Layer::getClassName() const
{
    // typeid on the dereferenced object gives the derived class, so effects need no override.
    // copyFrom stores this name and makes the sub-layer from it again.
    return classNameFromTypeName (typeid (*this).name());
}

void Layer::addTool (SxTool* tool)
{
    tools.push_back (tool);
    // Each addition makes the first tool current again: adding B after A leaves A current, even if
    // another had been chosen.
    currentTool = tools.front();
}

void Layer::removeTool (SxTool* tool)
{
    // Drops every entry for the tool, so one registered twice goes completely.
    tools.erase (std::remove (tools.begin(), tools.end(), tool), tools.end());
    currentTool = tools.empty() ? nullptr : tools.front();
}

std::vector<SxTool*> Layer::getToolList() const
{
    std::vector<SxTool*> list;
    for (const auto& tool : tools)
        if (tool != nullptr)
            list.push_back (tool.getComponent());
    return list;
}

void Layer::deleteTools()
{
    // The list is emptied before the first deletion, so code that asks for the layer's tools
    // meanwhile finds none about to go.
    auto registered = std::exchange (tools, {});
    currentTool = nullptr;

    for (auto& tool : registered)
    {
        // A tool registered twice, or deleted by its row, is already gone.
        if (tool == nullptr)
            continue;

        // Must come before the delete, while the pointer still names a living tool.
        if (auto* app = SxAppContext::getInstance())
            app->forgetCurrentTool (tool.getComponent());
        delete tool.getComponent();
    }
}

void Layer::setCurrentTool (SxTool* tool)
{
    if (tool == nullptr || ! tool->isSelected())
        if (layerCallback != nullptr)
            layerCallback->selectTool (tool);

    // Set after the callback, so this tool stays current whatever the selection did to the field.
    currentTool = tool;
}

SxTool* Layer::getTool()
{
    auto* app = SxAppContext::getInstance();
    // Null when there is no application context.
    return app != nullptr ? app->getPanTool() : nullptr;
}

std::unique_ptr<juce::Component> Layer::buildToolControls()
{
    for (auto& attachment : attachments)
        attachment->buildToolControls();

    return nullptr;
}

void Layer::buildControls()
{
    tools.clear();
    currentTool = nullptr;
    createControlPages();
}

void Layer::createControlPages()
{
    // The base asks for 0 extra pages and so gets the single page "0". Pages are appended, so
    // closeControls has to run before a second build or both sets remain.
    const int count = std::max (1, getExtraPageCount());
    for (int i = 0; i < count; ++i)
    {
        auto page = std::make_unique<SxMainTabComponent> (false, hasScrollingControls());
        page->setName (juce::String (i));
        page->setBounds (0, 0, 256, 1000);
        page->setVisible (i == 0);
        controlPages.push_back (std::move (page));
    }
}

void Layer::addControl (std::unique_ptr<LayerAttachment> attachment)
{
    if (attachment != nullptr)
        attachments.push_back (std::move (attachment));
}

std::unique_ptr<LayerAttachment> Layer::removeControl (LayerAttachment* attachment)
{
    auto found = std::find_if (attachments.begin(), attachments.end(),
                               [attachment] (const auto& a) { return a.get() == attachment; });
    if (found == attachments.end())
        return nullptr;

    // Moved out before the erase, which would otherwise destroy the attachment along with its
    // place in the list.
    auto taken = std::move (*found);
    attachments.erase (found);
    return taken;
}

void Layer::controlChanged (juce::Component* control)
{
    for (auto& attachment : attachments)
        attachment->controlChanged (control);
}

void Layer::refreshControls()
{
    for (auto& page : controlPages)
        page->updateComponent();
    for (auto* view : valueViews)
        view->updateComponent();
    for (auto& attachment : attachments)
        attachment->refreshControls();
}

void Layer::addValueView (SxUpdateComponent* view)
{
    // The bare pointer is called by refreshControls, so the view must live until closeControls
    // forgets it.
    if (view != nullptr)
        valueViews.push_back (view);
}

std::vector<SxMainTabComponent*> Layer::getControlPages() const
{
    std::vector<SxMainTabComponent*> pages;
    for (const auto& page : controlPages)
        pages.push_back (page.get());
    return pages;
}

void Layer::recordUndo()
{
    if (layerCallback != nullptr)
        layerCallback->layerChanged();
}

juce::File Layer::getEffectPresetFolder (const juce::String& subfolder) const
{
    return ProductServices::get().getApplicationSupportFolder()
        .getChildFile ("EffectPresets")
        .getChildFile (subfolder.isNotEmpty() ? subfolder : getPresetFolderName());
}

bool Layer::hasEffectPresets() const
{
    const auto folder = getEffectPresetFolder();
    if (! folder.isDirectory())
        return false;

    return folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*") > 1;
}

void Layer::installEmbeddedPreset (const juce::String& fileName, const void* data, size_t numBytes,
                                   const juce::String& subfolder)
{
    const auto folder = getEffectPresetFolder (subfolder);
    // Nothing is written when the folder cannot be made.
    if (folder.createDirectory().wasOk())
        AtomicFileWriter::writeBytes (folder.getChildFile (fileName), data, numBytes);
}

void Layer::saveState (SxPropertySet& set, const LayerStateOptions& options)
{
    for (auto& attachment : attachments)
        attachment->saveState (set, options);

    // Written after the attachments, so the layer's own value stands if one of them used the same
    // key.
    set.setStringValue (nameKey, name);
    set.setFloatValue (opacityKey, opacity);
    set.setBoolValue (visibleKey, visible);
}

void Layer::loadState (const SxPropertySet& set, const LayerStateOptions& options)
{
    auxiliaryBuffer.reset();
    for (auto& attachment : attachments)
        attachment->loadState (set, options);

    name = set.getValue (nameKey);
    // A set without these keys gives a fully opaque, visible layer.
    opacity = set.getFloatValue (opacityKey, 1.0f);
    visible = set.getIntValue (visibleKey, 1) != 0;
    setDirty (true);
}

void Layer::markChanged (const juce::StringArray&)
{
    setDirty (true);
}

void Layer::imageChanged (SxImageRgbaBytes* image, bool flag)
{
    auxiliaryBuffer.reset();
    for (auto& attachment : attachments)
        attachment->imageChanged (image, flag);
    // The dirty flag is not needed here: without an output buffer getOutput renders anyway.
    freeOutputBuffer();
}

void Layer::releaseCaches()
{
    auxiliaryBuffer.reset();
    freeOutputBuffer();
}

void Layer::willRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* target)
{
    // Attachments hear of it before the sub-layers, which pass it on to their own in the same way.
    for (auto& attachment : attachments)
        attachment->willRenderAtSize (current, target);
    for (auto& subLayer : subLayers)
        subLayer->willRenderAtSize (current, target);
}

void Layer::didRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* rendered)
{
    for (auto& attachment : attachments)
        attachment->didRenderAtSize (current, rendered);
    for (auto& subLayer : subLayers)
        subLayer->didRenderAtSize (current, rendered);
}

void Layer::notifyChanged (const PixelRegion* region)
{
    // A layer outside a stack has nobody to tell, so the call does nothing.
    if (owner == nullptr)
        return;

    if (region == nullptr)
    {
        owner->layerChanged (this, true);
        return;
    }

    // The stack is told of the change first with false, then asked for just this region.
    owner->layerChanged (this, false);
    owner->requestRender (region);
}

int Layer::getShownPageIndex() const
{
    // -1 means that no page has been chosen yet.
    return selectedPageIndex == -1 ? getDefaultPageIndex() : selectedPageIndex;
}

void Layer::setDirty (bool shouldBeDirty)
{
    dirty = shouldBeDirty;
    for (auto& subLayer : subLayers)
        subLayer->setDirty (shouldBeDirty);
}

void Layer::render (RenderParameters& parameters)
{
    for (auto& attachment : attachments)
        attachment->render (parameters);
    ensureOutputBuffer (parameters);
}

SxImageRgbaBytes* Layer::getOutput (RenderParameters& parameters)
{
    const auto* input = parameters.inputImage;
    // A clean cache of 800 x 600 does not serve an input of 1600 x 1200. Without an input nothing
    // fits, so each call renders.
    const bool cacheFits = outputBuffer != nullptr && input != nullptr
                           && outputBuffer->getWidth() == input->getWidth()
                           && outputBuffer->getHeight() == input->getHeight();

    if (dirty || ! cacheFits)
    {
        render (parameters);
        dirty = false;
    }

    // Null when the input is missing or empty and the base render ran, since no buffer is made for
    // it.
    return outputBuffer.get();
}

void Layer::ensureBufferForInput (OwnedImage& buffer, const RenderParameters& parameters, bool cleared)
{
    const auto* input = parameters.inputImage;
    const int width = input != nullptr ? input->getWidth() : 0;
    const int height = input != nullptr ? input->getHeight() : 0;

    // A kept buffer still holds the last render's pixels; cleared matters just for a new one.
    if (buffer != nullptr && buffer->getWidth() == width && buffer->getHeight() == height)
        return;

    // Let go before the new one is made, so the two need not be in memory together. An empty input
    // ends here with no buffer.
    buffer.reset();
    if (width > 0 && height > 0)
        buffer = cleared ? makeImage<SxImageRgbaBytes> (width, height)
                         : makeImage<SxImageRgbaBytes> (width, height, SxImageRgbaBytes::UninitialisedPixels {});
}

void Layer::ensureOutputBuffer (const RenderParameters& parameters)
{
    ensureBufferForInput (outputBuffer, parameters);
}

void Layer::ensureAuxiliaryBuffer (const RenderParameters& parameters)
{
    ensureBufferForInput (auxiliaryBuffer, parameters);
}

void Layer::renderRegion (const PixelRegion& region, bool callerFlag)
{
    LayerHost::get().renderRegionNow (region, callerFlag);
}

void Layer::renderAll (bool callerFlag)
{
    // Covers the size of the last output; before the first render there is none and nothing
    // happens.
    if (outputBuffer != nullptr)
        renderRegion (PixelRegion::ofImage (outputBuffer->getWidth(), outputBuffer->getHeight()), callerFlag);
}

void Layer::addSubLayer (std::unique_ptr<Layer> layer)
{
    // The parent link is not set here; copyFrom sets it before adding.
    if (layer != nullptr)
        subLayers.push_back (std::move (layer));
}

void Layer::insertSubLayer (std::unique_ptr<Layer> layer, int index)
{
    if (layer == nullptr)
        return;

    // With three sub-layers, index -1 inserts at the front, 0 after the first, and 5 is limited to
    // 3, the end.
    const auto position = (size_t) juce::jlimit (0, (int) subLayers.size(), index + 1);
    subLayers.insert (subLayers.begin() + (std::ptrdiff_t) position, std::move (layer));
}

std::unique_ptr<Layer> Layer::removeSubLayer (Layer* layer)
{
    auto found = std::find_if (subLayers.begin(), subLayers.end(),
                               [layer] (const auto& s) { return s.get() == layer; });
    if (found == subLayers.end())
        return nullptr;

    // The layer is handed over as it is, with its parent and owner pointers unchanged.
    auto taken = std::move (*found);
    subLayers.erase (found);
    return taken;
}

std::unique_ptr<LayerItem> Layer::createLayerItem()
{
    // The row hides its visibility check box itself when the layer always renders.
    return std::make_unique<LayerItem> (*this);
}
