/*
 * Turns a photo into a toned black and white picture, darkens it outside the spotlight ellipses,
 * softens or sharpens it and lays grain on top. One parameter table drives the defaults, random
 * draws, saving and loading through member pointers, so these paths stay in step. A render mixes,
 * tones and levels each row into the output buffer, runs two clarity passes, then the spotlight,
 * softening and grain steps, and finally restores the input's alpha. The steps share one auxiliary
 * buffer and two masks. Spotlights come from a list shared between layers or from a private one,
 * and the grain texture is loaded on demand and has to be dropped whenever its name changes.
 */
#include "layers/BlackWhite.h"

#include "foundation/AlphaRegionCopy.h"
#include "foundation/Blur.h"
#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/EmbeddedResources.h"
#include "foundation/Grain.h"
#include "foundation/MaskOperations.h"
#include "foundation/ParallelBands.h"
#include "foundation/PixelMemory.h"
#include "foundation/Random.h"
#include "foundation/ResourceArchive.h"
#include "foundation/Sharpen.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/ToneCurve.h"
#include "foundation/Toning.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// Saving and loading both go through these names. Renaming a tone key would make that byte of an
// already stored set read as 0.
const char* const keyGrainFile = "grainFileName";
const char* const keyToneRed = "toneColorRed";
const char* const keyToneGreen = "toneColorGreen";
const char* const keyToneBlue = "toneColorBlue";
const char* const keyToneAlpha = "toneColorAlpha";

/** A stored slider value: missing or not a number reads 0, the rest is held to the range. */
float storedSliderValue (const SxPropertySet& set, const char* key, float low, float high)
{
    const auto value = (float) set.getDoubleValue (key, 0.0);
    return std::isnan (value) ? 0.0f : std::clamp (value, low, high);
}

// NaN is caught first because clamp lets it through and its conversion to int is undefined. A
// stored 300 reads as 255, and -4 as 0.
uint8_t storedByte (const SxPropertySet& set, const char* key)
{
    const double value = set.getDoubleValue (key, 0.0);
    return std::isnan (value) ? (uint8_t) 0 : (uint8_t) (int) std::clamp (value, 0.0, 255.0);
}

// Keeps the random tone dark: a draw of 0 gives 25 and a draw of 0.5 gives 47, the fraction being
// cut off.
uint8_t randomToneByte()
{
    return (uint8_t) (int) (45.0f * randomFloat() + 25.0f);
}

// Works on a copy, so the stored spotlight keeps its own shape while the mask is drawn 15 percent
// larger: a radius of 100 becomes 115. The inner ratio is replaced by a fixed one, whatever the
// spotlight holds.
SpotlightEllipse maskCopyOf (const SpotlightEllipse& spotlight)
{
    auto copy = spotlight;
    copy.innerRatio = (double) 0.325f;
    copy.radii.x *= 1.15f;
    copy.radii.y *= 1.15f;
    updateEllipseRotation (copy);
    return copy;
}
} // namespace

