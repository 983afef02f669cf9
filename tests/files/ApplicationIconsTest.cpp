/*
 * Checks how an application's icon becomes an image of the asked size, and what happens when the
 * icon file is damaged or refers to things it should not. Each test that loads files writes them
 * into its own temporary folder, laid out like a data directory, and where an icon is looked up
 * passes that folder as the only place to search. loadApplicationIcon starts from the
 * application's icon name or path, loadIconFile from one given file; the SVG parser and the path
 * filter are also called directly. The pictures are plain squares, so the colour of a single pixel
 * tells which one was drawn.
 */
#include "files/ApplicationIcons.h"
#include "foundation/PNGFileFormat.h"
#include "support/TestSupport.h"
#include "DamagedPictures.h"

#include <gtest/gtest.h>

namespace
{
// The icon is a bare name, which has to be found in the data folders; tests that need another name
// or an absolute path overwrite it.
platform::DesktopApplication viewer()
{
    platform::DesktopApplication a;
    a.name = "Viewer";
    a.exec = "viewer %f";
    a.icon = "viewer";
    return a;
}

// The parent folders are created first, as the write cannot succeed without them. Empty bytes
// would leave no file at all, because replaceWithData deletes the target when given nothing to
// write.
juce::File writeFile (const juce::File& folder, const juce::String& path, const std::vector<uint8_t>& bytes)
{
    const auto file = folder.getChildFile (path);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// One opaque colour throughout, so scaling the icon up or down does not change the pixel a test
// reads from its middle.
std::vector<uint8_t> pngOf (juce::Colour colour, int side)
{
    juce::Image image (juce::Image::ARGB, side, side, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    PNGFileFormat().writeImageToStream (image, out);
    const auto* data = static_cast<const uint8_t*> (out.getData());
    // Copied out, because the stream owns the memory and is gone when the function returns.
    return std::vector<uint8_t> (data, data + out.getDataSize());
}

const char* const blueSquare = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>";
} // namespace

TEST (ApplicationIcons, PngAndSvgIconsAreDrawnAtTheAskedSize)
{
    testsupport::TemporaryFolder data;
    // Stored at 48 and asked for at 32, so the width checked below also proves that the picture
    // was scaled.
    writeFile (data.get(), "icons/hicolor/48x48/apps/viewer.png", pngOf (juce::Colours::red, 48));
    writeFile (data.get(), "pixmaps/drawn.svg", damagedpictures::text (blueSquare));

    auto a = viewer();
    const auto icon = applicationIcons::loadApplicationIcon (a, { data.get() }, 32);
    ASSERT_TRUE (icon.isValid());
    EXPECT_EQ (icon.getWidth(), 32);
    EXPECT_EQ (icon.getPixelAt (16, 16), juce::Colours::red);

    a.icon = "drawn";
    const auto drawn = applicationIcons::loadApplicationIcon (a, { data.get() }, 32);
    ASSERT_TRUE (drawn.isValid());
    EXPECT_EQ (drawn.getPixelAt (16, 16), juce::Colours::blue);
}

TEST (ApplicationIcons, DamagedIconsReadAsNothingAndTheNextFileIsUsed)
{
    // The raster files all get the extension .png, so the GIF and the JPEG among them are stored
    // under a name that does not match their content.
    auto cases = damagedpictures::everyFile (".png");
    // XPM is C source; the program has no reader of its own for it and reads none.
    cases.push_back ({ "XPM", ".xpm", damagedpictures::text ("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n") });

    for (const auto& c : cases)
    {
        // A fresh folder for each case; otherwise the green icon written at the end of one case
        // would already be there for the next.
        testsupport::TemporaryFolder data;
        const auto damaged = writeFile (data.get(), "icons/hicolor/48x48/apps/viewer" + c.extension, c.bytes);
        EXPECT_FALSE (applicationIcons::loadIconFile (damaged, 32).isValid()) << c.what;

        // An absolute Icon= path names the damaged file alone: nothing to show.
        auto a = viewer();
        a.icon = damaged.getFullPathName();
        EXPECT_FALSE (applicationIcons::loadApplicationIcon (a, { data.get() }, 32).isValid()) << c.what;

        // Found by name, the next file in the theme's order is drawn instead.
        writeFile (data.get(), "pixmaps/viewer.png", pngOf (juce::Colours::green, 16));
        // The bare name leads to the damaged file under hicolor first, which must be passed over.
        // The green square is 16 wide and drawn at 32, so (16, 16) lies in its middle.
        a.icon = "viewer";
        const auto next = applicationIcons::loadApplicationIcon (a, { data.get() }, 32);
        ASSERT_TRUE (next.isValid()) << c.what;
        EXPECT_EQ (next.getPixelAt (16, 16), juce::Colour (juce::Colours::green)) << c.what;
    }
}

TEST (ApplicationIcons, SvgLeavesOutPicturesAndReferencesThatLoop)
{
    testsupport::TemporaryFolder data;
    // Red marks what must not appear: the same picture is embedded below as data and also named by
    // its path, each time over the whole blue square.
    const auto red = writeFile (data.get(), "red.png", pngOf (juce::Colours::red, 10));
    juce::MemoryBlock redBytes;
    ASSERT_TRUE (red.loadFileAsData (redBytes));
    // The blue square comes first, so either picture would cover it if it were drawn. The second
    // picture uses a namespace prefix, which a comparison with the plain tag name would miss.
    // After them come a use element that refers to itself, a text that contains a reference to
    // itself, and a clip path clipped by itself; following any of these without a stop would never
    // end.
    const auto svg = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                                   " width=\"10\" height=\"10\">"
                                   "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/>"
                                   "<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,")
                     + juce::Base64::toBase64 (redBytes.getData(), redBytes.getSize()) + "\"/>"
                     + "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" xlink:href=\""
                     + red.getFullPathName() + "\"/>"
                     + "<use id=\"u\" xlink:href=\"#u\"/>"
                     + "<text id=\"t\">a<use xlink:href=\"#t\"/></text>"
                     + "<clipPath id=\"k\" clip-path=\"url(#k)\"><rect width=\"1\" height=\"1\"/></clipPath>"
                     + "<rect width=\"1\" height=\"1\" clip-path=\"url(#k)\"/></svg>";

    const auto utf8 = svg.toStdString();
    // Called directly as well, to show that the references that loop still leave a drawing and not
    // a null pointer.
    auto drawable = applicationIcons::parseSvg (utf8.data(), utf8.size());
    ASSERT_NE (drawable, nullptr);
    const auto file = writeFile (data.get(), "mixed.svg", damagedpictures::text (utf8.c_str()));
    const auto image = applicationIcons::loadIconFile (file, 20);
    ASSERT_TRUE (image.isValid());
    // The text reaches above the square, which is drawn in the lower part; no red over it.
    EXPECT_EQ (image.getPixelAt (10, 17), juce::Colours::blue);
}

TEST (ApplicationIcons, PathDataIsPassedOnOnlyAsWholeCommands)
{
    // whole is the expected result: one space between all parts, a closing z written as Z, and
    // numbers spelled as they came. In ".5.5" the second point starts a new number. One bad
    // command empties the whole result, so "M1 1L2" gives "" and not "M 1 1".
    const struct { const char* data; const char* whole; } cases[] = {
        { "M1 1h2v3z", "M 1 1 h 2 v 3 Z" },
        { "m1,1 2,2 3-3.5e1", "m 1 1 l 2 2 l 3 -3.5e1" }, // further sets after a move are lines
        { "M0 0A5 5 0 0 1 10 10Z M1 1", "M 0 0 A 5 5 0 0 1 10 10 Z M 1 1" },
        { "M.5.5L1 1", "M .5 .5 L 1 1" },
        { "", "" },
        // A command without all of its numbers, or text that is no path: nothing is drawn.
        { "M1 1H", "" },
        { "M1 1h441vz11H", "" },
        { "M1 1L2", "" },
        { "1 1", "" },
        { "M1 1 z 2", "" },
        { "M1 1 L x", "" },
        { "M1 1 L 1e", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (applicationIcons::wholePathData (c.data), c.whole) << c.data;

    // The damaged path of a real icon leaves the rest of the drawing in place.
    const auto svg = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                   "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/><path d=\"M1 1h441vz11H\"/></svg>")
                         .toStdString();
    testsupport::TemporaryFolder data;
    const auto image = applicationIcons::loadIconFile (writeFile (data.get(), "path.svg", damagedpictures::text (svg.c_str())), 10);
    ASSERT_TRUE (image.isValid());
    // Blue in the middle shows that the square was kept although the path after it was dropped.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::blue);
}
