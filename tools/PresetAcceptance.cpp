// Judges the built-in presets on real photos, as a photographer would look at them first:
//
//     murovel_preset_acceptance <photo folder> <preset folder> [<sheet.jpg|png> <photo> <photo> <photo>]
//
// renders every preset of the folder ("B_W_01.pre" ...) on every JPEG of the photo folder at the
// program's preview size and prints a Markdown table: per preset, on how many photos it breaks
// a limit, its lowest and highest mean luminance, its largest crushed and blown shares beyond
// the photo's plain greyscale, the channel weights and, for toned presets, where a mid-grey
// goes. With a sheet name it also writes a contact sheet: the named photos (file names without
// the folder) in colour and under every preset.
//
// A photo breaks a limit when its rendered mean luminance is below 35 or above 215, or when more
// than 20 % of its pixels are 5 or darker, or more than 6 % 250 or brighter, beyond the shares
// the plain greyscale of the same photo has. A preset passes on at most two photos breaking a
// limit and none with a mean below 25; an Infrared preset must also weight green most and blue
// least, and a toned preset must move a mid-grey by at least 10 levels. Exits 1 when a preset
// fails.

#include "foundation/PNGFileFormat.h"
#include "foundation/Toning.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr double lowestMean = 35.0, highestMean = 215.0, failingMean = 25.0;
constexpr double crushedLimit = 0.20, blownLimit = 0.06;
constexpr int photosAllowedOutside = 2;
constexpr int toneShiftNeeded = 10;

struct Tones
{
    double mean = 0.0;
    double crushed = 0.0; // share of pixels of luminance 5 or darker
    double blown = 0.0;   // share of pixels of luminance 250 or brighter
};

/** Rec. 601 luminance, rounded, of every pixel, summarised. */
Tones measure (const SxImageRgbaBytes& picture)
{
    Tones t;
    const size_t count = (size_t) picture.getWidth() * (size_t) picture.getHeight();
    if (count == 0)
        return t;
    double sum = 0.0;
    size_t crushed = 0, blown = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        const uint8_t* p = picture.getRowPointer (y);
        for (int x = 0; x < picture.getWidth(); ++x, p += 4)
        {
            const long luma = std::lround (0.299 * p[argb::redByte] + 0.587 * p[argb::greenByte] + 0.114 * p[argb::blueByte]);
            sum += (double) luma;
            crushed += luma <= 5 ? 1 : 0;
            blown += luma >= 250 ? 1 : 0;
        }
    }
    t.mean = sum / (double) count;
    t.crushed = (double) crushed / (double) count;
    t.blown = (double) blown / (double) count;
    return t;
}

struct Photo
{
    juce::String name;
    OwnedImage preview;
    Tones grey; // the plain greyscale's
};

struct Preset
{
    juce::String name, style;
    SxPropertySet state;
};

/** The style a preset file belongs to, by its name. */
juce::String styleOf (const juce::String& fileName)
{
    return fileName.startsWith ("Murovel") ? "murovel" : (fileName.startsWith ("Infrared") ? "infrared" : "bw");
}

OwnedImage render (const Preset& preset, SxImageRgbaBytes& photo)
{
    auto effect = toolsupport::createStyle (preset.style);
    EffectStackRenderer renderer (photo, *effect);
    LayerStateOptions options;
    options.privateSpotlights = true;
    effect->loadState (preset.state, options);
    return renderer.render (false);
}

/** The plain greyscale of a photo: the mean of red, green and blue. */
Tones plainGrey (const SxImageRgbaBytes& photo)
{
    OwnedImage grey (photo.clone());
    for (int y = 0; y < grey->getHeight(); ++y)
    {
        uint8_t* p = grey->getRowPointer (y);
        for (int x = 0; x < grey->getWidth(); ++x, p += 4)
            p[argb::redByte] = p[argb::greenByte] = p[argb::blueByte]
                = (uint8_t) ((p[argb::redByte] + p[argb::greenByte] + p[argb::blueByte]) / 3);
    }
    return measure (*grey);
}

/** Where the preset's toning takes a mid-grey, and by how many levels at most. */
std::pair<PackedArgb, int> tonedMidGrey (const BlackWhiteParameters& p)
{
    uint8_t pixel[4] = {};
    pixel[argb::alphaByte] = 255;
    pixel[argb::redByte] = pixel[argb::greenByte] = pixel[argb::blueByte] = 128;
    ToningRow (p.toneColour, 0.875f * p.toneStrength) (pixel, 1);
    int shift = 0;
    for (int c : { argb::redByte, argb::greenByte, argb::blueByte })
        shift = std::max (shift, std::abs ((int) pixel[c] - 128));
    return { argb::pack (255, pixel[argb::redByte], pixel[argb::greenByte], pixel[argb::blueByte]), shift };
}