// The numbers in a row are low, high, default, then the start and span of the random draw, so
// blackWhiteStrength is drawn from 0.75 upwards over a span of 0.25. Row order matters: the blue
// weight takes what red and green left over and must follow them. The keys are the stored names
// and do not always match the member, as with brightnessOutsideStrength and spotlightStrength.
const StyleParameterTable& blackWhiteParameterTable()
{
    using P = BlackWhiteParameters;
    using D = ParameterDraw;
    static const StyleParameterTable table {
        { "grainStrength", &P::grainStrength, 0.0f, 1.0f, 0.0f, D::grainStrength, 0.0f, 0.65f, "grainImageListSlider" },
        { "redColorOutsideStrength", &P::red, 0.0f, 1.0f, 0.2f, D::weight, 0.0f, 0.6f, "redGreenBlueSlider" },
        { "greenColorOutsideStrength", &P::green, 0.0f, 1.0f, 0.2f, D::weight, 0.0f, 1.0f, "redGreenBlueSliderGreen" },
        { "blueColorOutsideStrength", &P::blue, 0.0f, 1.0f, 0.6f, D::remainingWeight, 0.0f, 0.0f, "redGreenBlueSliderBlue" },
        { "saturationOutsideStrength", &P::blackWhiteStrength, 0.0f, 1.0f, 1.0f, D::strength, 0.75f, 0.25f, "saturationOutsideSlider" },
        { "contrastOutsideStrength", &P::contrast, 0.0f, 1.0f, 0.25f, D::strength, 0.25f, 0.75f, "contrastOutsideSlider" },
        { "brightnessOutsideStrength", &P::spotlightStrength, 0.0f, 1.0f, 0.75f, D::strength, 0.5f, 0.5f, "brightnessOutsideSlider" },
        { "blurOutsideStrength", &P::softenSharpen, -1.0f, 1.0f, 0.0f, D::strength, -0.5f, 1.0f, "blurOutsideSlider" },
        { "brightnessStrength", &P::darkenBrighten, -1.0f, 1.0f, 0.0f, D::strength, -0.5f, 1.0f, "brightnessSlider" },
        { "toneColorStrength", &P::toneStrength, 0.0f, 1.0f, 0.0f, D::toneStrength, 0.0f, 0.35f, "toneStrengthSlider" },
    };
    return table;
}

// Derives a style's table from a copy, leaving the given one untouched. Keys are compared by
// content, and one that matches no row is ignored. Hiding a parameter only removes its control: it
// is still saved, loaded and drawn by randomize(), while randomizeVariant() leaves a hidden
// strength as it is.
StyleParameterTable withStyleChanges (const StyleParameterTable& table,
                                      std::initializer_list<std::pair<const char*, float>> defaults,
                                      std::initializer_list<const char*> hidden)
{
    auto changed = table;
    for (auto& parameter : changed)
    {
        for (const auto& [key, value] : defaults)
            if (std::strcmp (parameter.key, key) == 0)
                parameter.defaultValue = value;
        for (const char* key : hidden)
            if (std::strcmp (parameter.key, key) == 0)
                parameter.control = nullptr;
    }
    return changed;
}

// Keeps the weight the user moved and divides the rest, 1 - changed, between the other two in
// their existing proportion. With changed at 0.5, a at 0.3 and b at 0.1, the shares are 0.75 and
// 0.25, giving 0.375 and 0.125.
void rebalanceChannelWeights (float changed, float& a, float& b) noexcept
{
    const auto shareOf = [] (float part, float sum)
    {
        const float share = part / sum;
        // Two zero weights give 0/0, which is NaN. The floor also keeps a single zero weight from
        // staying at zero however far the moved slider is pulled back.
        return std::isnan (share) ? 0.01f : std::max (share, 0.01f);
    };

    // The floor can leave the shares not adding up to 1, and the second pass corrects this. With
    // changed at 0.6 and both others at 0, the first pass gives 0.004 each and the second 0.2
    // each.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Both shares are taken before either weight is overwritten, so they rest on the same sum.
        const float sa = shareOf (a, b + a);
        const float sb = shareOf (b, a + b);
        a = sa * (1.0f - changed);
        b = sb * (1.0f - changed);
    }
}

BlackWhite::BlackWhite()
{
    // The derived part of an object does not exist yet during this constructor, so a virtual
    // function reached from here is BlackWhite's own, never a derived style's.
    setDefaults();
}

BlackWhite::~BlackWhite()
{
    // The tool edits this effect's spotlights; it must not outlive the effect in its row.
    delete spotlightTool.getComponent();
}

std::unique_ptr<Layer> BlackWhite::createInstance() const
{
    return std::make_unique<BlackWhite>();
}

