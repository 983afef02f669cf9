// Makes the built-in presets of the three styles and their thumbnails:
//
//     murovel_preset_generator <photo> <folder>
//
// writes, for each style, 20 presets ("B_W_01.pre" ... in the program as "B W 01.pre") and a
// 400 x 400 JPEG thumbnail of each ("B_W_01.jpg"), rendered from the photo with the style's own
// chain. Runs repeat exactly: the random generator starts from a fixed seed per style (the
// thumbnails of presets with spotlights may differ by the mask's one-level dither).
//
// Each preset starts from the style's own randomising, then a few values are spread over the
// series so that the twenty differ clearly: contrast from soft to hard, every third untoned,
// the grain textures in turn from fine to coarse (every fourth without grain), and none, one or
// two spotlights in the 1000 x 1000 frame the presets store them in.

#include "foundation/AtomicFileWriter.h"
#include "foundation/Random.h"
#include "foundation/ResourceArchive.h"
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

struct Series
{
    const char* style;
    const char* prefix; // as the program names the files, with spaces
    juce::int64 seed;
};

const Series seriesList[] = {
    { "bw", "B W", 1201 },
    { "murovel", "Murovel", 1202 },
    { "infrared", "Infrared", 1203 },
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

SpotlightEllipse frameSpotlight (float cx, float cy, float rx, float ry, double angle)
{
    SpotlightEllipse e;
    e.centre = DocumentPoint::of (cx, cy);
    e.radii = DocumentPoint::of (rx, ry);
    e.angle = angle;
    e.selected = true;
    return e;
}

/** Spreads the values that make the presets of a series differ from each other. */
void spread (BlackWhite& effect, int index, const juce::StringArray& grains)
{
    auto& p = effect.getParameters();

    // Contrast visits soft to hard in a shuffled order so that it does not follow the grain.
    p.contrast = 0.25f + 0.75f * (float) ((index * 7) % presetCount) / (float) (presetCount - 1);

    if (index % 3 == 0)
        p.toneStrength = 0.0f;
    else
        p.toneStrength = std::max (p.toneStrength, 0.12f);

    if (! grains.isEmpty())
        p.grainFileName = grains[index % grains.size()];
    if (index % 4 == 0)
        p.grainStrength = 0.0f;
    else
        p.grainStrength = std::max (p.grainStrength, 0.2f);

    auto& spotlights = effect.getSpotlights();
    spotlights.clear();
    const int count = index % 3; // none, one or two
    if (count == 1)
        spotlights.push_back (frameSpotlight (560.0f, 520.0f, 330.0f, 300.0f, 0.08 * (index % 5) - 0.16));
    else if (count == 2)
    {
        spotlights.push_back (frameSpotlight (520.0f, 470.0f, 230.0f, 200.0f, -0.2));
        spotlights.push_back (frameSpotlight (760.0f, 500.0f, 200.0f, 220.0f, 0.3));
        spotlights.back().selected = false;
    }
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

    const auto grains = ResourceArchive::getEntryNames (BlackWhite::grainGroup, false);
    if (grains.isEmpty())
        std::fprintf (stderr, "warning: no grain textures in %s\n", ResourceArchive::getArchiveFile().getFullPathName().toRawUTF8());

    for (const auto& series : seriesList)
    {
        seedRandomGenerator (series.seed);
        auto effect = toolsupport::createStyle (series.style);
        effect->setUsesPrivateSpotlights (true);

        // Every preset is drawn before any thumbnail renders: the renders' worker threads seed
        // their dither generators from the shared one, which would shift later draws.
        std::vector<SxPropertySet> presets ((size_t) presetCount);
        for (int i = 0; i < presetCount; ++i)
        {
            effect->randomize();
            spread (*effect, i, grains);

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