juce::Image juceImage (SxImageRgbaBytes& picture)
{
    juce::Image image;
    picture.toJuceImage (image);
    return image;
}

/** The named photos in colour and under every preset: a block per style, a cell per preset
    holding the photos side by side.
*/
bool writeSheet (const juce::File& file, const std::vector<Preset>& presets, std::vector<Photo*> shown)
{
    constexpr int tileWidth = 150, gap = 6, labelHeight = 18, columns = 4;
    const int tileHeight = 100;
    const int cellWidth = (int) shown.size() * (tileWidth + 2) + gap, cellHeight = tileHeight + labelHeight;
    std::vector<juce::String> styles { "bw", "murovel", "infrared" };
    const std::vector<juce::String> titles { "Zezor & Vurud", "Murovel B&W", "Infrared" };

    int height = gap;
    for (const auto& style : styles)
    {
        const int cells = 1 + (int) std::count_if (presets.begin(), presets.end(), [&] (const Preset& p) { return p.style == style; });
        height += 24 + ((cells + columns - 1) / columns) * cellHeight + gap;
    }
    juce::Image sheet (juce::Image::RGB, gap + columns * cellWidth, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff1c1c1c));

    // Each tile shows the middle of the photo at the tile's 3:2.
    const auto drawTile = [&] (SxImageRgbaBytes& picture, int x, int y) {
        const auto image = juceImage (picture);
        const int w = image.getWidth(), h = image.getHeight();
        const int cropW = std::min (w, h * 3 / 2), cropH = std::min (h, w * 2 / 3);
        g.drawImage (image, x, y, tileWidth, tileHeight, (w - cropW) / 2, (h - cropH) / 2, cropW, cropH);
    };

    int y = gap;
    for (size_t s = 0; s < styles.size(); ++s)
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (18.0f, juce::Font::bold));
        g.drawText (titles[s], gap, y, sheet.getWidth(), 24, juce::Justification::centredLeft);
        y += 24;

        int cell = 0;
        const auto place = [&] (const juce::String& label, const std::function<OwnedImage (Photo&)>& picture) {
            const int x = gap + (cell % columns) * cellWidth, top = y + (cell / columns) * cellHeight;
            for (size_t i = 0; i < shown.size(); ++i)
                if (auto made = picture (*shown[i]))
                    drawTile (*made, x + (int) i * (tileWidth + 2), top);
            g.setColour (juce::Colours::lightgrey);
            g.setFont (juce::Font (13.0f));
            g.drawText (label, x, top + tileHeight, cellWidth - gap, labelHeight, juce::Justification::centredLeft);
            ++cell;
        };
        place ("the photos", [] (Photo& photo) { return OwnedImage (photo.preview->clone()); });
        for (const auto& preset : presets)
            if (preset.style == styles[s])
                place (preset.name.replaceCharacter ('_', ' '), [&] (Photo& photo) { return render (preset, *photo.preview); });
        y += ((cell + columns - 1) / columns) * cellHeight + gap;
    }

    // A JPEG keeps the sheet small enough for the repository; a PNG is for looking closely.
    JPEGFileFormat jpeg;
    jpeg.setQuality (0.86f);
    PNGFileFormat png;
    juce::ImageFileFormat& format = file.hasFileExtension ("png") ? (juce::ImageFileFormat&) png : jpeg;
    return AtomicFileWriter::write (file, [&] (juce::OutputStream& out) { return format.writeImageToStream (sheet, out); }).wasOk();
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    if (argc != 3 && argc != 7)
    {
        std::fprintf (stderr, "usage: %s <photo folder> <preset folder> [<sheet.jpg> <photo> <photo> <photo>]\n", argv[0]);
        return 2;
    }
    const auto here = juce::File::getCurrentWorkingDirectory();

    std::vector<Photo> photos;
    auto photoFiles = here.getChildFile (argv[1]).findChildFiles (juce::File::findFiles, false, "*.jpg");
    photoFiles.sort();
    for (const auto& file : photoFiles)
    {
        juce::String problem;
        auto full = toolsupport::loadPhoto (file, &problem);
        if (full == nullptr)
        {
            std::fprintf (stderr, "%s\n", problem.toRawUTF8());
            return 1;
        }
        auto preview = toolsupport::scaledToLongSide (*full, toolsupport::previewLongSide);
        const auto grey = plainGrey (*preview);
        photos.push_back ({ file.getFileNameWithoutExtension(), std::move (preview), grey });
    }

    std::vector<Preset> presets;
    auto presetFiles = here.getChildFile (argv[2]).findChildFiles (juce::File::findFiles, false, "*.pre");
    presetFiles.sort();
    for (const auto& file : presetFiles)
    {
        Preset preset { file.getFileNameWithoutExtension(), styleOf (file.getFileName()), {} };
        if (! toolsupport::readPresetFile (file, preset.state))
        {
            std::fprintf (stderr, "cannot read the preset %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
        presets.push_back (std::move (preset));
    }
    if (photos.empty() || presets.empty())
    {
        std::fprintf (stderr, "no photos or no presets\n");
        return 1;
    }

    std::printf ("%d presets on %d photos (%s) at %d pixels on the longer side.\n\n", (int) presets.size(),
                 (int) photos.size(), juce::StringArray ([&] {
                     juce::StringArray names;
                     for (const auto& p : photos)
                         names.add (p.name);
                     return names;
                 }()).joinIntoString (", ").toRawUTF8(),
                 toolsupport::previewLongSide);
    std::printf ("| preset | photos outside | lowest mean | highest mean | most crushed beyond grey %% | most blown beyond grey %% "
                 "| red / green / blue | toned mid-grey | verdict |\n");
    std::printf ("|---|---:|---:|---:|---:|---:|---|---|---|\n");

    int failures = 0;
    for (const auto& preset : presets)
    {
        juce::StringArray outside;
        double lowest = 255.0, highest = 0.0, crushed = -1.0, blown = -1.0;
        for (auto& photo : photos)
        {
            const auto picture = render (preset, *photo.preview);
            const auto t = picture != nullptr ? measure (*picture) : Tones();
            const double moreCrushed = t.crushed - photo.grey.crushed, moreBlown = t.blown - photo.grey.blown;
            lowest = std::min (lowest, t.mean);
            highest = std::max (highest, t.mean);
            crushed = std::max (crushed, moreCrushed);
            blown = std::max (blown, moreBlown);
            if (t.mean < lowestMean || t.mean > highestMean || moreCrushed > crushedLimit || moreBlown > blownLimit)
                outside.add (photo.name);
        }

        auto effect = toolsupport::createStyle (preset.style);
        LayerStateOptions options;
        options.privateSpotlights = true;
        effect->loadState (preset.state, options);
        const auto& p = effect->getParameters();
        const auto [toned, shift] = tonedMidGrey (p);

        juce::StringArray faults;
        if (outside.size() > photosAllowedOutside)
            faults.add ("outside the limits on " + juce::String (outside.size()) + " photos");
        if (lowest < failingMean)
            faults.add ("too dark");
        if (preset.style == "infrared" && ! (p.green > p.red && p.red > p.blue))
            faults.add ("not green most, blue least");
        if (p.toneStrength > 0.0f && shift < toneShiftNeeded)
            faults.add ("toning too faint");
        failures += faults.isEmpty() ? 0 : 1;

        const auto tone = p.toneStrength > 0.0f
                              ? juce::String::formatted ("%d, %d, %d (%d levels)", argb::red (toned), argb::green (toned), argb::blue (toned), shift)
                              : juce::String ("untoned");
        std::printf ("| %s | %s | %.1f | %.1f | %.1f | %.1f | %.2f / %.2f / %.2f | %s | %s |\n",
                     preset.name.replaceCharacter ('_', ' ').toRawUTF8(),
                     outside.isEmpty() ? "0" : (juce::String (outside.size()) + ": " + outside.joinIntoString (", ")).toRawUTF8(), lowest, highest, 100.0 * crushed,
                     100.0 * blown, p.red, p.green, p.blue, tone.toRawUTF8(),
                     faults.isEmpty() ? "pass" : faults.joinIntoString ("; ").toRawUTF8());
        std::fflush (stdout);
    }
    std::printf ("\n%d of %d presets pass.\n", (int) presets.size() - failures, (int) presets.size());

    if (argc == 7)
    {
        std::vector<Photo*> shown;
        for (int i = 4; i < 7; ++i)
        {
            const auto found = std::find_if (photos.begin(), photos.end(), [&] (const Photo& p) { return p.name == argv[i]; });
            if (found == photos.end())
            {
                std::fprintf (stderr, "no photo named %s in the folder\n", argv[i]);
                return 1;
            }
            shown.push_back (&*found);
        }
        if (! writeSheet (here.getChildFile (argv[3]), presets, shown))
        {
            std::fprintf (stderr, "cannot write the contact sheet %s\n", argv[3]);
            return 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