// The index counts in the same unfiltered list that randomize() picks from, and one outside it
// changes nothing. The old texture has to go with the old name, since ensureGrainLoaded() loads
// only when no texture is held.
void BlackWhite::chooseGrain (int index)
{
    const auto names = ResourceArchive::getEntryNames (grainGroup, false);
    if (! juce::isPositiveAndBelow (index, names.size()))
        return;

    dropGrainImage();
    parameters.grainFileName = names[index];
    recordUndo();
    notifyChanged (nullptr);
}

void BlackWhite::applyTableDefaults()
{
    dropGrainImage();
    for (const auto& parameter : getParameterTable())
        parameters.*parameter.member = parameter.defaultValue;
    parameters.toneColour = argb::pack (255, 103, 91, 26);
}

// The random draw follows the defaults and replaces the table values, so a new effect does not
// start at them. What lasts is the tone's alpha of 255, which drawTone() carries over, and the
// grain name if the archive lists no grains.
void BlackWhite::setDefaults()
{
    applyTableDefaults();
    parameters.grainFileName = "Grain-01";
    randomize();
}

// Leaves exactly one spotlight, so adding is enabled and removing is not. The buttons may not
// exist yet. Undo and the change notice come from ellipsesChanged(), which is why controlChanged()
// returns straight after calling this.
void BlackWhite::resetSpotlights()
{
    auto& list = getSpotlights();
    list.clear();
    list.push_back (makeDefaultSpotlight());
    if (addButton != nullptr)
        addButton->setEnabled (true);
    if (removeButton != nullptr)
        removeButton->setEnabled (false);
    ellipsesChanged();
}

namespace
{
float drawnValue (const StyleParameter& parameter)
{
    return parameter.drawLow + parameter.drawSpan * randomFloat();
}

void drawParameters (BlackWhiteParameters& p, const StyleParameterTable& table, ParameterDraw draw)
{
    for (const auto& parameter : table)
        if (parameter.draw == draw)
            p.*parameter.member = drawnValue (parameter);
}

void drawTone (BlackWhiteParameters& p, const StyleParameterTable& table)
{
    drawParameters (p, table, ParameterDraw::toneStrength);
    // C++ leaves the evaluation order of function arguments open; drawing into locals fixes which
    // random number goes to which channel.
    const uint8_t toneRed = randomToneByte();
    const uint8_t toneGreen = randomToneByte();
    const uint8_t toneBlue = randomToneByte();
    p.toneColour = argb::pack (argb::alpha (p.toneColour), toneRed, toneGreen, toneBlue);
}

/** The weights and strengths in table order; onlyShown skips the values without a slider. */
void drawWeightsAndStrengths (BlackWhiteParameters& p, const StyleParameterTable& table, bool onlyShown)
{
    float weightSum = 0.0f;
    for (const auto& parameter : table)
    {
        auto& value = p.*parameter.member;
        switch (parameter.draw)
        {
            case ParameterDraw::weight:
                // Each weight can take only a part of what is still free, so the three always add
                // up to 1. With draws of 0.5, red gets 0.6 * 1 * 0.5 = 0.3, green 1 * 0.7 * 0.5 =
                // 0.35, and blue the remaining 0.35.
                value = parameter.drawSpan * (1.0f - weightSum) * randomFloat();
                weightSum += value;
                break;
            case ParameterDraw::remainingWeight:
                value = 1.0f - weightSum;
                break;
            case ParameterDraw::strength:
                if (! onlyShown || parameter.control != nullptr)
                    value = drawnValue (parameter);
                break;
            // These two are drawn by separate drawParameters() calls, at a different point in
            // randomize() than in randomizeVariant().
            case ParameterDraw::grainStrength:
            case ParameterDraw::toneStrength:
                break;
        }
    }
}
} // namespace

