// Decoding a 1024x1024 RGBA PNG and a 1024x768 JPEG through the engine's loaders, against libpng and
// libjpeg called directly into a plain buffer on the same files.
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/image_codec.h"

namespace {

using brio::graphics::ImageBuffer;

struct Files {
    std::string png, jpeg;
    std::wstring widePng, wideJpeg;

    Files() {
        const std::string folder =
            std::filesystem::temp_directory_path().string() + "/codec_bench_" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        png = folder + "/picture.png";
        jpeg = folder + "/picture.jpg";
        widePng.assign(png.begin(), png.end());
        wideJpeg.assign(jpeg.begin(), jpeg.end());

        // Smooth gradients with a little noise, like painted game art.
        std::vector<uint32_t> pixels(1024 * 1024);
        uint32_t seed = 1;
        for (uint32_t y = 0; y < 1024; ++y)
            for (uint32_t x = 0; x < 1024; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const uint32_t noise = (seed >> 28) & 7;
                pixels[y * 1024 + x] = ((((x + y) / 8) & 0xFF) << 24) | (((x / 4 + noise) & 0xFF) << 16) |
                                       (((y / 4) & 0xFF) << 8) | ((x ^ y) & 0xFF);
            }
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 1024;
        image.height = 1024;
        image.format = PNG_FORMAT_BGRA;
        png_image_write_to_file(&image, png.c_str(), 0, pixels.data(), 0, nullptr);
        brio::graphics::SaveJpeg(wideJpeg, pixels.data(), 1024, 768, 90);
    }
    ~Files() { std::filesystem::remove_all(std::filesystem::path(png).parent_path()); }
};

const Files& GetFiles() {
    static Files files;
    return files;
}

// libpng with the same transformations as the engine, rows straight into a vector.
bool DirectPng(const char* path, std::vector<uint32_t>& pixels) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_bytep rows[1024];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
    pixels.resize(size_t(width) * height);
    for (png_uint_32 r = 0; r < height && r < 1024; ++r)
        rows[r] = reinterpret_cast<png_bytep>(&pixels[r * width]);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

// libjpeg's plain RGB output, one scanline at a time into a vector.
bool DirectJpeg(const char* path, std::vector<uint8_t>& samples) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
    samples.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &samples[cinfo.output_scanline * stride];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

void BM_LoadPng_Engine(benchmark::State& state) {
    const Files& files = GetFiles();
    for (auto _ : state) {
        ImageBuffer image;
        if (!brio::graphics::LoadPng(files.widePng, image)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels.get());
    }
}

void BM_LoadPng_Direct(benchmark::State& state) {
    const Files& files = GetFiles();
    for (auto _ : state) {
        std::vector<uint32_t> pixels;
        if (!DirectPng(files.png.c_str(), pixels)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_LoadJpeg_Engine(benchmark::State& state) {
    const Files& files = GetFiles();
    for (auto _ : state) {
        ImageBuffer image;
        if (!brio::graphics::LoadJpeg(files.wideJpeg, image)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels.get());
    }
}

void BM_LoadJpeg_Direct(benchmark::State& state) {
    const Files& files = GetFiles();
    for (auto _ : state) {
        std::vector<uint8_t> samples;
        if (!DirectJpeg(files.jpeg.c_str(), samples)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(samples.data());
    }
}

BENCHMARK(BM_LoadPng_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg_Direct)->Unit(benchmark::kMillisecond);

}  // namespace
