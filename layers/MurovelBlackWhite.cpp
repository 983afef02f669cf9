/*
 * Renders a black-and-white style on top of the shared BlackWhite base. Construction and
 * setDefaults both load the base defaults first, then this style's parameter table, then call
 * randomize. renderChain mixes the photo to grey into outputBuffer, and the later steps rework
 * that buffer before finishChain ends the chain.
 */
#include "layers/MurovelBlackWhite.h"

#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/LocalHistogram.h"
#include "foundation/Sharpen.h"
#include "foundation/Toning.h"

MurovelBlackWhite::MurovelBlackWhite()
{
    // The base constructor ran its own defaults; this style's follow.
    setDefaults();
}

std::unique_ptr<Layer> MurovelBlackWhite::createInstance() const
{
    return std::make_unique<MurovelBlackWhite>();
}

void MurovelBlackWhite::setDefaults()
{
    BlackWhite::setDefaults();
    applyTableDefaults();
    randomize();
}

const StyleParameterTable& MurovelBlackWhite::getParameterTable() const
{
    static const auto table = withStyleChanges (blackWhiteParameterTable(), { { "contrastOutsideStrength", 0.45f } },
                                                { "brightnessStrength" });
    return table;
}

void MurovelBlackWhite::randomize()
{
    BlackWhite::randomize();
    randomizeVariant();
}

void MurovelBlackWhite::buildControls()
{
    // Layer's version is called directly, bypassing BlackWhite's, because the Adjust page is built
    // here with its own flag.
    Layer::buildControls();
    buildAdjustPage (false);
}

void MurovelBlackWhite::installEmbeddedPresets()
{
    installPresetSeries ("Murovel");
}

void MurovelBlackWhite::renderChain (RenderParameters& renderParameters)
{
    auto& out = *outputBuffer;
    const auto& input = *renderParameters.inputImage;
    const auto& p = parameters;
    const float a = renderParameters.renderScale;

    ensureGrainLoaded();
    // The mix strength runs from 0.85 at a setting of 0 to 1.0 at a setting of 1. This step reads
    // the photo; the next ones read what it left in out.
    mixToneAndLevels (out, input, GreyMixRow (p.red, p.green, p.blue, 0.15f * p.blackWhiteStrength + 0.85f), nullptr,
                      nullptr);
    equaliseLocalHistogram (out, out, 0.4375f, 0.5f * p.contrast + 0.4f, 1.0f, 0.15f, 0.0f);
    applyToning (out, p.toneColour, nullptr, 0.875f * p.toneStrength);

    {
        // Clarity reads from a copy because out is being overwritten. At a renderScale of 2 its
        // radius is 160 pixels.
        const auto& copy = workingCopyOf (renderParameters, out);
        applyClarity (out, copy, (double) (80.0f * a), (double) (0.35f * p.contrast));
    }

    finishChain (renderParameters);
}