void BlackWhite::randomize()
{
    dropGrainImage();

    // Drawn even when there are no grains, so the number of random values used does not depend on
    // the archive.
    const float r0 = randomFloat();
    const int count = ResourceArchive::getEntryCount (grainGroup);
    const auto names = ResourceArchive::getEntryNames (grainGroup, false);
    // The cap covers a draw of exactly 1 and a name list shorter than the count: with 20 grains, a
    // draw of 1 would give index 20 and is held to 19.
    if (count > 0 && ! names.isEmpty())
        parameters.grainFileName = names[std::min ((int) (r0 * (float) count), names.size() - 1)];

    const auto& table = getParameterTable();
    drawParameters (parameters, table, ParameterDraw::grainStrength);
    drawTone (parameters, table);
    drawWeightsAndStrengths (parameters, table, false);

    // The constructor gets here through setDefaults() before any control page exists. No undo step
    // or change notice is issued by this method itself, so a caller that needs them must add them.
    if (! getControlPages().empty())
        refreshControls();
}

// Varies the current look: the grain file keeps its name and only its strength is drawn again, and
// strengths without a slider keep their values.
void BlackWhite::randomizeVariant()
{
    dropGrainImage();
    const auto& table = getParameterTable();
    drawTone (parameters, table);
    drawWeightsAndStrengths (parameters, table, true);
    drawParameters (parameters, table, ParameterDraw::grainStrength);

    if (! getControlPages().empty())
        refreshControls();
}

// Expects the moved slider's new value to be in the parameters already, as rebalancing takes it as
// the fixed one. Controls are told apart by name, and a null control or an unknown name still
// refreshes, records undo and notifies.
void BlackWhite::controlChanged (juce::Component* control)
{
    const auto name = control != nullptr ? control->getName() : juce::String();
    auto& p = parameters;

    if (name == "resetButton")
    {
        resetSpotlights();
        return;
    }

    if (spotlightButtonClicked (name))
        return;

    if (name == "redGreenBlueSlider")
        rebalanceChannelWeights (p.red, p.green, p.blue);
    else if (name == "redGreenBlueSliderGreen")
        rebalanceChannelWeights (p.green, p.red, p.blue);
    else if (name == "redGreenBlueSliderBlue")
        rebalanceChannelWeights (p.blue, p.red, p.green);

    // Comes after the rebalancing so that the two weights the user did not touch show their new
    // values.
    refreshControls();
    recordUndo();
    notifyChanged (nullptr);
}

juce::String BlackWhite::getTabName (int index) const
{
    static const char* const names[] = { "Adjust", "Filter", "Grain" };
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends.
    return (unsigned) index < 3u ? juce::String (names[index]) : juce::String();
}

void BlackWhite::deselectSpotlights()
{
    for (auto& spotlight : getSpotlights())
        spotlight.selected = false;
}

void BlackWhite::ellipsesChanged()
{
    refreshControls();
    recordUndo();
    notifyChanged (nullptr);
}

// Every access to the spotlights in this class goes through here. On the shared list, an edit, a
// clear or a rescale in one layer is seen by the others using it.
SpotlightList& BlackWhite::getSpotlights()
{
    return privateSpotlights ? privateList : gSpotlightEllipses;
}

// Centres an ellipse that reaches the picture's edges: a 400 by 300 image gives centre and radii
// of 200 and 150. Without a callback or working image both are zero. The tilt varies slightly, and
// a draw of 0.5 gives none.
SpotlightEllipse BlackWhite::makeDefaultSpotlight() const
{
    auto* callback = getLayerCallback();
    const auto* image = callback != nullptr ? callback->getWorkingImage() : nullptr;
    const int halfWidth = image != nullptr ? image->getWidth() / 2 : 0;
    const int halfHeight = image != nullptr ? image->getHeight() / 2 : 0;

    SpotlightEllipse spotlight;
    spotlight.centre = DocumentPoint::of ((float) halfWidth, (float) halfHeight);
    spotlight.radii = DocumentPoint::of ((float) halfWidth, (float) halfHeight);
    spotlight.angle = (double) (randomFloat() * 0.2f - 0.1f);
    spotlight.innerRatio = 0.4;
    spotlight.selected = true;
    return spotlight;
}

