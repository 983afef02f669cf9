// The "Zezor & Vurud" chain written as a libvips pipeline, as a yardstick for our own render
// times (bench/README.md, "libvips comparison"):
//
//     murovel_vips_bench [--benchmark_filter=...]
//
// BM_VipsChain/<long side>/<threads>: 1301 is the preview (1301 x 867), 6000 the full size
// (6000 x 4000); threads is libvips' concurrency (pin the process with taskset to as many
// cores). The steps follow our chain with its constants at the benchmark's settings (those of
// bench/EffectRenderBench.cpp: one spotlight, grain on): a recomb channel mix, duotone toning
// by the pixel's grey, a brightness/contrast lookup table, two clarity passes (unsharp masks
// over a box blur of half-width 1.75 x 80 x scale, made by shrinking, box-filtering and
// expanding), an elliptical spotlight darkening the outside, a Gaussian unsharp mask
// (sigma 4 x scale) and grain from the texture "Grain-03" stretched over the picture. The
// picture is written to memory at the end, so every pixel is computed once per iteration. As
// usual with libvips, the steps that read wide neighbourhoods (clarity, the unsharp mask) read
// a picture made in memory first: pulled through tile by tile, they would compute their whole
// input again for every tile.

#include "foundation/ResourceArchive.h"
#include "foundation/SxImageAlphaByte.h"

#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using vips::VImage;

namespace
{
// The benchmark's effect settings (bench/EffectRenderBench.cpp).
constexpr double red = 0.3, green = 0.3, blue = 0.4;
constexpr double contrast = 0.6, darkenBrighten = 0.1, toneStrength = 0.3, sharpen = 0.3, grainStrength = 0.4;
constexpr double tone[3] = { 103.0, 91.0, 26.0 };
constexpr double spotlightStrength = 0.75;

/** A smooth picture with fine noise, like a photo; 3 bands of bytes in `pixels`, which must
    outlive the image (libvips reads them in place).
*/
VImage photoLike (int width, int height, std::vector<uint8_t>& pixels)
{
    pixels.assign ((size_t) width * (size_t) height * 3, 0);
    uint32_t state = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            state = state * 1664525u + 1013904223u;
            const double u = (double) x / width, v = (double) y / height;
            const int base = (int) (90.0 * std::sin (u * 7.0) * std::cos (v * 5.0) + 120.0 + 40.0 * u);
            const int noise = (int) (state >> 27) - 16;
            uint8_t* p = pixels.data() + ((size_t) y * (size_t) width + (size_t) x) * 3;
            p[0] = (uint8_t) std::clamp (base + 30 + noise, 0, 255);
            p[1] = (uint8_t) std::clamp (base + noise, 0, 255);
            p[2] = (uint8_t) std::clamp (base - 25 + noise, 0, 255);
        }
    return VImage::new_from_memory (pixels.data(), pixels.size(), width, height, 3, VIPS_FORMAT_UCHAR);
}

/** The grain texture the effect would stretch, as a one-band image whose bytes are `pixels`. */
VImage grainTexture (std::vector<uint8_t>& pixels)
{
    const auto grain = ResourceArchive::loadGrayImage ("Murovel_Grains", "Grain-03");
    if (grain == nullptr)
        return VImage::black (1800, 1800).linear (1.0, 127.0).cast (VIPS_FORMAT_UCHAR);
    pixels.assign (grain->getPixels(), grain->getPixels() + grain->getByteCount());
    return VImage::new_from_memory (pixels.data(), pixels.size(), grain->getWidth(), grain->getHeight(), 1, VIPS_FORMAT_UCHAR);
}

/** image + amount x (image - box blur of that half-width), the blur made at a smaller size. */
VImage clarity (const VImage& image, double halfWidth, double amount)
{
    const double shrink = std::max (1.0, halfWidth / 8.0);
    const int box = 2 * (int) std::lround (halfWidth / shrink) + 1;
    std::vector<double> ones ((size_t) box, 1.0);
    VImage mask = VImage::new_matrix (box, 1, ones.data(), box);
    mask.set ("scale", (double) box);

    // Shrunk in two steps: libvips splits its work by output tiles, and a picture shrunk a
    // hundred times in one step is a single tile, made by one thread.
    const int first = std::max (1, (int) std::sqrt (shrink));
    auto small = image.shrink (first, first).copy_memory();
    small = small.resize (first / shrink, VImage::option()->set ("kernel", VIPS_KERNEL_LINEAR));
    small = small.convsep (mask, VImage::option()->set ("precision", VIPS_PRECISION_INTEGER)).copy_memory();
    const auto blurred = small.resize ((double) image.width() / small.width(),
                                       VImage::option()->set ("vscale", (double) image.height() / small.height())
                                                       ->set ("kernel", VIPS_KERNEL_LINEAR));
    return (image + amount * (image - blurred)).cast (VIPS_FORMAT_UCHAR).copy_memory();
}

