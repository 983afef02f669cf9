/*
 * Times opening, decoding, reading the metadata of and saving one real photo, and runs the vips
 * command on the same photo for comparison. Two inputs are prepared on first use and then kept:
 * the decoded picture in memory, which the decode and save benchmarks share, and an uncompressed
 * copy on disk, which the vips save commands read. Timed output goes to the temporary folder.
 */
#include "files/PhotoLoader.h"
#include "foundation/Compositing.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileReader.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Opening and saving a real 5640 x 3172 photo (Debian's mate-backgrounds); bench/README.md
// compares these with the vips command on the same pixels.
namespace
{
const juce::File photoFile ("/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg");

// Loads the photo on the first call and returns the same picture afterwards. Callers fetch it
// before their timing loop, so that the first load is not counted.
OwnedImage& fullSizePicture()
{
    static OwnedImage picture = []
    {
        LoadedPhoto photo;
        (void) photoLoader::load (photoFile, photo);
        // The image is a member of a local variable, which a return statement does not move by
        // itself, so the move has to be written out.
        return std::move (photo.image);
    }();
    return picture;
}

void OpenPhotoJpeg (benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new object in each pass, so allocating and freeing the picture are part of the
        // measured time, unlike in DecodePixelsOnly.
        LoadedPhoto photo;
        if (const auto opened = photoLoader::load (photoFile, photo); opened.failed())
            state.SkipWithError (opened.getMessage().toRawUTF8());
        benchmark::DoNotOptimize (photo.image.get());
    }
}

void DecodePixelsOnly (benchmark::State& state)
{
    // Decodes into the pixels of the shared picture, which already has the photo's size, so no
    // picture is allocated in the loop. Opening the reader is still timed.
    auto& picture = *fullSizePicture();
    for (auto _ : state)
    {
        platform::ImageFileReader reader;
        reader.open (photoFile);
        reader.decodeArgb (picture.getPixels());
    }
}

void ReadExifOnly (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (platform::readExifDictionary (photoFile).entries.size());
}

void SavePhoto (benchmark::State& state, platform::SaveFormat format, const char* extension)
{
    auto& picture = *fullSizePicture();
    const auto out = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String ("bench-save.") + extension);
    platform::ImageWriteSettings settings;
    settings.format = format;
    settings.quality = 90;
    for (auto _ : state)
    {
        // The wrapper is built over the shared picture's own pixels with a callback that does
        // nothing; the picture remains owned by fullSizePicture().
        platform::StraightArgbImage image (picture.getPixels(), picture.getWidth(), picture.getHeight(), [] {});
        juce::String error;
        if (! platform::writeImageFile (image, out, settings, error))
            state.SkipWithError (error.toRawUTF8());
    }
    // The size of the last file written, in millions of bytes. It has to be read before the file
    // is deleted.
    state.counters["MB"] = (double) out.getSize() / 1.0e6;
    out.deleteFile();
}
/** The same work done by the vips command, run from here so that both share one run of the
    machine. Each includes starting the command (a few milliseconds). */
juce::File vipsPicture()
{
    static const juce::File picture = []
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("bench-photo.v");
        // The .v file is vips' own uncompressed format, so the save commands that read it do not
        // spend time decoding a JPEG.
        std::system (("vips copy '" + photoFile.getFullPathName() + "' '" + file.getFullPathName() + "'").toRawUTF8());
        return file;
    }();
    return picture;
}

void RunVips (benchmark::State& state, const juce::String& arguments)
{
    const auto out = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // With /tmp as the temporary folder, "pngsave %in %out/bench-vips.png" becomes "vips pngsave
    // /tmp/bench-photo.v /tmp/bench-vips.png > /dev/null". Building the command calls
    // vipsPicture(), so the one-off copy is made before timing starts.
    const auto command = "vips " + arguments.replace ("%in", vipsPicture().getFullPathName()).replace ("%photo", photoFile.getFullPathName())
                                           .replace ("%out", out.getFullPathName()) + " > /dev/null";
    for (auto _ : state)
        if (std::system (command.toRawUTF8()) != 0)
            state.SkipWithError ("the vips command failed (is libvips-tools installed?)");
}
} // namespace

// Computing the average needs every pixel, which forces a full decode without writing a picture.
BENCHMARK_CAPTURE (RunVips, OpenJpeg, "avg %photo")->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (RunVips, SaveJpeg90, "jpegsave %in %out/bench-vips.jpg --Q 90")->Unit (benchmark::kMillisecond)->UseRealTime();
// Differs from the case above only in chroma subsampling, so the two show what that setting costs.
BENCHMARK_CAPTURE (RunVips, SaveJpeg90Subsampled, "jpegsave %in %out/bench-vips.jpg --Q 90 --subsample-mode on")->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (RunVips, SavePng, "pngsave %in %out/bench-vips.png")->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (OpenPhotoJpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (DecodePixelsOnly)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (ReadExifOnly)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (SavePhoto, Jpeg90, platform::SaveFormat::jpeg, "jpg")->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (SavePhoto, Png, platform::SaveFormat::png, "png")->Unit (benchmark::kMillisecond)->UseRealTime();