void BlackWhite::installPresetSeries (const juce::String& prefix)
{
    for (int i = 1; i <= 20; ++i)
    {
        const auto baseName = prefix + " " + juce::String (i).paddedLeft ('0', 2);
        for (const char* extension : { ".jpg", ".pre" })
        {
            const auto fileName = baseName + extension;
            // Resource names carry no spaces or dots: "B W 01.jpg" is looked up as "B_W_01_jpg".
            // Numbers without a resource are skipped, so a series may have fewer than 20 entries,
            // or a picture without its preset.
            const auto resourceName = fileName.replaceCharacter (' ', '_').replaceCharacter ('.', '_');
            int size = 0;
            if (const char* data = getEmbeddedResource (resourceName.toRawUTF8(), size))
                installEmbeddedPreset (fileName, data, (size_t) size, {});
        }
    }
}

void BlackWhite::installEmbeddedPresets()
{
    installPresetSeries ("B W");
}

// Reports the source size of the bottom layer, which has to be a StaticImageLayer with an image;
// otherwise both values are 0. Saving and loading pass the same measure to SpotlightStore, so the
// two must keep using it alike.
void BlackWhite::getBaseImageSize (int& width, int& height) const
{
    width = height = 0;
    auto* stack = getOwner();
    auto* base = stack != nullptr ? dynamic_cast<StaticImageLayer*> (stack->getLayer (0)) : nullptr;
    if (base == nullptr || base->getSourceImage() == nullptr)
        return;

    width = base->getSourceImage()->getWidth();
    height = base->getSourceImage()->getHeight();
}

// Writes each table value, hidden ones too, because loading reads a missing key as 0 and not as
// the table's default. The tone is split into four integers that loadState() packs again.
void BlackWhite::saveEffectState (SxPropertySet& set)
{
    const auto& p = parameters;
    set.setStringValue (keyGrainFile, p.grainFileName);
    for (const auto& parameter : getParameterTable())
        set.setFloatValue (parameter.key, p.*parameter.member);
    set.setIntValue (keyToneRed, argb::red (p.toneColour));
    set.setIntValue (keyToneGreen, argb::green (p.toneColour));
    set.setIntValue (keyToneBlue, argb::blue (p.toneColour));
    set.setIntValue (keyToneAlpha, argb::alpha (p.toneColour));

    int width = 0, height = 0;
    getBaseImageSize (width, height);
    SpotlightStore::save (set, getSpotlights(), width, height);
}

void BlackWhite::saveState (SxPropertySet& set, const LayerStateOptions& options)
{
    Layer::saveState (set, options);
    saveEffectState (set);
}

void BlackWhite::loadState (const SxPropertySet& set, const LayerStateOptions& options)
{
    // Has to come before any use of getSpotlights(): set later, a preset meant for a private list
    // would overwrite the shared spotlights.
    privateSpotlights = options.privateSpotlights;
    dropGrainImage();

    auto& p = parameters;
    for (const auto& parameter : getParameterTable())
        p.*parameter.member = storedSliderValue (set, parameter.key, parameter.low, parameter.high);
    p.toneColour = argb::pack (storedByte (set, keyToneAlpha), storedByte (set, keyToneRed),
                               storedByte (set, keyToneGreen), storedByte (set, keyToneBlue));

    p.grainFileName = set.getValue (keyGrainFile);
    // Grains are looked up without an extension, so a stored "Grain-03.jpg" becomes "Grain-03".
    // Both endings are four characters long, which is what the cut relies on.
    if (p.grainFileName.endsWithIgnoreCase (".jpg") || p.grainFileName.endsWithIgnoreCase (".png"))
        p.grainFileName = p.grainFileName.dropLastCharacters (4);

    int width = 0, height = 0;
    getBaseImageSize (width, height);
    SpotlightStore::load (set, getSpotlights(), width, height);

    Layer::loadState (set, options);

    // Layers on their own spotlights render presets away from the message thread.
    if (! privateSpotlights)
        refreshControls();
}

