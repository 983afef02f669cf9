#include "files/PhotoLoader.h"
#include "foundation/Compositing.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileReader.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <benchmark/benchmark.h>

// Opening and saving a real 5640 x 3172 photo (Debian's mate-backgrounds); bench/README.md
// compares these with the vips command on the same pixels.
namespace
{
const juce::File photoFile ("/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg");

OwnedImage& fullSizePicture()
{
    static OwnedImage picture = []
    {
        LoadedPhoto photo;
        juce::String error;
        photoLoader::load (photoFile, photo, error);
        return std::move (photo.image);
    }();
    return picture;
}

void OpenPhotoJpeg (benchmark::State& state)
{
    for (auto _ : state)
    {
        LoadedPhoto photo;
        juce::String error;
        if (! photoLoader::load (photoFile, photo, error))
            state.SkipWithError (error.toRawUTF8());
        benchmark::DoNotOptimize (photo.image.get());
    }
}

void DecodePixelsOnly (benchmark::State& state)
{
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
        platform::StraightArgbImage image (picture.getPixels(), picture.getWidth(), picture.getHeight(), [] {});
        juce::String error;
        if (! platform::writeImageFile (image, out, settings, error))
            state.SkipWithError (error.toRawUTF8());
    }
    state.counters["MB"] = (double) out.getSize() / 1.0e6;
    out.deleteFile();
}
} // namespace

BENCHMARK (OpenPhotoJpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (DecodePixelsOnly)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (ReadExifOnly)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (SavePhoto, Jpeg90, platform::SaveFormat::jpeg, "jpg")->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (SavePhoto, Png, platform::SaveFormat::png, "png")->Unit (benchmark::kMillisecond)->UseRealTime();
