#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/SxImageAlphaByte.h"
#include "layers/GrainTextureCache.h"
#include "layers/Layer.h"
#include "layers/SpotlightEllipse.h"
#include "layers/SxEllipseToolCallback.h"
#include "uikit/SxTool.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class BrightnessContrastRow;
class GreyMixRow;
class SxLabelImageListSlider;
class ToningRow;
class SxNegativeToOneLabelSlider;
class SxRGBSlider;


/** The parameters every black-and-white style reads, bound to its sliders. */
struct BlackWhiteParameters
{
    float red = 0.2f;
    float green = 0.2f;
    float blue = 0.6f;
    float blackWhiteStrength = 1.0f;
    float contrast = 0.25f;
    float spotlightStrength = 0.75f;
    float softenSharpen = 0.0f;
    float darkenBrighten = 0.0f;
    float toneStrength = 0.0f;
    PackedArgb toneColour = argb::pack (255, 103, 91, 26);
    float grainStrength = 0.0f;
    juce::String grainFileName;
};

/** How randomising draws a parameter from a random r, 0 <= r < 1. */
enum class ParameterDraw
{
    grainStrength,  ///< drawLow + drawSpan r, drawn with the grain choice
    toneStrength,   ///< drawLow + drawSpan r, drawn before the tone colour
    strength,       ///< drawLow + drawSpan r, drawn in table order with the weights
    weight,         ///< drawSpan r times the share the weights before it left
    remainingWeight ///< the share the weights before it left: the weights sum to 1
};

/** One parameter of a black-and-white style: its key in saved states and presets, the member it
    fills, the range of its slider (a loaded value is held to it), its default, how randomising
    draws it and the name of the slider bound to it (nullptr when the style shows none).
*/
struct StyleParameter
{
    const char* key;
    float BlackWhiteParameters::*member;
    float low;
    float high;
    float defaultValue;
    ParameterDraw draw;
    float drawLow;
    float drawSpan;
    const char* control;
};

/** A style's parameters in the order a state is saved; the weights and strengths are also in
    the order they are drawn.
*/
using StyleParameterTable = std::vector<StyleParameter>;

/** The table of "Zezor & Vurud", from which the other styles' tables are made. */
const StyleParameterTable& blackWhiteParameterTable();

/** A copy of table with other defaults for the named keys and no slider for the hidden keys. */
StyleParameterTable withStyleChanges (const StyleParameterTable& table,
                                      std::initializer_list<std::pair<const char*, float>> defaults,
                                      std::initializer_list<const char*> hidden = {});

/** Rescales the two other channel weights a and b so that the three sum to 1 with a and b in
    their old proportion, each keeping at least 1 % of the remainder 1 - changed.
*/
void rebalanceChannelWeights (float changed, float& a, float& b) noexcept;