void BlackWhite::imageChanged (SxImageRgbaBytes* image, bool flag)
{
    Layer::imageChanged (image, flag);
    dropGrainImage();
    // Spotlight positions are in pixels of the former image. The list stays empty until something
    // fills it, and until then renders have no darkening.
    getSpotlights().clear();
    refreshControls();
}

void BlackWhite::releaseCaches()
{
    Layer::releaseCaches();
    dropGrainImage();
}

void BlackWhite::scaleSpotlights (const SxImageRgbaBytes* target, const SxImageRgbaBytes* source)
{
    // Without both sizes there is nothing to scale between (and nothing to divide by).
    if (target == nullptr || source == nullptr || target->isEmpty() || source->isEmpty())
        return;

    const auto to = DocumentPoint::of ((float) target->getWidth(), (float) target->getHeight());
    const auto from = DocumentPoint::of ((float) source->getWidth(), (float) source->getHeight());
    for (auto& spotlight : getSpotlights())
    {
        updateEllipseRotation (spotlight);
        fitEllipse (spotlight, to, from, 1);
    }
}

// Moves the spotlights themselves, not copies, into the coordinates of the size about to be
// rendered. Going from a width of 1000 to 2000, the fit runs from 1000 to 2000, and
// didRenderAtSize() must follow to undo it.
void BlackWhite::willRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* target)
{
    Layer::willRenderAtSize (current, target);
    scaleSpotlights (target, current);
}

void BlackWhite::didRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* rendered)
{
    Layer::didRenderAtSize (current, rendered);
    // The arguments are swapped against willRenderAtSize(), taking the spotlights from the
    // rendered size back to the current one. Skipping this call would leave them at render size,
    // and the next render would scale them again.
    scaleSpotlights (current, rendered);
}

void BlackWhite::render (RenderParameters& renderParameters)
{
    // The image containers report a failed allocation the way the standard library does; at
    // full resolution that must end this render without a picture, not the program.
    try
    {
        Layer::render (renderParameters);
        if (outputBuffer != nullptr && renderParameters.inputImage != nullptr)
            renderChain (renderParameters);
    }
    catch (const std::bad_alloc&)
    {
        // This also releases the masks and the fitted grain, so a half-finished picture is not
        // left behind and their memory is returned.
        freeOutputBuffer();
    }
}

void BlackWhite::renderChain (RenderParameters& renderParameters)
{
    auto& out = *outputBuffer;
    const auto& input = *renderParameters.inputImage;
    const auto& p = parameters;
    const float a = renderParameters.renderScale;

    const float e = 0.35f * p.darkenBrighten;
    const ToningRow tone (p.toneColour, 0.875f * p.toneStrength);
    // The brightness shift grows with contrast: at contrast 0 it is 0.3 of e, at contrast 1 all of
    // it. With darkenBrighten at 1 and contrast at 0.5, e is 0.35, the shift 0.2275 and the
    // contrast amount 0.075.
    const BrightnessContrastRow levels (e * 0.7f * p.contrast + e * 0.3f, 0.15f * p.contrast);
    // The black and white slider covers only the top of the range: at 0 the mix still runs at
    // 0.85, and at 1 it is full.
    mixToneAndLevels (out, input, GreyMixRow (p.red, p.green, p.blue, 0.15f * p.blackWhiteStrength + 0.85f), &tone,
                      &levels);

    {
        auto& copy = workingCopyOf (renderParameters, out);
        // Radii follow the render scale so that a reduced preview resembles the full picture: 80
        // at scale 1, 20 at scale 0.25. The second pass uses the same radius at 0.3 of the
        // strength.
        const double radius = (double) (80.0f * a);
        applyClarity (copy, out, radius, (double) p.contrast);
        applyClarity (out, copy, radius, (double) (0.3f * p.contrast));
    }

    finishChain (renderParameters);
}

