#pragma once

#include "foundation/SxImageAlphaByte.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The decoded grain textures, shared by every effect instance in the process.

    Decoding a texture (a JPEG of 3000 pixels or more a side) costs far more than rendering a small preview with
    it, and the preset-preview worker makes a fresh effect for every preset; so each texture is
    decoded once, on first use, and the same picture is then lent to every effect, on any thread.
    The textures are read-only from then on: nobody may write into a picture the cache hands out.

    Entries are keyed by the archive file and the entry name, so a test that reads another
    archive never sees textures of the installed one. A texture that cannot be decoded is not
    kept, so a later lookup tries again.
*/
class GrainTextureCache
{
public:
    using Texture = std::shared_ptr<const SxImageAlphaByte>;

    /** The texture of that name in the grain group of the resource archive, decoded at most once
        per archive; nullptr when it is missing or does not decode. Callers that ask for the same
        texture at the same time wait for one decode.
    */
    static Texture get (const juce::String& group, const juce::String& name);

    /** The same texture for pictures no larger than minimumSide on their longer side: decoded
        at the largest reduction libjpeg offers whose shorter side still reaches minimumSide, and
        kept apart from the full texture (0 asks for the full texture).
    */
    static Texture get (const juce::String& group, const juce::String& name, int minimumSide);

    /** The texture fitted to a width x height picture by fitGrainTexture with copyAlphaRegion's
        mode (1 for full-size renders, 3 for previews): its centred part of the picture's aspect
        ratio, so that the preview and the saved picture show the same grains; fitted from the
        texture get gives for minimumSide. The last fitted
        textures are kept within a small memory budget, since every preview of the same size fits
        the same texture again. nullptr when the texture is missing or the size is empty.
    */
    static Texture getFitted (const juce::String& group, const juce::String& name, int width, int height, int mode,
                              int minimumSide = 0);

    /** How many decodes the cache has run since the process started (to show that it reuses). */
    static int getDecodeCount();

    /** How many fits the cache has run since the process started. */
    static int getFitCount();

    /** Bytes of fitted textures kept at most. */
    static constexpr size_t fittedBudgetBytes = 8u << 20;

    /** Forgets every texture; pictures already lent stay valid until their last holder drops them. */
    static void clear();
};