/** The effect style "Zezor & Vurud" and the base of the other two: channel-weighted grey,
    toning, brightness and contrast, clarity, darkening outside the spotlights, soften or
    sharpen and a darkroom grain texture.
*/
class BlackWhite : public Layer,
                   public SxEllipseToolCallback,
                   public SxToolCallback
{
public:
    BlackWhite();
    ~BlackWhite() override;

    /** The resource group of the grain textures and the group of their chooser thumbnails. */
    static constexpr const char* grainGroup = "Murovel_Grains";
    static constexpr const char* grainThumbnailGroup = "Murovel_Thumbnail_Grains";

    /** The most spotlights the spotlight tool places. */
    static constexpr int maxToolSpotlights = 4;

    // Parameters -----------------------------------------------------------------------------
    BlackWhiteParameters& getParameters() noexcept { return parameters; }
    const BlackWhiteParameters& getParameters() const noexcept { return parameters; }

    /** The style's parameters: defaults, saving, loading, randomising and the slider bindings. */
    virtual const StyleParameterTable& getParameterTable() const { return blackWhiteParameterTable(); }

    /** Picks entry index of the grain group as the grain; an index outside it changes nothing. */
    void chooseGrain (int index);

    // Layer ------------------------------------------------------------------------------------
    std::unique_ptr<Layer> createInstance() const override;
    void imageListSelectionChanged (GenericImageList* list, int index) override;
    void setDefaults() override;
    void resetSpotlights() override;
    void randomize() override;
    juce::String getTypeName() const override { return "Zezor & Vurud"; }
    bool hasScrollingControls() const override { return true; }
    int getExtraPageCount() const override { return 0; }

    /** The base's page, filled as the style's "Adjust" page. */
    void buildControls() override;

    /** The spotlight row: labels, the spotlight tool that the layer callback makes, and the add
        and delete buttons. */
    std::unique_ptr<juce::Component> buildToolControls() override;
    void closeControls() override;
    void refreshControls() override;
    SxTool* getTool() override { return spotlightTool.getComponent(); }
    void controlChanged (juce::Component* control) override;

    /** A tool's change is a control change like any other: refresh, undo step, render. */
    void toolChanged (SxTool* tool) override { controlChanged (tool); }
    void toolSelectionChanged (SxTool*, bool) override {}
    void installEmbeddedPresets() override;
    void saveState (SxPropertySet& set, const LayerStateOptions& options) override;
    void loadState (const SxPropertySet& set, const LayerStateOptions& options) override;
    void imageChanged (SxImageRgbaBytes* image, bool flag) override;
    void releaseCaches() override;
    void willRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* target) override;
    void didRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* rendered) override;

    /** Renders the style's chain; when memory runs out the layer ends without an output. */
    void render (RenderParameters& parameters) final;

    /** The effect's own keys and its spotlights (no layer keys): the content of a preset. */
    void saveEffectState (SxPropertySet& set);

    // Spotlights and the chain's shared steps ----------------------------------------------
    virtual juce::String getTabName (int index) const;
    virtual void deselectSpotlights();
    void ellipsesChanged() override;
    SpotlightList& getEllipses() override { return gSpotlightEllipses; }

    /** The private list while the layer keeps its own spotlights, else the shared list. */
    virtual SpotlightList& getSpotlights();
    virtual void ensureGrainLoaded();
    virtual void applySpotlightMask (RenderParameters& parameters);
    virtual void applyGrainOverlay (RenderParameters& parameters);

    /** A spotlight touching the four edges of the working image, turned by up to 0.1 radians. */
    SpotlightEllipse makeDefaultSpotlight() const;

    /** Keeps this layer on its own spotlight list from now on (workers that must never read
        the shared list, even before they load a preset).
    */
    void setUsesPrivateSpotlights (bool shouldUse) noexcept { privateSpotlights = shouldUse; }
    bool usesPrivateSpotlights() const noexcept { return privateSpotlights; }

    /** Renders only small pictures (the preset thumbnails): the grain comes from a texture
        decoded no larger than the picture needs, which is far quicker to decode than the full
        texture the preview and the saved picture use.
    */
    void setUsesReducedGrain (bool shouldUse) noexcept { reducedGrain = shouldUse; }

    /** The grain texture held for the renders, or nullptr. */
    const SxImageAlphaByte* getGrainImage() const noexcept { return grainImage.get(); }

