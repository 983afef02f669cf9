// Pictures for judging the grain textures by eye (docs/grain/make-pictures.sh runs it):
//
//     murovel_grain_pictures sheet <out.png>
//         the twelve textures side by side: a 1:1 crop of each stored texture, and below it a
//         1:1 crop of the same texture as the final render fits it to a 6000 x 4000 photo.
//     murovel_grain_pictures compare <photo> <preset.pre> <before archive> <out.png>
//         the photo rendered with the preset, grains taken from the before archive (left) and
//         from the built one (right): the whole preview, then 1:1 crops of the preview and of
//         the full-size render.

#include "foundation/ResourceArchive.h"
#include "foundation/Grain.h"
#include "layers/EffectStackRenderer.h"
#include "layers/OwnedImage.h"
#include "tools/ToolSupport.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <memory>

namespace
{
// Side of the square crops in the sheet, and also the smallest texture width and height that
// sheet() accepts.
constexpr int tile = 200;
constexpr int gap = 8;
constexpr int labelHeight = 22;
const juce::Colour background (0xff202020);


/** The w x h grey pixels of a single-channel image whose top left is (x, y). */
juce::Image greyCrop (const SxImageAlphaByte& grey, int x, int y, int w, int h)
{
    // Nothing is clipped here, so the rectangle must lie inside grey. sheet() sees to that by its
    // size check on the texture and by cropping the middle of the photo.
    juce::Image image (juce::Image::RGB, w, h, true);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < h; ++row)
    {
        // The step between pixels comes from the bitmap, because JUCE leaves the byte layout of an
        // RGB image to the image type. All three bytes get the same value, so their order does not
        // matter.
        uint8_t* pixel = data.getLinePointer (row);
        const uint8_t* source = grey.getRowPointer (y + row) + x;
        for (int column = 0; column < w; ++column, pixel += data.pixelStride)
            pixel[0] = pixel[1] = pixel[2] = source[column];
    }
    return image;
}

juce::Image juceImage (SxImageRgbaBytes& picture)
{
    juce::Image image;
    picture.toJuceImage (image);
    return image;
}

// Leaves its colour and font set in g. Text wider than w is shortened with an ellipsis, the
// default of drawText.
void label (juce::Graphics& g, const juce::String& text, int x, int y, int w)
{
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (15.0f));
    g.drawText (text, x, y, w, labelHeight, juce::Justification::centredLeft);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream on an existing file starts at its end, so without this the new PNG would
    // follow the old bytes.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Returns the exit code. The picture is written only after the last texture has been drawn, so one
// unreadable texture means no output at all.
int sheet (const juce::File& out)
{
    const auto names = ResourceArchive::getEntryNames ("Murovel_Grains", false);
    if (names.isEmpty())
    {
        std::fprintf (stderr, "the archive %s holds no grains\n", ResourceArchive::getArchiveFile().getFullPathName().toRawUTF8());
        return 1;
    }

    // Rounds up so that a part-filled last row still gets its space: 12 names give 17 / 6 = 2
    // groups, 13 give 3.
    const int columns = 6, groups = (names.size() + columns - 1) / columns;
    // A group is two crops with their labels and two gaps: 2 * 222 + 16 = 460 pixels high.
    const int cell = tile + gap, groupHeight = 2 * (tile + labelHeight) + 2 * gap;
    juce::Image picture (juce::Image::RGB, gap + columns * cell, labelHeight + groups * groupHeight, true);
    juce::Graphics g (picture);
    g.fillAll (background);
    label (g, "Top: the stored texture at 1:1.  Below: stretched over a 6000 x 4000 photo as the final render does, at 1:1.",
           gap, 0, picture.getWidth() - 2 * gap);

    for (int i = 0; i < names.size(); ++i)
    {
        const OwnedAlphaImage grain (ResourceArchive::loadGrayImage ("Murovel_Grains", names[i]));
        // Also keeps the start of the centred crop below from going negative.
        if (grain == nullptr || grain->getWidth() < tile || grain->getHeight() < tile)
        {
            std::fprintf (stderr, "cannot read %s, or it is smaller than %d pixels\n", names[i].toRawUTF8(), tile);
            return 1;
        }
        // Fills row by row: i = 7 lands in column 1 of group 1, at x = 8 + 208 = 216 and y = 22 +
        // 460 = 482.
        const int x = gap + (i % columns) * cell, y = labelHeight + (i / columns) * groupHeight;
        const int w = grain->getWidth(), h = grain->getHeight();
        g.drawImageAt (greyCrop (*grain, (w - tile) / 2, (h - tile) / 2, tile, tile), x, y);
        label (g, juce::String::formatted ("%s  %d px", names[i].toRawUTF8(), w), x, y + tile, tile);

        // The texture is fitted to the whole photo size, though only the 200 x 200 pixels from
        // (2900, 1900) are shown; fitting it to a tile would not show the scale of the final
        // render.
        SxImageAlphaByte photo (6000, 4000);
        fitGrainTexture (photo, *grain, 1);
        const int y2 = y + tile + labelHeight + gap;
        g.drawImageAt (greyCrop (photo, (6000 - tile) / 2, (4000 - tile) / 2, tile, tile), x, y2);
        label (g, "on the photo", x, y2 + tile, tile);
    }
    return writePng (picture, out) ? 0 : 1;
}