// Leaves the output untouched when the sizes differ or it is empty. The mix reads the source and
// writes the output row; tone and levels then work on that row in place, so their order matters
// and the source stays unchanged. A null tone or levels skips that step. Bands cover separate rows
// and need no locking.
void BlackWhite::mixToneAndLevels (SxImageRgbaBytes& out, const SxImageRgbaBytes& from, const GreyMixRow& mix,
                                   const ToningRow* tone, const BrightnessContrastRow* levels)
{
    if (out.isEmpty() || from.getWidth() != out.getWidth() || from.getHeight() != out.getHeight())
        return;

    const int width = out.getWidth();
    forEachBand (out.getHeight(), [&] (int begin, int end) {
        for (int y = begin; y < end; ++y)
        {
            uint8_t* row = out.getRowPointer (y);
            mix (row, from.getRowPointer (y), width);
            if (tone != nullptr)
                (*tone) (row, width);
            if (levels != nullptr)
                (*levels) (row, row, width);
        }
    });
}

void BlackWhite::ensureOutputBuffer (const RenderParameters& renderParameters)
{
    ensureBufferForInput (outputBuffer, renderParameters, false);
}

void BlackWhite::ensureAuxiliaryBuffer (const RenderParameters& renderParameters)
{
    ensureBufferForInput (auxiliaryBuffer, renderParameters, false);
}

// Hands out the one auxiliary buffer, so the next call overwrites what an earlier caller still
// refers to. Finish with one copy before asking for another.
SxImageRgbaBytes& BlackWhite::workingCopyOf (const RenderParameters& renderParameters, const SxImageRgbaBytes& image)
{
    ensureAuxiliaryBuffer (renderParameters);
    auxiliaryBuffer->copyPixelsFrom (image);
    return *auxiliaryBuffer;
}

// Reuses the mask in this slot when the size fits and replaces it otherwise. The reference holds
// until the slot is requested at another size or freeOutputBuffer() runs; callers needing two
// masks at once must use different slots.
SxImageAlphaByte& BlackWhite::clearedMask (int which, const SxImageRgbaBytes& like)
{
    auto& mask = masks[which];
    if (mask != nullptr && mask->getWidth() == like.getWidth() && mask->getHeight() == like.getHeight())
        pixelMemory::zero (mask->getPixels(), mask->getByteCount());
    else
        mask = makeImage<SxImageAlphaByte> (like.getWidth(), like.getHeight());
    return *mask;
}

void BlackWhite::freeOutputBuffer()
{
    Layer::freeOutputBuffer();
    for (auto& mask : masks)
        mask.reset();
    fittedGrain.reset();
}

void BlackWhite::finishChain (RenderParameters& renderParameters)
{
    applySpotlightMask (renderParameters);
    applySoftenOrSharpen (renderParameters);
    // Grain goes on after softening or sharpening, so those filters do not blur or exaggerate it.
    applyGrainOverlay (renderParameters);

    // The steps before work on the picture's colours and may have moved its alpha (the
    // spotlight overlay raises it, the filters spread it); the result takes the input's alpha
    // whole instead of multiplying it in a second time.
    auto& out = *outputBuffer;
    takeAlphaFrom (out, *renderParameters.inputImage);
}

void BlackWhite::applySoftenOrSharpen (const RenderParameters& renderParameters)
{
    auto& out = *outputBuffer;
    const float s = parameters.softenSharpen;
    const float a = renderParameters.renderScale;

    // A value of exactly 0 skips both branches and their buffer copy. At -1 the blur is mixed in
    // at 0.5, and at 1 the sharpening amount is 0.95; both radii follow the render scale.
    if (s < 0.0f)
    {
        auto& blurred = workingCopyOf (renderParameters, out);
        blurImage (out, blurred, 18.0f * a);
        blendWith (out, blurred, nullptr, -0.5f * s);
    }
    else if (s > 0.0f)
    {
        const auto& copy = workingCopyOf (renderParameters, out);
        applyGaussianSharpen (out, copy, (double) (4.0f * a), (double) (0.95f * s));
    }
}

