// Measures the grain as the saved picture shows it, to see that it stays round and fine:
//
//     murovel_grain_correlation [<crops.png>]
//
// renders a flat mid-grey 6000 x 4000 and 4000 x 6000 picture with "Zezor & Vurud" at grain
// strength 1 with each texture of the archive beside the program, high-passes the result (each
// pixel less the mean of the 33 x 33 pixels round it, so that only the grain is left) and
// prints a Markdown table of its correlation at lags 1, 2, 4 and 8 along x and along y. A
// grain passes when x and y differ by at most 0.05 at every lag; the coarsest texture must
// also fall to 0.25 or less at lag 8. With a file name it also writes 1:1 crops of the middle
// of every render. Exits 1 when a texture fails.

#include "foundation/PNGFileFormat.h"
#include "foundation/ResourceArchive.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr int lags[] = { 1, 2, 4, 8 };
constexpr int lagCount = (int) (sizeof (lags) / sizeof (lags[0]));
constexpr int highPassRadius = 16;
constexpr double mostAnisotropy = 0.05;
constexpr double coarsestLag8 = 0.25;
constexpr int cropSize = 200;

/** The green channel less its local mean over a (2 r + 1)² box, clipped at the edges. */
std::vector<float> highPassed (const SxImageRgbaBytes& picture, int r)
{
    const int w = picture.getWidth(), h = picture.getHeight();
    std::vector<double> integral ((size_t) (w + 1) * (size_t) (h + 1), 0.0);
    const auto at = [&] (int x, int y) -> double& { return integral[(size_t) y * (size_t) (w + 1) + (size_t) x]; };
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = picture.getRowPointer (y);
        double running = 0.0;
        for (int x = 0; x < w; ++x)
        {
            running += row[4 * x + argb::greenByte];
            at (x + 1, y + 1) = at (x + 1, y) + running;
        }
    }
    std::vector<float> out ((size_t) w * (size_t) h);
    for (int y = 0; y < h; ++y)
    {
        const int y0 = std::max (0, y - r), y1 = std::min (h, y + r + 1);
        const uint8_t* row = picture.getRowPointer (y);
        for (int x = 0; x < w; ++x)
        {
            const int x0 = std::max (0, x - r), x1 = std::min (w, x + r + 1);
            const double sum = at (x1, y1) - at (x0, y1) - at (x1, y0) + at (x0, y0);
            out[(size_t) y * (size_t) w + (size_t) x]
                = (float) (row[4 * x + argb::greenByte] - sum / (double) ((x1 - x0) * (y1 - y0)));
        }
    }
    return out;
}

/** The normalised correlation of the field with itself shifted by lag along x or along y. */
double correlation (const std::vector<float>& field, int w, int h, int lag, bool alongX)
{
    double product = 0.0, squares = 0.0;
    for (int y = 0; y + (alongX ? 0 : lag) < h; ++y)
        for (int x = 0; x + (alongX ? lag : 0) < w; ++x)
        {
            const float v = field[(size_t) y * (size_t) w + (size_t) x];
            const float shifted = alongX ? field[(size_t) y * (size_t) w + (size_t) (x + lag)]
                                         : field[(size_t) (y + lag) * (size_t) w + (size_t) x];
            product += (double) v * shifted;
            squares += (double) v * v;
        }
    return squares > 0.0 ? product / squares : 0.0;
}