// Makes four renders, two sizes with each archive, and only then lays them out in two columns.
// Photo and preset are the same throughout, so the columns differ by the archive.
int compare (const juce::File& photoFile, const juce::File& presetFile, const juce::File& before, const juce::File& out)
{
    auto full = toolsupport::loadPhoto (photoFile);
    SxPropertySet preset;
    if (full == nullptr || ! toolsupport::readPresetFile (presetFile, preset))
    {
        std::fprintf (stderr, "cannot read the photo or the preset\n");
        return 1;
    }
    // The preview is rendered from a reduced photo, not reduced from the full render, so its grain
    // is laid at preview size.
    auto preview = toolsupport::scaledToLongSide (*full, toolsupport::previewLongSide);

    // The preset's style is named by its file: B_W_, Murovel_ or Infrared_.
    const auto fileName = presetFile.getFileName();
    // The match is case-sensitive, and any other prefix, not just B_W_, ends up as "bw".
    const juce::String style = fileName.startsWith ("Murovel") ? "murovel" : (fileName.startsWith ("Infrared") ? "infrared" : "bw");

    OwnedImage renders[2][2]; // [before, after][preview, full]
    for (int side = 0; side < 2; ++side)
    {
        // The archive is a program-wide setting, so it must be switched before this side's effects
        // are created and rendered. The empty File selects the built archive.
        ResourceArchive::setArchiveFile (side == 0 ? before : juce::File());
        for (int size = 0; size < 2; ++size)
        {
            // A new effect for each render, so that nothing kept from the other size or archive
            // carries over.
            auto effect = toolsupport::createStyle (style);
            LayerStateOptions options;
            options.privateSpotlights = true;
            effect->loadState (preset, options);
            EffectStackRenderer renderer (size == 0 ? *preview : *full, *effect);
            renders[side][size] = renderer.render (size == 1);
            if (renders[side][size] == nullptr)
            {
                std::fprintf (stderr, "the render gave no picture\n");
                return 1;
            }
        }
    }

    const int half = 2; // the whole preview at half size
    // The layout is measured on the "before" preview alone; the "after" one comes from the same
    // photo at the same size.
    const int pw = renders[0][0]->getWidth() / half, ph = renders[0][0]->getHeight() / half;
    const int cropWidth = pw, cropHeight = 300;
    const int column = pw + gap;
    // Must match the steps of y in the drawing loop. For a 1200 x 800 preview, ph is 400 and the
    // height 22 + 400 + 2 * 330 + 30 = 1112; the last label ends at 1104.
    const int height = labelHeight + ph + 2 * (labelHeight + gap + cropHeight) + labelHeight + gap;
    juce::Image picture (juce::Image::RGB, gap + 2 * column, height, true);
    juce::Graphics g (picture);
    g.fillAll (background);

    for (int side = 0; side < 2; ++side)
    {
        const int x = gap + side * column;
        const juce::String which = side == 0 ? "before" : "after";
        label (g, which + ": " + fileName, x, 0, column - gap);

        auto previewImage = juceImage (*renders[side][0]);
        int y = labelHeight;
        g.drawImage (previewImage, x, y, pw, ph, 0, 0, previewImage.getWidth(), previewImage.getHeight());
        y += ph;
        label (g, which + ": the preview, at half size", x, y, column - gap);
        y += labelHeight + gap;

        // Both crops look at the middle of the picture.
        const int cx = (previewImage.getWidth() - cropWidth) / 2, cy = (previewImage.getHeight() - cropHeight) / 2;
        // Source and target have the same size, so the pixels are copied without scaling, which
        // would blur or sharpen the grain.
        g.drawImage (previewImage, x, y, cropWidth, cropHeight, cx, cy, cropWidth, cropHeight);
        y += cropHeight;
        label (g, which + ": the preview at 1:1", x, y, column - gap);
        y += labelHeight + gap;

        auto fullImage = juceImage (*renders[side][1]);
        // The crop has as many pixels as the preview's, so it covers a smaller part of the scene.
        // With pw = 600, a 6000 x 4000 render is cropped from (2700, 1850).
        const int fx = (fullImage.getWidth() - cropWidth) / 2, fy = (fullImage.getHeight() - cropHeight) / 2;
        g.drawImage (fullImage, x, y, cropWidth, cropHeight, fx, fy, cropWidth, cropHeight);
        y += cropHeight;
        label (g, which + ": the full-size render at 1:1", x, y, column - gap);
    }
    return writePng (picture, out) ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that JUCE outlives the images and fonts used by both commands.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto here = juce::File::getCurrentWorkingDirectory();
    const juce::String command = argc > 1 ? argv[1] : "";
    // argc counts the program name too. Relative paths start from the working directory;
    // getChildFile takes absolute ones as they are.
    if (command == "sheet" && argc == 3)
        return sheet (here.getChildFile (argv[2]));
    if (command == "compare" && argc == 6)
        return compare (here.getChildFile (argv[2]), here.getChildFile (argv[3]), here.getChildFile (argv[4]),
                        here.getChildFile (argv[5]));

    std::fprintf (stderr, "usage: %s sheet <out.png>\n"
                          "       %s compare <photo> <preset.pre> <before archive> <out.png>\n",
                  argv[0], argv[0]);
    // Differs from the 1 of a failed run, so a script can tell a wrong call from a failure.
    return 2;
}
