/*
 * Renders an infrared look on top of the shared BlackWhite base. A channel-weighted mask of the
 * photo is blurred first, because each row's glow reads the finished mask. One banded pass then
 * takes every row from glow to levels, and clarity and finishChain follow on the whole picture.
 * Defaults load in the order base, table, randomize.
 */
#include "layers/MurovelInfrared.h"

#include "foundation/Blur.h"
#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/InfraredGlow.h"
#include "foundation/ParallelBands.h"
#include "foundation/Sharpen.h"
#include "foundation/ToneCurve.h"
#include "foundation/Toning.h"

MurovelInfrared::MurovelInfrared()
{
    // The base constructor ran its own defaults; this style's follow.
    setDefaults();
}

std::unique_ptr<Layer> MurovelInfrared::createInstance() const
{
    return std::make_unique<MurovelInfrared>();
}

void MurovelInfrared::setDefaults()
{
    BlackWhite::setDefaults();
    applyTableDefaults();
    randomize();
}

const StyleParameterTable& MurovelInfrared::getParameterTable() const
{
    static const auto table = withStyleChanges (blackWhiteParameterTable(), { { "brightnessOutsideStrength", 0.85f } });
    return table;
}

void MurovelInfrared::randomize()
{
    BlackWhite::randomize();
    randomizeVariant();
}

void MurovelInfrared::installEmbeddedPresets()
{
    installPresetSeries ("Infrared");
}

void MurovelInfrared::renderChain (RenderParameters& renderParameters)
{
    auto& out = *outputBuffer;
    const auto& input = *renderParameters.inputImage;
    const auto& p = parameters;
    const float a = renderParameters.renderScale;

    ensureGrainLoaded();

    auto& mask = clearedMask (0, input);
    makeChannelMask (mask, input, p.red, p.green, p.blue);
    blurAlphaImage (mask, mask, 5.5f * a);

    // From the glow to the levels every step is per pixel: one pass per band of rows, which
    // is also where a fresh output is first touched.
    const InfraredGlowRow glow (p.red, p.green, p.blue);
    // The stretch spreads the weights around 0.2 and keeps their sum: 0.2, 0.2 and 0.6 become 0, 0
    // and 1. A weight below 0.2 turns negative, so that channel darkens the grey.
    const GreyMixRow mix (2.5f * p.red - 0.5f, 2.5f * p.green - 0.5f, 2.5f * p.blue - 0.5f,
                          0.15f * p.blackWhiteStrength + 0.85f);
    const ToningRow tone (p.toneColour, 0.875f * p.toneStrength);
    // The darken/brighten shift grows with contrast. With darkenBrighten at 1 it is 0.105 at
    // contrast 0 and 0.35 at contrast 1.
    const float e = 0.35f * p.darkenBrighten;
    const BrightnessContrastRow levels (e * 0.7f * p.contrast + 0.3f * e, 0.15f * p.contrast);
    const int width = out.getWidth();
    forEachBand (out.getHeight(), [&] (int begin, int end) {
        for (int y = begin; y < end; ++y)
        {
            uint8_t* row = out.getRowPointer (y);
            const uint8_t* in = input.getRowPointer (y);
            // The glow fills the output row from the photo and the mask, so it must come first;
            // each later step builds on the row the one before it left.
            glow (row, in, mask.getRowPointer (y), width);
            compositingRow::screen (row, row, in, width);
            compositingRow::blend (row, in, width, 0.65f);
            mix (row, row, width);
            tone (row, width);
            levels (row, row, width);
        }
    });

    {
        // Clarity works over a radius of 80 pixels times the scale, so it can't join the row pass
        // and waits until all bands are done.
        const auto& copy = workingCopyOf (renderParameters, out);
        applyClarity (out, copy, (double) (80.0f * a), (double) p.contrast);
    }

    finishChain (renderParameters);
}
