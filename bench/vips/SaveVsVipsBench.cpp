// Saving a finished 6000 x 4000 picture: the application's whole save path against libvips
// saving the same pixels, both in this process (bench/README.md, "Saving against libvips"):
//
//     murovel_vips_bench --benchmark_filter=Save
//
// BM_AppSave/<format> starts from the rendered picture as the save command holds it and ends
// with the file closed and in place: flattening onto white (JPEG), handing the rows to the
// writer without a copy, encoding, the EXIF data of a real photo and the resolution, the
// flush to disk and the rename. BM_VipsSave/<format> gives libvips the same pixels as an
// image in memory (red, green, blue; made before timing) and saves them with its defaults
// but for the quality and the compression asked of both: JPEG quality 80, TIFF LZW, PNG at
// libvips' default level and filter.

#include "bench/BenchPictures.h"
#include "foundation/Compositing.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <vector>

namespace
{
constexpr int width = 6000, height = 4000;

enum Format { jpeg, png, tiff };

const char* extensionOf (Format f) { return f == jpeg ? "jpg" : f == png ? "png" : "tif"; }

SxImageRgbaBytes& renderedPicture()
{
    static SxImageRgbaBytes picture = photoLikePicture (width, height);
    return picture;
}

juce::File outputFile (const char* who, Format format)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile (juce::String ("bench-save-") + who + "." + extensionOf (format));
}

void BM_AppSave (benchmark::State& state)
{
    const auto format = (Format) state.range (0);
    auto& picture = renderedPicture();
    const auto out = outputFile ("app", format);
    static const auto exif = platform::readExifDictionary (
        juce::File ("/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg"));

    for (auto _ : state)
    {
        platform::ImageWriteSettings settings;
        settings.format = format == jpeg ? platform::SaveFormat::jpeg
                          : format == png ? platform::SaveFormat::png
                                          : platform::SaveFormat::tiff;
        settings.quality = 80;
        settings.exif = exif;
        if (format == jpeg)
            flattenOntoColor (picture, 0xFFFFFFFFu);
        const platform::StraightArgbImage image (picture.getPixels(), picture.getWidth(), picture.getHeight(), [] {});
        juce::String error;
        if (! platform::writeImageFile (image, out, settings, error))
            state.SkipWithError (error.toRawUTF8());
    }
    state.counters["MB"] = (double) out.getSize() / 1.0e6;
    out.deleteFile();
}

void BM_VipsSave (benchmark::State& state)
{
    const auto format = (Format) state.range (0);
    auto& picture = renderedPicture();
    std::vector<uint8_t> rgb ((size_t) width * height * 3);
    for (size_t i = 0, n = (size_t) width * height; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + (size_t) c] = picture.getPixels()[i * 4 + 1 + (size_t) c];
    const auto image = vips::VImage::new_from_memory (rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR);
    const auto out = outputFile ("vips", format);
    const auto path = out.getFullPathName().toStdString();

    for (auto _ : state)
    {
        switch (format)
        {
            case jpeg: image.jpegsave (path.c_str(), vips::VImage::option()->set ("Q", 80)); break;
            case png: image.pngsave (path.c_str()); break;
            case tiff: image.tiffsave (path.c_str(), vips::VImage::option()->set ("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW)); break;
        }
    }
    state.counters["MB"] = (double) out.getSize() / 1.0e6;
    out.deleteFile();
}

// Each format's two rows one after the other, so that both see the same moment of the machine.
BENCHMARK (BM_AppSave)->Arg (jpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_VipsSave)->Arg (jpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_AppSave)->Arg (tiff)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_VipsSave)->Arg (tiff)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_AppSave)->Arg (png)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_VipsSave)->Arg (png)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