protected:
    /** Writes the style's 20 built-in presets, "<prefix> 01.jpg", "<prefix> 01.pre" ...,
        from the data embedded in the program.
    */
    void installPresetSeries (const juce::String& prefix);

    void dropGrainImage() noexcept
    {
        grainImage.reset();
        fittedGrain.reset();
    }

    /** Sets every parameter of the table to its default and the tone colour to its own; the
        grain name and the randomising are left to the caller.
    */
    void applyTableDefaults();

    /** The second draw of the two variants, after the inherited randomising: tone, then the
        weights and strengths the style shows a slider for, then the grain strength.
    */
    void randomizeVariant();

    /** The last steps of every chain: spotlights, soften or sharpen, grain, the input's alpha. */
    void finishChain (RenderParameters& parameters);

    /** Step "soften or sharpen" of every chain: a blurred blend below 0, a sharpen above. */
    void applySoftenOrSharpen (const RenderParameters& parameters);

    /** Image copied into the layer's auxiliary picture, which is kept between renders of one
        size: the chains' steps that read a picture while rewriting it fault in no new memory.
    */
    SxImageRgbaBytes& workingCopyOf (const RenderParameters& parameters, const SxImageRgbaBytes& image);

    /** The chains' per-pixel opening in one pass per band of rows: out gets the grey mix of
        from (the same size, or out itself), then the toning and the levels where given. When
        out is a fresh output buffer this pass is also where its pages are first touched.
    */
    static void mixToneAndLevels (SxImageRgbaBytes& out, const SxImageRgbaBytes& from, const GreyMixRow& mix,
                                  const ToningRow* tone, const BrightnessContrastRow* levels);

    /** The output and the working copy are written whole by every chain before they are read. */
    void ensureOutputBuffer (const RenderParameters& parameters) override;
    void ensureAuxiliaryBuffer (const RenderParameters& parameters) override;

    /** An all-zero mask the size of like, from one of two buffers kept between renders. */
    SxImageAlphaByte& clearedMask (int which, const SxImageRgbaBytes& like);

    /** Drops the kept masks with the output. */
    void freeOutputBuffer() override;

    /** The size of the owning stack's base image, or 0 x 0 when there is none. */
    void getBaseImageSize (int& width, int& height) const;

    /** Fills page 0 with the style's rows, with or without the darken/brighten row, then lays
        the page out and shows the values. */
    void buildAdjustPage (bool withDarkenBrighten);

    /** Binds every slider on page named in the table to its parameter, with the table's range. */
    void bindSliders (juce::Component& page);

    /** The style's own chain, run by render on the sized output buffer and a present input. */
    virtual void renderChain (RenderParameters& parameters);

    BlackWhiteParameters parameters;

private:
    /** The tool row's add and delete buttons, which act through the spotlight tool's edits
        while the tool exists; false for any other control, or without the tool. */
    bool spotlightButtonClicked (const juce::String& name);
    void scaleSpotlights (const SxImageRgbaBytes* target, const SxImageRgbaBytes* source);

    SpotlightList privateList;
    bool privateSpotlights = false;
    // Lent by the texture cache and shared with every other effect: read only.
    GrainTextureCache::Texture grainImage;
    // The texture fitted to the last render's size (the cache keeps no full-size ones):
    // renders of the same size and grain share it.
    GrainTextureCache::Texture fittedGrain;
    bool reducedGrain = false;

    /** The side the reduced grain must still cover (the longer side of the output), or 0 for the full texture. */
    int reducedGrainSide() const noexcept;
    juce::String fittedGrainName;
    int fittedGrainMode = 0;
    OwnedAlphaImage masks[2];
    SpotlightEllipse singleSpotlightMask;

    // Controls: the rows belong to the page and the buttons to the tool row, so they are only
    // watched here.
    juce::Component::SafePointer<SxRGBSlider> rgbSlider;
    juce::Component::SafePointer<SxNegativeToOneLabelSlider> darkenBrightenSlider;
    juce::Component::SafePointer<SxNegativeToOneLabelSlider> softenSharpenSlider;
    juce::Component::SafePointer<SxLabelImageListSlider> grainSlider;
    // The spotlight tool sits in the tool row, which may be deleted first; closeControls deletes
    // it when it is still there.
    juce::Component::SafePointer<SxTool> spotlightTool;
    juce::Component::SafePointer<juce::Button> addButton;
    juce::Component::SafePointer<juce::Button> removeButton;

    /** Whether the spotlight tool was selected when the last effect's controls closed. */
    static bool spotlightToolSelected;
};
