// Makes the built-in presets of the three styles and their thumbnails:
//
//     murovel_preset_generator <photo> <folder>
//
// writes, for each style, 20 presets ("B_W_01.pre" ... in the program as "B W 01.pre") and a
// 400 x 400 JPEG thumbnail of each ("B_W_01.jpg"), rendered from the photo with the style's own
// chain. The presets are designed, not drawn: each row of the tables below is one look a
// photographer would pick, with its purpose beside it, and every value of the style is set by
// the row (the presets repeat byte for byte; the thumbnails of presets with spotlights may differ
// by the mask's one-level dither).
//
// The tables span the classic filters (the channel weights), contrast from a soft matte to a
// hard grade, the classic print tones at a strength one sees, fine to coarse grain, and none,
// one or two spotlights in the 1000 x 1000 frame the presets store them in. Infrared weights
// green most and blue least, so that foliage renders light and a blue sky dark as far as a mix
// of the visible channels allows. murovel_preset_acceptance checks them on real photos.

#include "foundation/AtomicFileWriter.h"
#include "foundation/Random.h"
#include "foundation/SxPropertySet.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

#include <cstdio>
#include <vector>

namespace
{
constexpr int presetCount = 20;
constexpr int thumbnailSize = 400;
constexpr float thumbnailQuality = 0.8f;

/** The classic print tones, as the colour a mid-grey takes when fully toned. */
enum class Tone
{
    none,
    sepia,     // warm brown
    selenium,  // cool purple-brown
    platinum,  // warm, soft and neutral in the highlights
    cyanotype, // Prussian blue
};

PackedArgb toneColour (Tone tone)
{
    switch (tone)
    {
        case Tone::sepia: return argb::pack (255, 168, 124, 82);
        case Tone::selenium: return argb::pack (255, 156, 110, 136);
        case Tone::platinum: return argb::pack (255, 156, 130, 100);
        case Tone::cyanotype: return argb::pack (255, 72, 122, 172);
        case Tone::none: break;
    }
    return argb::pack (255, 128, 128, 128);
}

/** Where the presets put their spotlights. */
enum class Spot
{
    none,
    centre,   // one wide ellipse round the middle: a landscape's subject
    portrait, // one upright ellipse a little above the middle: a face
    pair,     // two side by side: two subjects
};

struct Design
{
    const char* purpose;
    float red, green, blue;  // the channel weights, summing to 1
    float contrast;
    float darkenBrighten;    // "Murovel B&W" has no such control and ignores it
    float softenSharpen;     // below 0 softens (a glow), above 0 sharpens
    Tone tone;
    float toneStrength;
    int grain;               // Grain-NN, 0 for none
    float grainStrength;
    Spot spot;
    float spotlightStrength; // how far outside the spotlights darkens
};

// clang-format off
const Design zezorDesigns[presetCount] = {
    { "classic panchromatic film, a neutral grey of every colour",     0.30f, 0.50f, 0.20f, 0.35f,  0.05f,  0.00f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "yellow filter: a slightly deeper sky, natural foliage",         0.42f, 0.45f, 0.13f, 0.40f,  0.05f,  0.10f, Tone::none,      0.00f,  2, 0.20f, Spot::none,     0.50f },
    { "orange-filter portrait: smooth skin, soft and lit on the face", 0.55f, 0.35f, 0.10f, 0.30f,  0.10f, -0.20f, Tone::none,      0.00f,  0, 0.00f, Spot::portrait, 0.20f },
    { "red-filter sky: dark blue sky, white clouds",                   0.62f, 0.28f, 0.10f, 0.35f,  0.05f,  0.15f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "green filter: light foliage, deeper skin and reds",             0.20f, 0.65f, 0.15f, 0.40f,  0.05f,  0.10f, Tone::none,      0.00f,  3, 0.25f, Spot::none,     0.50f },
    { "orthochromatic film: bright sky, dark reds, an old print",      0.10f, 0.40f, 0.50f, 0.35f,  0.00f,  0.00f, Tone::none,      0.00f,  5, 0.30f, Spot::none,     0.50f },
    { "high-key: light and airy, the shadows opened",                  0.32f, 0.48f, 0.20f, 0.20f,  0.40f, -0.10f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "low-key with a spotlight: dark surroundings, a lit subject",    0.35f, 0.45f, 0.20f, 0.50f, -0.10f,  0.00f, Tone::none,      0.00f,  4, 0.25f, Spot::centre,   0.30f },
    { "hard grade with strong grain: high-speed film pushed",          0.45f, 0.40f, 0.15f, 0.65f, -0.05f,  0.25f, Tone::none,      0.00f, 11, 0.65f, Spot::none,     0.50f },
    { "soft matte: low contrast, gentle and quiet",                    0.30f, 0.50f, 0.20f, 0.05f,  0.15f, -0.40f, Tone::none,      0.00f,  6, 0.25f, Spot::none,     0.50f },
    { "sepia print: a warm brown tone",                                0.35f, 0.45f, 0.20f, 0.40f,  0.05f,  0.00f, Tone::sepia,     0.55f,  0, 0.00f, Spot::none,     0.50f },
    { "selenium print: cool purple-brown shadows, deep blacks",        0.38f, 0.45f, 0.17f, 0.40f, -0.05f,  0.10f, Tone::selenium,  0.55f,  2, 0.20f, Spot::none,     0.50f },
    { "platinum print: warm, soft, long tonal range",                  0.35f, 0.47f, 0.18f, 0.25f,  0.10f, -0.15f, Tone::platinum,  0.55f,  0, 0.00f, Spot::none,     0.50f },
    { "cyanotype: Prussian blue print of a landscape",                 0.25f, 0.45f, 0.30f, 0.35f,  0.05f,  0.00f, Tone::cyanotype, 0.60f,  0, 0.00f, Spot::none,     0.50f },
    { "street reportage: contrasty, crisp, visible grain",             0.40f, 0.45f, 0.15f, 0.50f, -0.05f,  0.30f, Tone::none,      0.00f,  8, 0.45f, Spot::none,     0.50f },
    { "fine-grain landscape: crisp detail, a deeper sky",              0.50f, 0.38f, 0.12f, 0.40f, -0.05f,  0.35f, Tone::none,      0.00f,  1, 0.30f, Spot::none,     0.50f },
    { "documentary: two subjects lit, a quiet grain",                  0.35f, 0.45f, 0.20f, 0.45f,  0.05f,  0.10f, Tone::none,      0.00f,  5, 0.35f, Spot::pair,     0.20f },
    { "dramatic red filter with a spotlight: a storm over a subject",  0.62f, 0.30f, 0.08f, 0.65f,  0.10f,  0.20f, Tone::none,      0.00f,  7, 0.30f, Spot::centre,   0.25f },
    { "bright and grainy: a light print on fast film",                 0.32f, 0.48f, 0.20f, 0.30f,  0.30f,  0.00f, Tone::none,      0.00f,  9, 0.45f, Spot::none,     0.50f },
    { "sepia low-key with a spotlight: an old studio print",           0.45f, 0.40f, 0.15f, 0.55f, -0.05f, -0.10f, Tone::sepia,     0.50f,  7, 0.35f, Spot::portrait, 0.25f },
};

const Design murovelDesigns[presetCount] = {
    { "equalised, gentle: local contrast just lifted",                 0.30f, 0.50f, 0.20f, 0.15f,  0.00f,  0.00f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "equalised, medium: the everyday strength",                      0.30f, 0.50f, 0.20f, 0.40f,  0.00f,  0.10f, Tone::none,      0.00f,  2, 0.20f, Spot::none,     0.50f },
    { "equalised, strong: every texture drawn out",                    0.30f, 0.50f, 0.20f, 0.70f,  0.00f,  0.15f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "equalised, full: the strongest local contrast",                 0.30f, 0.50f, 0.20f, 1.00f,  0.00f,  0.00f, Tone::none,      0.00f,  4, 0.30f, Spot::none,     0.50f },
    { "equalised red filter: dark sky, bright skin",                   0.70f, 0.24f, 0.06f, 0.50f,  0.00f,  0.10f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "equalised green filter: glowing foliage",                       0.20f, 0.65f, 0.15f, 0.50f,  0.00f,  0.10f, Tone::none,      0.00f,  3, 0.25f, Spot::none,     0.50f },
    { "orange-filter portrait, soft, a lit face",                      0.55f, 0.35f, 0.10f, 0.30f,  0.00f, -0.30f, Tone::none,      0.00f,  0, 0.00f, Spot::portrait, 0.20f },
    { "detail: medium equalisation, sharpened",                        0.35f, 0.45f, 0.20f, 0.60f,  0.00f,  0.50f, Tone::none,      0.00f,  1, 0.25f, Spot::none,     0.50f },
    { "gritty: strong equalisation, coarse grain",                     0.40f, 0.45f, 0.15f, 0.85f,  0.00f,  0.30f, Tone::none,      0.00f, 12, 0.60f, Spot::none,     0.50f },
    { "fine grain, medium equalisation",                               0.30f, 0.50f, 0.20f, 0.45f,  0.00f,  0.00f, Tone::none,      0.00f,  3, 0.40f, Spot::none,     0.50f },
    { "sepia print, equalised",                                        0.35f, 0.45f, 0.20f, 0.45f,  0.00f,  0.00f, Tone::sepia,     0.55f,  0, 0.00f, Spot::none,     0.50f },
    { "selenium print, equalised strongly",                            0.35f, 0.45f, 0.20f, 0.60f,  0.00f,  0.10f, Tone::selenium,  0.55f,  5, 0.25f, Spot::none,     0.50f },
    { "platinum print, gently equalised and soft",                     0.35f, 0.47f, 0.18f, 0.25f,  0.00f, -0.20f, Tone::platinum,  0.55f,  0, 0.00f, Spot::none,     0.50f },
    { "cyanotype, equalised",                                          0.25f, 0.45f, 0.30f, 0.40f,  0.00f,  0.00f, Tone::cyanotype, 0.60f,  2, 0.20f, Spot::none,     0.50f },
    { "spotlight on a landscape's subject",                            0.35f, 0.45f, 0.20f, 0.50f,  0.00f,  0.10f, Tone::none,      0.00f,  0, 0.00f, Spot::centre,   0.25f },
    { "two subjects lit, medium equalisation",                         0.35f, 0.45f, 0.20f, 0.50f,  0.00f,  0.00f, Tone::none,      0.00f,  6, 0.30f, Spot::pair,     0.20f },
    { "soft matte: gentle equalisation, softened, light grain",        0.30f, 0.50f, 0.20f, 0.10f,  0.00f, -0.45f, Tone::none,      0.00f,  6, 0.30f, Spot::none,     0.50f },
    { "orthochromatic, equalised: a bright sky, an old plate",         0.12f, 0.40f, 0.48f, 0.55f,  0.00f,  0.10f, Tone::none,      0.00f,  8, 0.35f, Spot::none,     0.50f },
    { "warm and gritty: sepia over strong equalisation and grain",     0.40f, 0.45f, 0.15f, 0.70f,  0.00f,  0.20f, Tone::sepia,     0.50f, 10, 0.50f, Spot::none,     0.50f },
    { "cool spotlight: cyanotype with a lit subject",                  0.30f, 0.50f, 0.20f, 0.50f,  0.00f,  0.00f, Tone::cyanotype, 0.50f,  4, 0.30f, Spot::centre,   0.25f },
};

// Infrared film sees chlorophyll as white and a blue sky as dark: green most, blue least.
const Design infraredDesigns[presetCount] = {
    { "infrared, mild: foliage light, sky a little deeper",            0.32f, 0.55f, 0.13f, 0.25f, -0.75f,  0.00f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "infrared, classic: white foliage, dark sky",                    0.30f, 0.62f, 0.08f, 0.35f, -0.75f,  0.10f, Tone::none,      0.00f,  2, 0.20f, Spot::none,     0.50f },
    { "infrared, strong",                                              0.25f, 0.70f, 0.05f, 0.45f, -0.75f,  0.10f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "infrared, extreme: foliage glowing, sky near black",            0.18f, 0.79f, 0.03f, 0.50f, -0.70f,  0.10f, Tone::none,      0.00f,  3, 0.25f, Spot::none,     0.50f },
    { "infrared with a mild glow",                                     0.30f, 0.60f, 0.10f, 0.25f, -0.75f, -0.35f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "infrared with a strong glow: the haze of infrared film",        0.25f, 0.70f, 0.05f, 0.35f, -0.70f, -0.65f, Tone::none,      0.00f,  4, 0.25f, Spot::none,     0.50f },
    { "dreamy high-key infrared, glowing",                             0.30f, 0.62f, 0.08f, 0.20f, -0.50f, -0.40f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "dark-sky drama: hard infrared",                                 0.20f, 0.77f, 0.03f, 0.65f, -0.75f,  0.20f, Tone::none,      0.00f,  5, 0.30f, Spot::none,     0.50f },
    { "grainy infrared film",                                          0.28f, 0.67f, 0.05f, 0.45f, -0.75f,  0.10f, Tone::none,      0.00f,  9, 0.55f, Spot::none,     0.50f },
    { "fine-grain infrared landscape, crisp",                          0.30f, 0.60f, 0.10f, 0.35f, -0.75f,  0.30f, Tone::none,      0.00f,  1, 0.30f, Spot::none,     0.50f },
    { "sepia infrared: warm foliage, a brown sky",                     0.30f, 0.62f, 0.08f, 0.30f, -0.75f,  0.00f, Tone::sepia,     0.55f,  0, 0.00f, Spot::none,     0.50f },
    { "selenium infrared: cool and deep",                              0.30f, 0.62f, 0.08f, 0.40f, -0.80f,  0.10f, Tone::selenium,  0.55f,  3, 0.25f, Spot::none,     0.50f },
    { "platinum infrared with a glow: soft and warm",                  0.30f, 0.60f, 0.10f, 0.20f, -0.70f, -0.30f, Tone::platinum,  0.55f,  0, 0.00f, Spot::none,     0.50f },
    { "cyanotype infrared",                                            0.30f, 0.62f, 0.08f, 0.30f, -0.75f,  0.00f, Tone::cyanotype, 0.60f,  0, 0.00f, Spot::none,     0.50f },
    { "infrared landscape with a spotlight on its subject",            0.28f, 0.64f, 0.08f, 0.50f, -0.30f,  0.10f, Tone::none,      0.00f,  0, 0.00f, Spot::centre,   0.25f },
    { "two subjects lit, with a glow",                                 0.30f, 0.62f, 0.08f, 0.45f, -0.30f, -0.30f, Tone::none,      0.00f,  6, 0.25f, Spot::pair,     0.20f },
    { "crisp infrared: sharpened detail",                              0.26f, 0.66f, 0.08f, 0.45f, -0.75f,  0.45f, Tone::none,      0.00f,  0, 0.00f, Spot::none,     0.50f },
    { "low-key infrared with a spotlight",                             0.25f, 0.70f, 0.05f, 0.60f, -0.45f,  0.10f, Tone::none,      0.00f,  7, 0.30f, Spot::centre,   0.30f },
    { "glow and coarse grain: infrared film pushed",                   0.28f, 0.65f, 0.07f, 0.35f, -0.75f, -0.45f, Tone::none,      0.00f, 11, 0.50f, Spot::none,     0.50f },
    { "warm glow: platinum-toned infrared with light grain",           0.30f, 0.62f, 0.08f, 0.25f, -0.70f, -0.40f, Tone::platinum,  0.50f,  6, 0.30f, Spot::none,     0.50f },
};
// clang-format on

struct Series
{
    const char* style;
    const char* prefix; // as the program names the files, with spaces
    const Design* designs;
};

const Series seriesList[] = {
    { "bw",                                                            "B W", zezorDesigns },
    { "murovel",                                                       "Murovel", murovelDesigns },
    { "infrared",                                                      "Infrared", infraredDesigns },
};

/** The photo scaled to cover the square and cut to its centre. */
OwnedImage squareThumbnailPhoto (const SxImageRgbaBytes& photo)
{
    const int w = photo.getWidth(), h = photo.getHeight();
    const int shorter = std::min (w, h);
    OwnedImage square (photo.clone());
    const float left = (float) ((w - shorter) / 2), top = (float) ((h - shorter) / 2);
    square->cropToRegion ({ left, top, left + (float) shorter - 1.0f, top + (float) shorter - 1.0f }, 4);
    square->resize (thumbnailSize, thumbnailSize, 4);
    return square;
}

SpotlightEllipse frameSpotlight (float cx, float cy, float rx, float ry, double angle, bool selected)
{
    SpotlightEllipse e;
    e.centre = DocumentPoint::of (cx, cy);
    e.radii = DocumentPoint::of (rx, ry);
    e.angle = angle;
    e.selected = selected;
    return e;
}

SpotlightList spotlightsFor (Spot spot)
{
    switch (spot)
    {
        case Spot::centre: return { frameSpotlight (500.0f, 500.0f, 380.0f, 340.0f, 0.0, true) };
        case Spot::portrait: return { frameSpotlight (500.0f, 440.0f, 300.0f, 380.0f, 0.0, true) };
        case Spot::pair:
            return { frameSpotlight (330.0f, 480.0f, 260.0f, 300.0f, -0.15, true),
                     frameSpotlight (690.0f, 500.0f, 250.0f, 290.0f, 0.15, false) };
        case Spot::none: break;
    }
    return {};
}

/** Sets every value of the style from the design. */
void apply (BlackWhite& effect, const Design& d)
{
    auto& p = effect.getParameters();
    p.red = d.red;
    p.green = d.green;
    p.blue = d.blue;
    p.blackWhiteStrength = 1.0f;
    p.contrast = d.contrast;
    p.spotlightStrength = d.spotlightStrength;
    p.softenSharpen = d.softenSharpen;
    p.darkenBrighten = d.darkenBrighten;
    p.toneStrength = d.tone == Tone::none ? 0.0f : d.toneStrength;
    p.toneColour = toneColour (d.tone);
    // A preset without grain still names the style's default texture, so that the grain chooser
    // shows one and raising the strength gives grain.
    p.grainStrength = d.grain > 0 ? d.grainStrength : 0.0f;
    p.grainFileName = juce::String::formatted ("Grain-%02d", d.grain > 0 ? d.grain : 1);
    effect.getSpotlights() = spotlightsFor (d.spot);
}

bool writePreset (SxPropertySet& set, const juce::File& file)
{
    const auto xml = set.createXml();
    return xml != nullptr && AtomicFileWriter::writeText (file, xml->toString()).wasOk();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <photo> <folder>\n", argv[0]);
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    auto photo = toolsupport::loadPhoto (cwd.getChildFile (argv[1]));
    if (photo == nullptr)
    {
        std::fprintf (stderr, "cannot read the photo %s\n", argv[1]);
        return 1;
    }
    auto square = squareThumbnailPhoto (*photo);

    const auto folder = cwd.getChildFile (argv[2]);
    folder.createDirectory();

    for (const auto& series : seriesList)
    {
        // The styles' constructors draw random values; every one of them is then set by the design.
        seedRandomGenerator (1201);
        auto effect = toolsupport::createStyle (series.style);
        effect->setUsesPrivateSpotlights (true);

        std::vector<SxPropertySet> presets ((size_t) presetCount);
        for (int i = 0; i < presetCount; ++i)
        {
            apply (*effect, series.designs[i]);

            // Without an owning stack the spotlights are written as they stand: frame units.
            effect->saveEffectState (presets[(size_t) i]);
        }

        for (int i = 0; i < presetCount; ++i)
        {
            auto& preset = presets[(size_t) i];
            const auto name = juce::String (series.prefix).replaceCharacter (' ', '_') + "_"
                              + juce::String (i + 1).paddedLeft ('0', 2);
            if (! writePreset (preset, folder.getChildFile (name + ".pre")))
            {
                std::fprintf (stderr, "cannot write %s.pre\n", name.toRawUTF8());
                return 1;
            }

            // The thumbnail loads the preset as the program would, into a stack over the square.
            auto viewer = toolsupport::createStyle (series.style);
            EffectStackRenderer renderer (*square, *viewer);
            LayerStateOptions options;
            options.privateSpotlights = true;
            viewer->loadState (preset, options);
            auto picture = renderer.render (false);
            if (picture == nullptr || ! toolsupport::writeJpeg (*picture, folder.getChildFile (name + ".jpg"), thumbnailQuality))
            {
                std::fprintf (stderr, "cannot write %s.jpg\n", name.toRawUTF8());
                return 1;
            }
        }
    }
    return 0;
}
