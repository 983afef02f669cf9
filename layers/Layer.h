#pragma once

#include "foundation/PixelRegion.h"
#include "layers/LayerAttachment.h"
#include "layers/LayerStateOptions.h"
#include "layers/OwnedImage.h"
#include "layers/RenderParameters.h"
#include "uikit/GenericImageListCallback.h"
#include "uikit/SegmentControllerCallback.h"
#include "uikit/SxComboBoxCallback.h"
#include "uikit/SxControlChangedCallback.h"
#include "uikit/SxMainTabComponentCallback.h"
#include "uikit/SxTabLayer.h"
#include "uikit/SxTool.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class LayerCallback;
class LayerItem;
class LayerManager;
class SxMainTabComponent;
class SxPropertySet;
class SxUpdateComponent;

/** Base of every object in the layer stack: name, visibility, selection and dirty flags, the
    cached output of the last render, the controls shown while the layer is selected, optional
    sub-layers and the three keys every layer stores. Every operation is a usable default that
    the effects override where they need to. The stack, not the layer, decides when it renders.
*/
class Layer : public GenericImageListCallback,
              public SegmentControllerCallback,
              public juce::Button::Listener,
              public SxControlChangedCallback,
              public juce::Slider::Listener,
              public juce::MultiTimer,
              public SxMainTabComponentCallback,
              public SxComboBoxCallback,
              public SxTabLayer
{
public:
    Layer();
    ~Layer() override;

    Layer (const Layer&) = delete;
    Layer& operator= (const Layer&) = delete;

    /** A new object of this layer's own class with fresh defaults; not a copy. */
    virtual std::unique_ptr<Layer> createInstance() const;

    /** Makes this layer a copy of the other through its saved state. */
    virtual void copyFrom (Layer& other);

    /** A new row of the layers panel for this layer; the caller places and owns it. */
    virtual std::unique_ptr<LayerItem> createLayerItem();

    /** Closes the attachments' controls, deletes the control pages with their controls and
        forgets the value views (which it does not own). */
    virtual void closeControls();
    virtual void controlsShown() {}
    virtual void controlsBuilt() {}
    virtual bool showsOpacityControl() const { return opacityControlShown; }

    virtual void setDefaults() {}
    virtual void resetSpotlights() {}
    virtual void randomize() {}
    virtual void randomizeLayer() { randomize(); }

    virtual juce::String getTypeName() const { return "Layer"; }
    virtual juce::String getPresetFolderName() const { return getTypeName(); }
    virtual juce::String getDisplayName() const;

    /** The stored class name: the dynamic type's name as declared. */
    juce::String getClassName() const;

    // Tools ----------------------------------------------------------------------------------
    /** Registers a tool; the layer deletes it in deleteTools unless it went before. */
    virtual void addTool (SxTool* tool);
    virtual void removeTool (SxTool* tool);
    SxTool* getCurrentTool() const override { return currentTool.getComponent(); }
    std::vector<SxTool*> getToolList() const override;
    virtual bool hasTools() const { return ! tools.empty(); }
    virtual bool acceptsTool (SxTool*) const { return true; }

    /** A tool that is already selected only becomes current; any other (or none) is handed to
        the layer callback's selection first. */
    virtual void setCurrentTool (SxTool* tool);

    /** Deletes every registered tool that still exists, first leaving the main component and
        the document view without a current tool when it is one of them; the list is emptied. */
    virtual void deleteTools();

    /** The tool the main component offers for this layer: the pan tool of the top bar. */
    virtual SxTool* getTool();

    /** Lets every attachment build its tool controls; the base has no tool row of its own.
        The caller owns and places a returned row. */
    virtual std::unique_ptr<juce::Component> buildToolControls();

    // Attachments and controls -------------------------------------------------------------
    virtual void addControl (std::unique_ptr<LayerAttachment> attachment);

    /** Takes the attachment out of the list; the caller owns it again. */
    virtual std::unique_ptr<LayerAttachment> removeControl (LayerAttachment* attachment);
    int getNumControls() const noexcept { return (int) attachments.size(); }

    /** Forgets the tool list (deleting nothing) and creates the control pages. */
    virtual void buildControls();

    /** max (1, getExtraPageCount()) pages named "0", "1", ..., 256 x 1000, only the first shown. */
    virtual void createControlPages();
    virtual bool hasScrollingControls() const { return false; }
    virtual int getExtraPageCount() const { return 0; }
    virtual void controlChanged (juce::Component* control) override;
    void buttonClicked (juce::Button* button) override { controlChanged (button); }
    void sliderValueChanged (juce::Slider* slider) override { controlChanged (slider); }
    void comboBoxChanged (juce::ComboBox* comboBox) override { controlChanged (comboBox); }
    void timerCallback (int timerId) override { stopTimer (timerId); }
    /** Every page and value view re-reads its values without notifying; then the attachments. */
    virtual void refreshControls();

    /** The pages, owned by the layer from buildControls until closeControls. */
    std::vector<SxMainTabComponent*> getControlPages() const;

    /** A further control for refreshControls to re-read; not owned, forgotten by closeControls. */
    void addValueView (SxUpdateComponent* view);
    const std::vector<SxUpdateComponent*>& getValueViews() const noexcept { return valueViews; }

    /** Asks the layer callback to record an undo snapshot. */
    virtual void recordUndo();

    // Presets of the effect ------------------------------------------------------------------
    /** The folder of this effect's presets under the product's Application Support folder. */
    juce::File getEffectPresetFolder (const juce::String& subfolder = {}) const;

    /** Whether the effect's preset folder holds more than one visible file. */
    virtual bool hasEffectPresets() const;
    virtual void installEmbeddedPresets() {}

    /** Writes one built-in preset into the preset folder (or the given subfolder), replacing a
        file of that name; failures are not reported.
    */
    void installEmbeddedPreset (const juce::String& fileName, const void* data, size_t numBytes,
                                const juce::String& subfolder);

    // State --------------------------------------------------------------------------------
    virtual void saveState (SxPropertySet& set, const LayerStateOptions& options);
    virtual void loadState (const SxPropertySet& set, const LayerStateOptions& options);

    /** A plain-text preset changed the layer: it must render again. */
    virtual void markChanged (const juce::StringArray& lines);

    virtual void imageChanged (SxImageRgbaBytes* image, bool flag);
    virtual void releaseCaches();
    /** The picture the full-size render starts from: the photo itself, or a picture of the
        layer's own made from it. */
    virtual OwnedImage prepareFullSizeSource (const OwnedImage& image) { return image; }
    virtual void willRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* target);
    virtual void didRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* rendered);

    /** Reports a change through the owner stack: the whole picture renders at once, a region
        renders as a request of its own.
    */
    virtual void notifyChanged (const PixelRegion* region);

    virtual bool isPinnedAboveBase() const { return false; }
    virtual bool isSelected() const { return selected; }
    virtual void setSelected (bool shouldBeSelected) { selected = shouldBeSelected; }
    virtual int getShownPageIndex() const;
    virtual int getDefaultPageIndex() const { return 0; }
    int getSelectedPageIndex() const noexcept { return selectedPageIndex; }
    void setSelectedPageIndex (int index) override { selectedPageIndex = index; }
    virtual bool isVisible() const { return visible; }
    virtual void setVisible (bool shouldBeVisible) { visible = shouldBeVisible; }
    virtual bool isDirty() const { return dirty; }

    /** Sets the flag on this layer and on every sub-layer. */
    virtual void setDirty (bool shouldBeDirty);

    // Rendering ----------------------------------------------------------------------------
    /** Renders into the output buffer; the base only sizes the buffer to the input. */
    virtual void render (RenderParameters& parameters);

    /** The cached output while it is clean and sized like the input; else renders first. */
    virtual SxImageRgbaBytes* getOutput (RenderParameters& parameters);

    /** Keeps the output buffer when it has the input's size; else makes a zero-filled one. */
    virtual void ensureOutputBuffer (const RenderParameters& parameters);
    virtual void freeOutputBuffer() { outputBuffer.reset(); }
    virtual bool alwaysRenders() const { return false; }
    virtual bool hasFinalPass() const { return false; }
    virtual SxImageRgbaBytes* renderFinalPass (RenderParameters&) { return nullptr; }
    virtual void freeFinalPassBuffer() { finalPassBuffer.reset(); }
    virtual RenderParameters getRenderParameters() const { return renderParameters; }

    /** Draws over the picture in the document view while this is the one selected layer:
        the picture's rectangle and the view's own, both in view pixels with inclusive edges. */
    virtual void paintOnDocument (juce::Graphics& g, juce::Component& view, const PixelRegion& picture,
                                  const PixelRegion& viewArea)
    {
        juce::ignoreUnused (g, view, picture, viewArea);
    }
    void setRenderParameters (const RenderParameters& parameters) { renderParameters = parameters; }
    virtual void renderRegion (const PixelRegion& region, bool callerFlag);
    virtual void renderAll (bool callerFlag);
    virtual void ensureAuxiliaryBuffer (const RenderParameters& parameters);

    SxImageRgbaBytes* getOutputBuffer() const noexcept { return outputBuffer.get(); }
    SxImageRgbaBytes* getFinalPassBuffer() const noexcept { return finalPassBuffer.get(); }
    SxImageRgbaBytes* getAuxiliaryBuffer() const noexcept { return auxiliaryBuffer.get(); }

    /** Hands the output buffer to the caller; the layer renders again at its next output. */
    OwnedImage takeOutputBuffer() noexcept { return std::move (outputBuffer); }

    /** Makes the picture the cached output; the layer stays clean, so the cache is what shows. */
    void adoptOutputBuffer (OwnedImage picture) noexcept { outputBuffer = std::move (picture); }

    // Sub-layers (owned) -------------------------------------------------------------------
    virtual void addSubLayer (std::unique_ptr<Layer> layer);

    /** Inserts at position index + 1. */
    virtual void insertSubLayer (std::unique_ptr<Layer> layer, int index);

    /** Takes the sub-layer out; the caller owns it. None when it is not a sub-layer here. */
    virtual std::unique_ptr<Layer> removeSubLayer (Layer* layer);
    const std::vector<std::unique_ptr<Layer>>& getSubLayers() const noexcept { return subLayers; }
    Layer* getParent() const noexcept { return parent; }
    void setParent (Layer* newParent) noexcept { parent = newParent; }

    // Owner, callback, name and flags ---------------------------------------------------------
    LayerManager* getOwner() const noexcept { return owner; }
    void setOwner (LayerManager* newOwner) noexcept { owner = newOwner; }
    LayerCallback* getLayerCallback() const noexcept { return layerCallback; }
    void setLayerCallback (LayerCallback* callback) noexcept { layerCallback = callback; }
    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }
    float getOpacity() const noexcept { return opacity; }
    void setOpacity (float newOpacity) noexcept { opacity = newOpacity; }
    bool rerendersWhenBelowChanges() const noexcept { return rerenderWhenBelowChanges; }
    void setRerendersWhenBelowChanges (bool shouldRerender) noexcept { rerenderWhenBelowChanges = shouldRerender; }
    bool isIncludedInLayerPresets() const noexcept { return includedInLayerPresets; }
    void setIncludedInLayerPresets (bool included) noexcept { includedInLayerPresets = included; }
    bool areSubLayersExpanded() const noexcept { return subLayersExpanded; }
    void setSubLayersExpanded (bool expanded) noexcept { subLayersExpanded = expanded; }