VImage chain (const VImage& photo, const VImage& grain)
{
    const int width = photo.width(), height = photo.height();
    const double scale = std::max (width, height) / 1024.0;

    // Channel mix to grey.
    double weights[] = { red, green, blue };
    const auto grey = photo.recomb (VImage::new_matrix (3, 1, weights, 3)).cast (VIPS_FORMAT_UCHAR);

    // Duotone: black to the tone colour below mid-grey, the tone colour to white above.
    const std::vector<double> toneColour (tone, tone + 3);
    std::vector<double> toWhite (3), whiteBase (3);
    for (int c = 0; c < 3; ++c)
    {
        toWhite[(size_t) c] = (255.0 - tone[c]) / 127.5;
        whiteBase[(size_t) c] = tone[c] - 127.5 * toWhite[(size_t) c];
    }
    std::vector<double> toTone (3);
    for (int c = 0; c < 3; ++c)
        toTone[(size_t) c] = tone[c] / 127.5;
    const auto shadows = grey.linear (toTone, { 0.0, 0.0, 0.0 });
    const auto highlights = grey.linear (toWhite, whiteBase);
    const auto toned = (grey < 128).ifthenelse (shadows, highlights);
    auto picture = (VImage::bandjoin ({ grey, grey, grey }) * (1.0 - 0.875 * toneStrength) + toned * (0.875 * toneStrength))
                       .cast (VIPS_FORMAT_UCHAR);

    // Brightness and contrast through one 256-entry table.
    const double e = 0.35 * darkenBrighten;
    const double brightness = e * 0.7 * contrast + e * 0.3, curve = 0.15 * contrast;
    auto table = VImage::identity().cast (VIPS_FORMAT_FLOAT) / 255.0;
    table = table + brightness;
    table = (table - 0.5) * (1.0 + curve) + 0.5;
    picture = picture.maplut ((table * 255.0).cast (VIPS_FORMAT_UCHAR)).copy_memory();

    // Two clarity passes.
    const double halfWidth = 1.75 * 80.0 * scale;
    picture = clarity (picture, halfWidth, contrast);
    picture = clarity (picture, halfWidth, 0.3 * contrast);

    // One spotlight in the middle: darkened outside an ellipse with a feathered edge.
    const auto xy = VImage::xyz (width, height);
    const double rx = 0.22 * width, ry = 0.3 * height;
    const auto dx = (xy[0] - 0.5 * width) / rx, dy = (xy[1] - 0.5 * height) / ry;
    const auto distance = (dx * dx + dy * dy).pow (0.5);
    auto outside = (distance - 0.325) / (1.0 - 0.325);
    outside = (outside < 0.0).ifthenelse (0.0, outside);
    outside = (outside > 1.0).ifthenelse (1.0, outside);
    const double opacity = 0.8 * spotlightStrength + 0.2;
    picture = (picture * (1.0 - opacity * outside)).cast (VIPS_FORMAT_UCHAR).copy_memory();

    // Gaussian unsharp mask; like our sharpen, boxes stand in for wide Gaussians.
    const double sigma = 4.0 * scale;
    const auto blurred = picture.gaussblur (sigma, VImage::option()->set (
        "precision", sigma >= 10.0 ? VIPS_PRECISION_APPROXIMATE : VIPS_PRECISION_INTEGER));
    picture = (picture + 0.95 * sharpen * (picture - blurred)).cast (VIPS_FORMAT_UCHAR);

    // Grain stretched (not tiled) over the picture.
    const auto stretched = grain.resize ((double) width / grain.width(),
                                         VImage::option()->set ("vscale", (double) height / grain.height())
                                                         ->set ("kernel", VIPS_KERNEL_LINEAR));
    return (picture + (stretched - 127.0) * (0.75 * grainStrength)).cast (VIPS_FORMAT_UCHAR);
}

void BM_VipsChain (benchmark::State& state)
{
    const bool full = state.range (0) == 6000;
    const int width = full ? 6000 : 1301, height = full ? 4000 : 867;
    vips_concurrency_set ((int) state.range (1));
    vips_cache_set_max (0); // every iteration computes its pixels

    std::vector<uint8_t> photoPixels, grainPixels;
    const auto photo = photoLike (width, height, photoPixels);
    const auto grain = grainTexture (grainPixels);
    for (auto _ : state)
    {
        size_t size = 0;
        void* bytes = chain (photo, grain).write_to_memory (&size);
        benchmark::DoNotOptimize (bytes);
        g_free (bytes);
    }
    // For looking at what the pipeline makes: MUROVEL_VIPS_CHAIN_PNG=<folder> writes each size's picture there.
    if (const char* folder = std::getenv ("MUROVEL_VIPS_CHAIN_PNG"))
        chain (photo, grain).write_to_file ((std::string (folder) + "/vips-chain-" + std::to_string (width) + ".png").c_str());

    state.counters["ns/pixel"] = benchmark::Counter ((double) width * height,
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_VipsChain)->Args ({ 1301, 2 })->Args ({ 1301, 8 })->Args ({ 6000, 2 })->Args ({ 6000, 8 })
    ->Unit (benchmark::kMillisecond)->UseRealTime();

/** The photo the start-up benchmark opens (murovel_bench's BM_StartUpToFirstPaintedPicture):
    MUROVEL_BENCH_PHOTO, or the sample photo. */
std::string benchPhoto()
{
    if (const char* path = std::getenv ("MUROVEL_BENCH_PHOTO"); path != nullptr && *path != 0)
        return path;
    return std::string (MUROVEL_SOURCE_DIR) + "/resources/sample/Dune.jpg";
}

// libvips decoding that photo into memory in this process, as directly as it allows (the
// yardstick for the start-up: the program should show the photo within twice this).
void BM_VipsDecodePhoto (benchmark::State& state)
{
    vips_concurrency_set ((int) state.range (0));
    vips_cache_set_max (0); // every iteration decodes
    const auto path = benchPhoto();
    for (auto _ : state)
    {
        size_t size = 0;
        void* bytes = VImage::new_from_file (path.c_str(), VImage::option()->set ("access", VIPS_ACCESS_SEQUENTIAL))
                          .write_to_memory (&size);
        benchmark::DoNotOptimize (bytes);
        g_free (bytes);
    }
}
BENCHMARK (BM_VipsDecodePhoto)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace

int main (int argc, char** argv)
{
    if (VIPS_INIT (argv[0]) != 0)
        vips_error_exit (nullptr);
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