OwnedImage renderFlatGrey (int width, int height, const juce::String& grain)
{
    OwnedImage photo (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
    {
        uint8_t* p = photo->getRowPointer (y);
        for (int x = 0; x < width; ++x, p += 4)
        {
            p[argb::alphaByte] = 255;
            p[argb::redByte] = p[argb::greenByte] = p[argb::blueByte] = 128;
        }
    }
    BlackWhite effect;
    effect.setUsesPrivateSpotlights (true);
    effect.getSpotlights().clear();
    auto& p = effect.getParameters();
    p.contrast = 0.0f;
    p.darkenBrighten = 0.0f;
    p.softenSharpen = 0.0f;
    p.toneStrength = 0.0f;
    p.grainFileName = grain;
    p.grainStrength = 1.0f;
    EffectStackRenderer renderer (*photo, effect);
    return renderer.render (true);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto names = ResourceArchive::getEntryNames (BlackWhite::grainGroup, false);
    if (names.isEmpty())
    {
        std::fprintf (stderr, "the archive %s holds no grains\n", ResourceArchive::getArchiveFile().getFullPathName().toRawUTF8());
        return 1;
    }

    struct Size
    {
        int width, height;
    };
    const Size sizes[] = { { 6000, 4000 }, { 4000, 6000 } };
    constexpr int gap = 6, labelHeight = 20;
    // Two textures a row, each on both pictures.
    juce::Image crops (juce::Image::RGB, gap + 4 * (cropSize + gap), (names.size() + 1) / 2 * (cropSize + labelHeight + gap) + gap, true);
    juce::Graphics g (crops);
    g.fillAll (juce::Colour (0xff1c1c1c));

    std::printf ("Flat grey 128 rendered at grain strength 1, high-passed over %d x %d pixels; correlation along x / y.\n\n",
                 2 * highPassRadius + 1, 2 * highPassRadius + 1);
    std::printf ("| texture | texture size | picture | lag 1 | lag 2 | lag 4 | lag 8 | largest x - y | verdict |\n");
    std::printf ("|---|---|---|---|---|---|---|---:|---|\n");
    int failures = 0;
    for (int t = 0; t < names.size(); ++t)
    {
        const OwnedAlphaImage texture (ResourceArchive::loadGrayImage (BlackWhite::grainGroup, names[t]));
        const juce::String textureSize = texture != nullptr ? juce::String (texture->getWidth()) + " x " + juce::String (texture->getHeight()) : "unreadable";
        for (int s = 0; s < 2; ++s)
        {
            const auto picture = renderFlatGrey (sizes[s].width, sizes[s].height, names[t]);
            if (picture == nullptr)
            {
                std::fprintf (stderr, "the render with %s gave no picture\n", names[t].toRawUTF8());
                return 1;
            }
            const auto field = highPassed (*picture, highPassRadius);
            juce::String cells;
            double largest = 0.0, lag8 = 0.0;
            for (int lag : lags)
            {
                const double x = correlation (field, sizes[s].width, sizes[s].height, lag, true);
                const double y = correlation (field, sizes[s].width, sizes[s].height, lag, false);
                largest = std::max (largest, std::abs (x - y));
                lag8 = lag == lags[lagCount - 1] ? std::max (x, y) : lag8;
                cells += juce::String::formatted (" %.3f / %.3f |", x, y);
            }
            juce::StringArray faults;
            if (largest > mostAnisotropy)
                faults.add ("stretched");
            if (t == names.size() - 1 && lag8 > coarsestLag8)
                faults.add ("blotchy at lag 8");
            failures += faults.isEmpty() ? 0 : 1;
            std::printf ("| %s | %s | %d x %d |%s %.3f | %s |\n", names[t].toRawUTF8(), textureSize.toRawUTF8(), sizes[s].width,
                         sizes[s].height, cells.toRawUTF8(), largest, faults.isEmpty() ? "pass" : faults.joinIntoString ("; ").toRawUTF8());
            std::fflush (stdout);

            juce::Image image;
            picture->toJuceImage (image);
            const int x = gap + ((t % 2) * 2 + s) * (cropSize + gap), y = gap + (t / 2) * (cropSize + labelHeight + gap);
            g.drawImage (image, x, y, cropSize, cropSize, (sizes[s].width - cropSize) / 2, (sizes[s].height - cropSize) / 2, cropSize,
                         cropSize);
            g.setColour (juce::Colours::lightgrey);
            g.setFont (juce::Font (13.0f));
            g.drawText (names[t] + juce::String::formatted (" on %d x %d, 1:1", sizes[s].width, sizes[s].height), x,
                        y + cropSize, cropSize, labelHeight, juce::Justification::centredLeft);
        }
    }

    if (argc > 1)
    {
        PNGFileFormat png;
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
        if (! AtomicFileWriter::write (file, [&] (juce::OutputStream& out) { return png.writeImageToStream (crops, out); }).wasOk())
        {
            std::fprintf (stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
