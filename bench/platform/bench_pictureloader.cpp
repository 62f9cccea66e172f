// A 1000 x 1500 cover decoded by the loader against a plain libjpeg loop of
// the kind djpeg runs (RGB scanlines into one buffer). The loader must stay
// within 1.5 times of the plain loop.
#include "platform/pictureloader.h"
#include "../../tests/dbui/jpegsample.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Encoded once, on the first call, at quality 85 and outside any timing, so both benchmarks decode
// identical bytes.
const QByteArray &cover()
{
    static const QByteArray bytes = testdata::encodeJpeg(testdata::samplePicture(1000, 1500), 85);
    return bytes;
}

} // namespace

static void BM_PlainLibjpegDecode(benchmark::State &state)
{
    const QByteArray &bytes = cover();
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        // All libjpeg state is created and destroyed inside the loop, so setup is timed just as it
        // is in one loader call.
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&cinfo, TRUE);
        // The output colour space has to be set after the header is read and before the
        // decompression starts, which fixes output_components.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
        // With RGB the buffer takes 1000 × 1500 × 3 = 4,500,000 bytes; after the first run,
        // resizing to the same size does not reallocate.
        pixels.resize(stride * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
            // One scanline per call, each written at its own row offset inside the single buffer.
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PlainLibjpegDecode)->Unit(benchmark::kMillisecond);

static void BM_PictureLoaderJpeg(benchmark::State &state)
{
    const QByteArray &bytes = cover();
    for (auto _ : state) {
        auto r = platform::PictureLoader::decode(bytes);
        if (!r.ok())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(r.image.constBits());
    }
}
BENCHMARK(BM_PictureLoaderJpeg)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