protected:
    /** Makes buffer the input's size; a new one is cleared unless the caller says it writes
        every pixel before reading any (cleared = false). */
    static void ensureBufferForInput (OwnedImage& buffer, const RenderParameters& parameters, bool cleared = true);

    OwnedImage outputBuffer;
    OwnedImage finalPassBuffer;
    OwnedImage auxiliaryBuffer;

private:
    float opacity = 1.0f;
    bool opacityControlShown = false;
    juce::String name;
    // Registered tools usually sit in a tool row too, which may delete them first: watched.
    juce::Component::SafePointer<SxTool> currentTool;
    std::vector<juce::Component::SafePointer<SxTool>> tools;
    std::vector<std::unique_ptr<LayerAttachment>> attachments;
    std::vector<std::unique_ptr<SxMainTabComponent>> controlPages;
    std::vector<SxUpdateComponent*> valueViews;
    int selectedPageIndex = -1;
    LayerCallback* layerCallback = nullptr;
    LayerManager* owner = nullptr;
    RenderParameters renderParameters;
    bool selected = false;
    bool visible = true;
    bool dirty = true;
    bool rerenderWhenBelowChanges = true;
    bool includedInLayerPresets = true;
    bool subLayersExpanded = true;
    std::vector<std::unique_ptr<Layer>> subLayers;
    Layer* parent = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Layer)
};