void BlackWhite::applySpotlightMask (RenderParameters&)
{
    auto& out = *outputBuffer;
    const auto& spotlights = getSpotlights();
    if (spotlights.empty())
        return;

    // Darkening never vanishes while there is a spotlight: a strength of 0 gives an opacity of 51,
    // and a strength of 1 gives 255.
    const auto opacity = (uint8_t) (int) ((0.8f * parameters.spotlightStrength + 0.2f) * 255.0f);
    const PackedArgb black = argb::pack (opacity, 0, 0, 0);

    if (spotlights.size() == 1)
    {
        singleSpotlightMask = maskCopyOf (spotlights.front());
        auto& mask = clearedMask (0, out);
        renderEllipseMask (singleSpotlightMask, mask, false, false);
        fillThroughMask (out, black, mask, nullptr);
        return;
    }

    // With several spotlights the lit areas are united first and the darkening is applied once,
    // through the inverse. Filling for each spotlight in turn would darken the inside of one with
    // the outside of another.
    auto& lit = clearedMask (0, out);
    auto& single = clearedMask (1, out);
    for (size_t i = 0; i < spotlights.size(); ++i)
    {
        auto copy = maskCopyOf (spotlights[i]);
        // The first ellipse goes straight into the union; later ones are drawn apart and merged.
        renderEllipseMask (copy, i == 0 ? lit : single, true, false);
        if (i > 0)
            uniteMasks (lit, single);
    }

    invertMask (lit);
    fillThroughMask (out, black, lit, nullptr);
}

// Gives the longer side of the output, 800 for 800 by 600, as the size passed along when grain is
// fetched. It is 0 when reduced grain is off or there is no output buffer yet.
int BlackWhite::reducedGrainSide() const noexcept
{
    if (! reducedGrain || outputBuffer == nullptr)
        return 0;
    return std::max (outputBuffer->getWidth(), outputBuffer->getHeight());
}

void BlackWhite::ensureGrainLoaded()
{
    if (parameters.grainFileName.isEmpty() || grainImage != nullptr)
        return;

    grainImage = GrainTextureCache::get (grainGroup, parameters.grainFileName, reducedGrainSide());
    // Clearing the name stops later renders from retrying a grain that could not be had. The empty
    // name is also what a later save stores.
    if (grainImage == nullptr)
        parameters.grainFileName = {};
}

void BlackWhite::applyGrainOverlay (RenderParameters& renderParameters)
{
    ensureGrainLoaded();
    if (grainImage == nullptr)
        return;

    auto& out = *outputBuffer;
    // Every render of the same size fits the same texture: the layer keeps the fitted one
    // (a new grain name drops it with the texture).
    const int mode = renderParameters.finalRender ? 1 : 3;
    // The fitted texture depends on mode, name and output size, so a change in one of them calls
    // for a new one. Switching between preview and final render therefore refits even at the same
    // size.
    if (fittedGrain == nullptr || fittedGrainMode != mode || fittedGrainName != parameters.grainFileName
        || fittedGrain->getWidth() != out.getWidth()
        || fittedGrain->getHeight() != out.getHeight())
    {
        fittedGrain = GrainTextureCache::getFitted (grainGroup, parameters.grainFileName, out.getWidth(), out.getHeight(),
                                                    mode, reducedGrainSide());
        fittedGrainMode = mode;
        fittedGrainName = parameters.grainFileName;
    }
    // A failed fit leaves the picture without grain, and the null pointer makes the next render
    // try again.
    if (fittedGrain == nullptr)
        return;
    applyGrain (out, fittedGrain.get(), 0, nullptr, 6.0f, renderParameters.renderScale, 0.75f * parameters.grainStrength);
}
