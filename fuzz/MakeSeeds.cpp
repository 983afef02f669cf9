// Writes the seed corpus of every harness with the program's own writers:
//
//     murovel_fuzz_seeds <corpus folder>
//
// Each harness gets a folder of its name holding small, valid inputs of its format.

#include "files/HostExchange.h"
#include "files/PresetContainer.h"
#include "files/ProjectFile.h"
#include "foundation/ColorHistoryFile.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/MemoryBlockText.h"
#include "foundation/PNGFileFormat.h"
#include "foundation/RAWJuceImageFormat.h"
#include "foundation/ResourceArchive.h"
#include "foundation/ResourceArchiveWriter.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/BlobStore.h"
#include "layers/EffectStackRenderer.h"
#include "layers/LayerRegistry.h"
#include "layers/PropertySetText.h"
#include "tools/ToolSupport.h"
#include "files/PhotosSidecar.h"
#include "platform/SettingsFile.h"

#include <gif_lib.h>
#include <sqlite3.h>

#include <cstdio>

namespace
{
// Set by main before the first seed function runs. Besides the harness folders it briefly holds
// the temporary files of writers that only write to disk; each function deletes its own.
juce::File corpusRoot;

// Covers a style class, a path, text and a gradient that has no stops of its own: h takes them
// from g through xlink:href, and the circle is filled with h.
const char blueSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 16 16\">"
                       "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#00f\"/><stop offset=\"1\" stop-color=\"#fff\"/>"
                       "</linearGradient><linearGradient id=\"h\" xlink:href=\"#g\" x2=\"1\"/></defs><style>.a{fill:#f00}</style>"
                       "<path class=\"a\" d=\"M1 1h14v14H1z\"/><circle cx=\"8\" cy=\"8\" r=\"5\" fill=\"url(#h)\"/>"
                       "<text x=\"2\" y=\"12\" font-size=\"6\">a</text></svg>";

// What the icon reader leaves out before drawing: pictures, use references and clip paths.
const char referencesSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"8\" height=\"8\">"
                             "<clipPath id=\"k\"><rect id=\"r\" width=\"4\" height=\"4\"/></clipPath>"
                             "<g clip-path=\"url(#k)\"><use xlink:href=\"#r\" x=\"1\"/><rect width=\"8\" height=\"8\"/></g>"
                             "<image width=\"2\" height=\"2\" xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>"
                             "<svg x=\"4\" viewBox=\"0 0 1 1\"><polygon points=\"0,0 1,0 1,1\" style=\"fill:#0f0;stroke:#000\"/></svg></svg>";
// Counts failures instead of stopping at the first, so that one bad write does not cost the
// remaining seeds; main turns the count into the exit code.
int failures = 0;

// The other two overloads end here. The harness name becomes the folder name, and a second seed of
// the same harness and name replaces the first.
void seed (const juce::String& harness, const juce::String& name, const void* data, size_t size)
{
    const auto folder = corpusRoot.getChildFile (harness);
    folder.createDirectory();
    if (! folder.getChildFile (name).replaceWithData (data, size))
        ++failures;
}

void seed (const juce::String& harness, const juce::String& name, const juce::MemoryBlock& block)
{
    seed (harness, name, block.getData(), block.getSize());
}

// Written as UTF-8 without the terminating zero, which getNumBytesAsUTF8 does not count.
void seed (const juce::String& harness, const juce::String& name, const juce::String& text)
{
    seed (harness, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// A picture whose channels vary with the position, so that swapped rows, columns or channels would
// show. The casts wrap on purpose-free small sizes too: at x = 7 the red value 280 becomes 24, and
// with alpha the value 260 at x = 10 becomes 4.
juce::Image picture (int width, int height, bool alpha)
{
    juce::Image image (alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((uint8_t) (x * 40), (uint8_t) (y * 50), (uint8_t) (x * y * 9),
                                                  (uint8_t) (alpha ? 60 + x * 20 : 255)));
    return image;
}

juce::MemoryBlock encoded (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// giflib's output callback. UserData is the stream given to EGifOpen, and returning the full
// length tells giflib that the bytes were taken.
int writeGifBytes (GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<juce::MemoryOutputStream*> (gif->UserData)->write (bytes, (size_t) length);
    return length;
}

/** A small GIF from giflib's encoder: a palette of four, optionally transparent and interlaced. */
juce::MemoryBlock gifOf (int width, int height, bool transparent, bool interlaced)
{
    juce::MemoryOutputStream out;
    int error = 0;
    GifFileType* gif = EGifOpen (&out, writeGifBytes, &error);
    // giflib makes a colour map only for a count that is a power of two, so a change of palette
    // size must keep to 2, 4, 8 and so on.
    GifColorType colours[4] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    ColorMapObject* map = GifMakeMapObject (4, colours);
    // Selects GIF89a, the version that has graphics control extensions. It must come before the
    // screen descriptor, since the version is written in the header ahead of it.
    EGifSetGifVersion (gif, true);
    EGifPutScreenDesc (gif, width, height, 2, 0, map);
    if (transparent)
    {
        // No disposal, no user input, no delay, and palette index 3 (white) as the transparent
        // one. The extension applies to the image that follows, so it goes out before the image
        // descriptor.
        GraphicsControlBlock control { 0, false, 0, 3 };
        GifByteType extension[4];
        const auto length = EGifGCBToExtension (&control, extension);
        EGifPutExtension (gif, GRAPHICS_EXT_FUNC_CODE, (int) length, extension);
    }
    EGifPutImageDesc (gif, 0, 0, width, height, interlaced, nullptr);
    std::vector<GifPixelType> line ((size_t) width);
    for (int y = 0; y < height; ++y)
    {
        // Diagonal stripes; the remainder keeps each index within the four palette entries. At x =
        // 3, y = 2 the index is 5 % 4 = 1, green.
        for (int x = 0; x < width; ++x)
            line[(size_t) x] = (GifPixelType) ((x + y) % 4);
        EGifPutLine (gif, line.data(), width);
    }
    // Closing writes the end of the file, so the bytes may be taken from the stream only
    // afterwards. The map is freed separately because giflib works with a copy of it.
    EGifCloseFile (gif, &error);
    GifFreeMapObject (map);
    return out.getMemoryBlock();
}

// A set with one colour picture and one grey picture, each with a path and a count beside it. The
// numbering starts at 0, so a count of 1 goes with the suffix 0.
SxPropertySet setWithImages()
{
    // Images enter a set through the XML form; this is the form a preset carries them in.
    SxPropertySet source;
    // The o with umlaut is given as its two UTF-8 bytes, which takes a non-ASCII value through the
    // XML form. The hex escape ends at the r, as that is no hex digit.
    source.setStringValue ("name", juce::String::fromUTF8 ("K\xc3\xb6rnung"));
    source.setFloatValue ("strength", 0.15f);
    SxImageRgbaBytes colour (picture (3, 2, true));
    colour.writeToPropertySet (source, "propertyImage0", false);
    source.setStringValue ("propertyPath0", "a.png");
    source.setIntValue ("propertyImageCount", 1);
    SxImageAlphaByte grey (4, 2);
    grey.setPixel (200, 1, 1);
    grey.writeToPropertySet (source, "propertyAlphaImage0", false);
    source.setStringValue ("propertyAlphaPath0", "b.png");
    source.setIntValue ("propertyAlphaImageCount", 1);
    return source;
}

void propertySetSeeds()
{
    SxPropertySet plain;
    plain.setStringValue ("key", "value");
    plain.setIntValue ("count", 3);
    // The XML text is made before the new key is stored, so the nested copy holds only "key" and
    // "count" and not itself.
    plain.setStringValue ("nested", xmlTextOf (plain));
    juce::MemoryOutputStream binary;
    plain.writeToStream (binary);
    seed ("PropertySetBinaryFuzzer", "plain", binary.getMemoryBlock());

    seed ("PropertySetXmlFuzzer", "plain.xml", plain.createXml()->toString());
    seed ("PropertySetXmlFuzzer", "images.xml", setWithImages().createXml()->toString());
}

// Gets the compressed bytes of a picture by storing it in a set and decoding the text found there,
// then wraps them in the different framings the harness is to meet.
void setImageSeeds()
{
    SxImageRgbaBytes colour (picture (3, 2, true));
    SxPropertySet set;
    colour.writeToPropertySet (set, "i", false);
    juce::MemoryBlock compressed;
    // writeToPropertySet builds its keys from the given name, so the picture stored as "i" has its
    // data under "i_data".
    memoryBlockText::decode (set.getValue ("i_data"), compressed);
    for (const char mode : { 1, 2 })
    {
        // The same compressed bytes follow a different first byte each time. The cast to int in
        // the name below gives "compressed-1" rather than the character with code 1.
        juce::MemoryBlock withMode (&mode, 1);
        withMode.append (compressed.getData(), compressed.getSize());
        seed ("SetImageFuzzer", "compressed-" + juce::String ((int) mode), withMode);
    }

    // The reader's mode byte, "IMAG", the length, then the compressed bytes.
    juce::MemoryOutputStream stream;
    stream.writeByte (0);
    stream.write ("IMAG", 4);
    // JUCE writes the int in little-endian order: a length of 300 becomes 2C 01 00 00.
    stream.writeInt ((int) compressed.getSize());
    stream.write (compressed.getData(), compressed.getSize());
    seed ("SetImageFuzzer", "imag-stream", stream.getMemoryBlock());

    const uint8_t raw[] = { 3, 3, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 };
    seed ("SetImageFuzzer", "raw", raw, sizeof (raw));

    colour.writeSwapFile ("seed.swap");
    juce::MemoryBlock swap;
    // The swap file lies where swapFileFor puts it, not in the corpus, so it is read back from
    // there and deleted once its bytes are in memory.
    SxImageRgbaBytes::swapFileFor ("seed.swap").loadFileAsData (swap);
    seed ("SwapFileFuzzer", "swap", swap);
    SxImageRgbaBytes::deleteSwapFile ("seed.swap");
}

void imageSeeds()
{
    PNGFileFormat png;
    JPEGFileFormat jpeg;
    RAWJuceImageFormat raw;
    seed ("ImageLookupFuzzer", "rgb.png", encoded (png, picture (5, 4, false)));
    seed ("ImageLookupFuzzer", "argb.png", encoded (png, picture (5, 4, true)));
    // 9 x 7 is no multiple of JPEG's 8-pixel block, so the right and bottom edges end in partly
    // used blocks. The 17 x 11 photo below does the same.
    seed ("ImageLookupFuzzer", "small.jpg", encoded (jpeg, picture (9, 7, false)));
    seed ("ImageLookupFuzzer", "plain.gif", gifOf (5, 4, false, false));
    // Nine rows give every interlace pass something to do: rows 0 and 8, then 4, then 2 and 6,
    // then 1, 3, 5 and 7.
    seed ("ImageLookupFuzzer", "interlaced.gif", gifOf (5, 9, true, true));
    seed ("ImageLookupFuzzer", "small.jra", encoded (raw, picture (3, 2, true)));
    seed ("RawFormatFuzzer", "small.jra", encoded (raw, picture (3, 2, true)));

    // The photo reader's seeds: a plain JPEG and the same with an EXIF block that gives the
    // resolution (big-endian, 300 x 100 per inch) right after the start marker.
    const auto photo = encoded (jpeg, picture (17, 11, false));
    seed ("JpegPhotoFuzzer", "plain.jpg", photo);
    // The segment length 62 counts itself and all after it, but not the two marker bytes: 64 bytes
    // in total. Offsets count from "MM": the directory at 8 takes 2 + 2 * 12 + 4 = 30 bytes, so
    // the two fractions lie at 38 and 46. 300 is stored as 1, 44 (256 + 44). Adding an entry moves
    // the offsets and the length.
    const uint8_t exif[] = { 0xFF, 0xE1, 0, 62, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                             0, 2, 0x01, 0x1A, 0, 5, 0, 0, 0, 1, 0, 0, 0, 38, 0x01, 0x1B, 0, 5, 0, 0, 0, 1, 0, 0, 0, 46,
                             0, 0, 0, 0, 0, 0, 1, 44, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 1 };
    juce::MemoryBlock withExif (photo.getData(), 2);
    withExif.append (exif, sizeof (exif));
    withExif.append (static_cast<const char*> (photo.getData()) + 2, photo.getSize() - 2);
    seed ("JpegPhotoFuzzer", "exif.jpg", withExif);
    seed ("RawFormatFuzzer", "rgb.jra", encoded (raw, picture (2, 2, false)));
}

void textSeeds()
{
    const uint8_t bytes[] = { 0, 1, 2, 250, 255, 17, 99 };
    seed ("MemoryBlockTextFuzzer", "bytes", memoryBlockText::encode (bytes, sizeof (bytes)));
    // The empty case: zero bytes, hence no buffer to point at.
    seed ("MemoryBlockTextFuzzer", "empty", memoryBlockText::encode (nullptr, 0));
}

void archiveSeeds()
{
    PNGFileFormat png;
    ResourceArchiveWriter writer (ResourceArchive::currentVersion);
    // Both entries have the same name and differ only in their group, so a lookup by name alone
    // could not tell the picture from its thumbnail.
    writer.addEntry (BlackWhite::grainGroup, "Grain 1.png", encoded (png, picture (4, 4, false)));
    writer.addEntry (BlackWhite::grainThumbnailGroup, "Grain 1.png", encoded (png, picture (2, 2, false)));
    juce::MemoryOutputStream out;
    writer.writeToStream (out);
    seed ("ResourceArchiveFuzzer", "archive", out.getMemoryBlock());
}

void storeSeeds()
{
    const juce::String fileName ("seed-store.db");
    const auto file = blobStoreDatabaseFile (fileName);
    // A file left by an interrupted run would already hold the table and its row, so the database
    // starts from nothing.
    file.deleteFile();
    sqlite3* database = nullptr;
    sqlite3_open (file.getFullPathName().toRawUTF8(), &database);
    // ImageStoreFuzzer lists the keys of "Thumbs"; under another table name this row would not be
    // reached.
    blobStoreCreateTable (database, "Thumbs");
    PNGFileFormat png;
    auto value = encoded (png, picture (3, 3, false));
    // The value is stored scrambled. XOR with the same byte is its own inverse, so applying it
    // once more gives the PNG back.
    for (auto& byte : value)
        byte = (char) ((uint8_t) byte ^ blobStoreScrambleByte);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2 (database, "INSERT INTO Thumbs VALUES ('one', ?)", -1, &statement, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. Parameters count from 1, so
    // this is the one question mark.
    sqlite3_bind_blob (statement, 1, value.getData(), (int) value.getSize(), SQLITE_TRANSIENT);
    sqlite3_step (statement);
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection with
    // statements still open. The file is read only after the close, when the row is fully written.
    sqlite3_finalize (statement);
    sqlite3_close (database);

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    seed ("ImageStoreFuzzer", "store", bytes);
    file.deleteFile();
}

// Saves each style's state as createStyle leaves it for the presets, then the layers of a
// renderer's stack over a small photo. The styles are registered as prototypes along the way, as
// LayerStackFuzzer does before it loads a stack.
void presetAndStackSeeds()
{
    SxImageRgbaBytes photo (picture (8, 6, false));
    std::vector<std::unique_ptr<BlackWhite>> prototypes;
    for (const auto& name : toolsupport::styleNames())
    {
        auto effect = toolsupport::createStyle (name);
        SxPropertySet state;
        effect->saveState (state, {});
        seed ("PresetFuzzer", name + ".pre", state.createXml()->toString());

        // A second instance, apart from the one whose state was saved: registration takes a plain
        // pointer, so the object must live on in the vector after this loop pass.
        prototypes.push_back (toolsupport::createStyle (name));
        registerLayerPrototype (prototypes.back().get());
    }

    auto effect = toolsupport::createStyle ("bw");
    EffectStackRenderer renderer (photo, *effect);
    SxPropertySet stack;
    renderer.getStack().saveLayers (stack, {});
    seed ("LayerStackFuzzer", "stack.xml", stack.createXml()->toString());
    // Unregistered while the vector still owns them; otherwise the registry would be left with
    // pointers to destroyed styles.
    for (auto& prototype : prototypes)
        LayerRegistry::unregisterPrototype (prototype.get());
}
// The photo library's sidecar as the write-back makes it, and desktop entries of image viewers.
void sidecarAndDesktopEntrySeeds()
{
    for (const auto& name : toolsupport::styleNames())
    {
        auto effect = toolsupport::createStyle (name);
        SxPropertySet state;
        effect->saveState (state, {});
        const auto file = corpusRoot.getChildFile ("seed.photosData");
        juce::MemoryBlock bytes;
        // A write that fails skips the load, so each style counts at most one failure here.
        if (photosSidecar::write (file, state).failed() || ! file.loadFileAsData (bytes))
            ++failures;
        seed ("PhotosSidecarFuzzer", name + ".photosData", bytes);
        file.deleteFile();
    }

    // Packs the harder parts of the format into one entry: \s for a space, a quoted program path
    // with a space, escaped quotes within an argument, the codes %c, %i, %k and %U, %% for a plain
    // percent sign, and a second group with an Exec line of its own.
    seed ("DesktopEntryFuzzer", "viewer.desktop",
          juce::String ("[Desktop Entry]\nType=Application\nName=Image\\sViewer\nIcon=viewer\n"
                        "Exec=\"/opt/My Viewer/view\" --title \"%c \\\"x\\\"\" %i %k 100%% %U\n"
                        "MimeType=image/png;image/jpeg;\n[Desktop Action new]\nExec=view --new %f\n"));
    // The plainer counterpart: a comment ahead of the group, Name before Type, an unquoted
    // command, and %f, which stands for a single file where %U takes several.
    seed ("DesktopEntryFuzzer", "editor.desktop",
          juce::String ("# comment\n[Desktop Entry]\nName=Editor\nType=Application\nExec=edit %f %d\n"
                        "TryExec=edit\nHidden=false\nMimeType=image/tiff\n"));
}

// Preset folders: each kind of picture the program writes or finds beside a preset, with a
// preset that embeds its own thumbnail and with none.
void presetThumbnailSeeds()
{
    JPEGFileFormat jpeg;
    PNGFileFormat png;
    RAWJuceImageFormat raw;
    const std::pair<const char*, juce::MemoryBlock> pictures[] = {
        { "jpeg", encoded (jpeg, picture (12, 9, false)) },
        { "png", encoded (png, picture (7, 5, true)) },
        { "gif", gifOf (6, 4, true, false) },
        { "jra", encoded (raw, picture (4, 3, true)) },
        { "none", {} },
    };

    SxPropertySet settings;
    settings.setStringValue ("name", "A 01");
    SxImageRgbaBytes preview (picture (30, 20, false));
    const auto presetFile = corpusRoot.getChildFile ("seed.pre");
    juce::MemoryBlock withThumbnail;
    // The container is written to a file and read back, since its bytes are needed in memory to be
    // placed behind each picture below.
    if (! presetContainer::write (presetFile, settings, &preview) || ! presetFile.loadFileAsData (withThumbnail))
        ++failures;
    presetFile.deleteFile();

    // Five kinds of picture with two forms of preset give ten seeds, from "jpeg-xml" to
    // "none-embedded".
    for (const auto& [kind, bytes] : pictures)
        for (const bool embedded : { false, true })
        {
            juce::MemoryOutputStream out;
            // The length in front marks where the picture ends and the preset begins; the preset
            // runs to the end of the input. For "none" the input is four zero bytes and then the
            // preset.
            out.writeInt ((int) bytes.getSize());
            out << bytes;
            if (embedded)
                out << withThumbnail;
            else
                out << settings.createXml()->toString();
            seed ("PresetThumbnailFuzzer", juce::String (kind) + (embedded ? "-embedded" : "-xml"), out.getMemoryBlock());
        }
}

// Desktop entries naming an icon, with icons of each kind: the program's own pictures and the
// system's real SVG and XPM icons where the machine has them.
void desktopIconSeeds()
{
    JPEGFileFormat jpeg;
    PNGFileFormat png;
    const auto entry = juce::String ("[Desktop Entry]\nType=Application\nName=Viewer\nIcon=viewer\nExec=view %f\n"
                                     "MimeType=image/png;\n");
    // Builds the input layout that DesktopIconFuzzer takes apart, so both must change together.
    // The extension is an index into that harness's list: 0 png, 1 svg, 2 gif, 3 jpg, 4 xpm.
    auto add = [&entry] (const juce::String& name, int extension, const juce::MemoryBlock& icon) {
        juce::MemoryOutputStream out;
        out.writeByte ((char) extension);
        // Little-endian, as the harness reads it: the 90 bytes of this entry are written as 5A 00.
        // The field has two bytes, which bounds how long the entry may grow.
        out.writeShort ((short) entry.getNumBytesAsUTF8());
        out << entry << icon;
        seed ("DesktopIconFuzzer", name, out.getMemoryBlock());
    };
    add ("png", 0, encoded (png, picture (16, 16, true)));
    add ("gif", 2, gifOf (16, 16, false, true));
    add ("jpeg", 3, encoded (jpeg, picture (16, 16, false)));
    // The size of the array includes the terminating zero of the literal; one less keeps it out of
    // the icon file.
    add ("svg", 1, juce::MemoryBlock (blueSvg, sizeof (blueSvg) - 1));
    add ("references.svg", 1, juce::MemoryBlock (referencesSvg, sizeof (referencesSvg) - 1));

    const std::pair<const char*, int> systemIcons[] = {
        { "/usr/share/icons/hicolor/scalable/apps/gvim.svg", 1 },
        { "/usr/share/icons/Adwaita/scalable/places/folder-pictures-symbolic.svg", 1 },
        { "/usr/share/pixmaps/debian-logo.png", 0 },
        { "/usr/share/pixmaps/python3.xpm", 4 },
    };
    for (const auto& [path, extension] : systemIcons)
    {
        juce::MemoryBlock bytes;
        // An icon the machine does not have reports size 0 and then fails to load, so it is passed
        // over without counting as a failure. The size limit keeps large icons out of the corpus.
        // The number of seeds therefore depends on the machine.
        if (juce::File (path).getSize() < 256 * 1024 && juce::File (path).loadFileAsData (bytes))
            add (juce::File (path).getFileName(), extension, bytes);
    }
}

void projectAndHostSeeds()
{
    // Projects as the program saves them, and the oldest form (no writer left) built by hand.
    SxPropertySet stack;
    stack.setIntValue ("LayerCount", 1);
    stack.setStringValue ("ClassName1", "BlackWhite");
    SxImageRgbaBytes photo (picture (5, 3, true));
    const auto project = corpusRoot.getChildFile ("project.tmp");
    // The same photo is passed a second time as the last argument, so the saved project has that
    // optional picture too.
    if (projectFile::write (project, stack, photo, 300.0f, 300.0f, &photo))
    {
        juce::MemoryBlock bytes;
        project.loadFileAsData (bytes);
        seed ("ProjectFileFuzzer", "ver3.jhp", bytes);
    }
    project.deleteFile();

    SxPropertySet holder;
    photo.writeToPropertySet (holder, "p", false);
    juce::MemoryBlock compressed;
    // The way to the compressed bytes is the one setImageSeeds uses, here with the name "p".
    memoryBlockText::decode (holder.getValue ("p_data"), compressed);
    juce::MemoryOutputStream legacy;
    legacy.writeInt (0);
    legacy << stack.createXml()->toString();
    // From this zero byte on, the layout is that of the "imag-stream" seed: the tag, the length,
    // then the compressed bytes.
    legacy.writeByte (0);
    legacy.write ("IMAG", 4);
    legacy.writeInt ((int) compressed.getSize());
    legacy << compressed;
    seed ("ProjectFileFuzzer", "legacy.jhp", legacy.getMemoryBlock());

    // The host's Img file: name, action data, picture record, profile, pixels, mask; one seed
    // per pixel layout, with a mask on the last.
    const int layouts[][3] = { { 0, 1, 1 }, { 1, 1, 2 }, { 0, 10, 2 }, { 2, 3, 3 }, { 3, 3, 4 },
                               { 4, 3, 5 }, { 2, 11, 6 }, { 3, 11, 8 }, { 4, 11, 10 } };
    for (const auto& layout : layouts)
    {
        // The third number of a layout is its bytes per pixel. One more byte pads each row, so
        // that code taking rows as tightly packed would go astray: the last layout has 3 * 10 + 1
        // = 31 bytes per row and 62 in all.
        const int width = 3, height = 2, rowBytes = width * layout[2] + 1;
        const bool masked = layout[1] == 11 && layout[0] == 4;
        juce::MemoryOutputStream img;
        // Each variable part has its length in front. Here 8 covers the seven letters and the
        // terminating zero, while the "ab" below is written without one.
        img.writeInt (8);
        img.write ("Murovel", 8);
        img.writeInt (2);
        img.write ("ab", 2);
        // Fourteen ints, 56 bytes, written in a fixed order. The row length and the mask flag
        // among them have to agree with the pixel and mask bytes written further down.
        for (int v : { layout[0], 0, 0, 0, width, height, layout[1], rowBytes, masked ? 1 : 0, 0, 0, width, height, width })
            img.writeInt (v);
        // A length of zero: no profile bytes follow.
        img.writeInt (0);
        img.writeInt (rowBytes * height);
        // The cast wraps, as 7 * 37 = 259 becomes 3. Since 37 is odd, no value recurs within 256
        // bytes, so a misplaced pixel byte shows up.
        for (int i = 0; i < rowBytes * height; ++i)
            img.writeByte ((char) (i * 37));
        // Without a mask only the zero length is written, and the loop's own condition keeps it
        // from adding bytes. With one, there is a byte per pixel, six here.
        img.writeInt (masked ? width * height : 0);
        for (int i = 0; masked && i < width * height; ++i)
            img.writeByte ((char) (i * 90));
        seed ("HostExchangeFuzzer", "layout-" + juce::String (layout[0]) + "-" + juce::String (layout[1]),
              img.getMemoryBlock());
    }
}

// In-app notifications: a feed record and a reminder file with its picture embedded.
void notificationSeeds()
{
    SxPropertySet feed;
    feed.setStringValue ("notificationID", "spring-2027");
    feed.setStringValue ("imageURL", "https://example.com/notify/spring.png");
    feed.setStringValue ("navigateToURL", "https://example.com/offer");
    feed.setStringValue ("blacklist", "com.tovanel.other, com.tovanel.third");
    seed ("NotificationRecordFuzzer", "feed.xml", feed.createXml()->toString());

    juce::PNGImageFormat png;
    const auto bytes = encoded (png, picture (5, 4, true));
    // Starts as a copy, so the reminder keeps the feed's four values and adds its own.
    SxPropertySet reminder (feed);
    // XML holds text only, so the PNG's bytes go in as encoded text.
    reminder.setStringValue ("image", memoryBlockText::encode (bytes.getData(), bytes.getSize()));
    reminder.setStringValue ("notificationURL", "https://example.com/notify/MacOS.tovaNotification");
    reminder.setStringValue ("productID", "murovelbw");
    seed ("NotificationRecordFuzzer", "reminder.xml", reminder.createXml()->toString());
}

void colorHistorySeeds()
{
    std::vector<PackedArgb> colours;
    // 27 is the limit ColorHistoryFuzzer passes to readColours, so this history is exactly full.
    // No component leaves the range of a byte: the last colour has 234, 229, 78 and 26.
    for (int i = 0; i < 27; ++i)
        colours.push_back (argb::pack ((uint8_t) (i * 9), (uint8_t) (255 - i), (uint8_t) (i * 3), (uint8_t) i));
    seed ("ColorHistoryFuzzer", "history.plist", colorhistory::writeColours ({}, colours));
    // A short history beside an unrelated value, which writeColours is given along with the
    // colours.
    seed ("ColorHistoryFuzzer", "three.plist", colorhistory::writeColours ({ { "lastVersion", "1" } }, { colours[0], colours[1], colours[2] }));
}
/** Settings as the program keeps them, written by the framework's own writer (a layer stack
    nested as XML, as files of earlier versions hold it) and by ours. */
void settingsSeeds()
{
    SxPropertySet stack;
    stack.setStringValue ("effect", "BW");
    stack.setIntValue ("contrast", 40);
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    // A short wrap length spreads the nested XML over several lines, so the stored value contains
    // line breaks as well as markup.
    format.lineWrapLength = 60;

    // False makes the keys case-sensitive.
    juce::StringPairArray values (false);
    values.set ("lastVersionNumber", "1200");
    values.set ("windowSavedState", "fs 0 0 1280 800");
    values.set ("useImageLocation", "1");
    values.set ("backgroundColor.red", "128");
    values.set ("startupLayerSettings", stack.createXml()->toString (format));
    // Holds what a writer has to encode or escape: a non-ASCII letter, an ampersand and angle
    // brackets. CharPointer_UTF8 is needed because a juce::String made from a plain char pointer
    // expects ASCII.
    values.set ("LastDirectory", juce::String (juce::CharPointer_UTF8 ("/home/user/Pictures/caf\xc3\xa9 & <friends>")));

    const auto file = corpusRoot.getChildFile ("framework-settings.plist");
    {
        // The inner scope ends the PropertiesFile before its file is read and deleted; its
        // destructor saves pending changes and could otherwise write the file anew.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile framework (file, options);
        framework.getAllProperties().addArray (values);
        // Values added straight to the array bypass setValue, which would note the change, so the
        // change is marked by hand.
        framework.setNeedsToBeSaved (true);
        if (! framework.save())
            ++failures;
    }
    juce::MemoryBlock written;
    if (! file.loadFileAsData (written))
        ++failures;
    file.deleteFile();
    seed ("SettingsFileFuzzer", "framework.plist", written);
    // The same values as in the framework's file, so the two seeds differ only in the writer.
    seed ("SettingsFileFuzzer", "ours.plist", platform::SettingsFile::writeValues (values));
}
} // namespace

// Returns 0 when all seeds were written, 1 when some step failed, and 2 for a wrong number of
// arguments, in which case nothing is written.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it is.
    corpusRoot = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    corpusRoot.createDirectory();

    propertySetSeeds();
    setImageSeeds();
    imageSeeds();
    textSeeds();
    archiveSeeds();
    storeSeeds();
    presetAndStackSeeds();
    sidecarAndDesktopEntrySeeds();
    projectAndHostSeeds();
    presetThumbnailSeeds();
    desktopIconSeeds();
    notificationSeeds();
    colorHistorySeeds();
    settingsSeeds();
    if (failures > 0)
        std::fprintf (stderr, "%d seeds could not be written\n", failures);
    return failures == 0 ? 0 : 1;
}
