// Small image files made by the codec tests: PNGs written with libpng, JPEGs with libjpeg, GIF and TGA
// bytes put together by hand (with a plain LZW encoder for the GIF data).
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace codec_test {

using Bytes = std::vector<uint8_t>;

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A PNG as libpng takes it: packed rows of rowBytes each.
struct PngImage {
    uint32_t width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    Bytes rows;
    std::vector<png_color> palette;
    Bytes transparency;  // tRNS alphas of the palette entries
};

// Holds no object with a destructor: libpng's errors long-jump back here.
inline bool WritePngRows(std::FILE* file, const PngImage& image, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_check_for_invalid_index(png, 0);  // the tests write such files on purpose
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, const_cast<png_colorp>(image.palette.data()), int(image.palette.size()));
    if (!image.transparency.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(image.transparency.data()),
                     int(image.transparency.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline bool WritePng(const std::string& path, const PngImage& image) {
    const size_t rowBytes = image.rows.size() / image.height;
    std::vector<png_bytep> rows(image.height);
    for (uint32_t y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rows.data() + y * rowBytes);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = WritePngRows(file, image, rows.data());
    return std::fclose(file) == 0 && ok;
}

/// Writes interleaved samples (1 or 3 components) with the library's default error handling.
inline bool WriteJpeg(const std::string& path, int width, int height, int components, const Bytes& samples,
                      int quality, bool fullChroma) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (fullChroma && components == 3)
        for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

/// GIF LZW: clear code first, the code size grows as the common encoders grow it, a clear when the
/// dictionary is full (or, deferring it, no more entries), the end code last.
inline Bytes LzwEncode(const Bytes& data, int minimumSize, bool deferClear = false) {
    Bytes out;
    uint32_t bits = 0;
    int count = 0;
    const int clear = 1 << minimumSize;
    int next = clear + 2;
    int size = minimumSize + 1;
    std::map<std::pair<int, int>, int> dictionary;
    auto emit = [&](int code) {
        bits |= uint32_t(code) << count;
        count += size;
        while (count >= 8) {
            out.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
        if (next >= (1 << size) && size < 12) ++size;
    };
    emit(clear);
    int current = data.empty() ? 0 : data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const auto key = std::make_pair(current, int(data[i]));
        const auto found = dictionary.find(key);
        if (found != dictionary.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        if (deferClear) {
            if (next < 4096) dictionary[key] = next++;
        } else if (next >= 4095) {
            emit(clear);
            dictionary.clear();
            next = clear + 2;
            size = minimumSize + 1;
        } else {
            dictionary[key] = next++;
        }
        current = data[i];
    }
    emit(current);
    emit(clear + 1);
    if (count > 0) out.push_back(uint8_t(bits));
    return out;
}

struct GifImage {
    int width = 0, height = 0;
    std::vector<uint32_t> global;  // 0xRRGGBB; a power of two entries, or none
    std::vector<uint32_t> local;
    bool interlaced = false;
    int transparent = -1;          // graphic control extension when set
    bool otherExtensions = false;  // a comment and a looping extension before the image
    int minimumCodeSize = 8;
    bool deferClear = false;  // go on with a full dictionary instead of clearing it
    Bytes indices;            // row after row from the top
};

inline int TableBits(size_t entries) {
    int bits = 1;
    while ((size_t(1) << bits) < entries) ++bits;
    return bits;
}

inline void PutColours(Bytes& out, const std::vector<uint32_t>& table) {
    for (uint32_t c : table) {
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
}

inline void PutShort(Bytes& out, int value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

/// The rows of an image in the order a GIF stores them.
inline Bytes StoredOrder(const GifImage& image) {
    if (!image.interlaced) return image.indices;
    Bytes stored;
    const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : passes)
        for (int y = pass[0]; y < image.height; y += pass[1])
            stored.insert(stored.end(), image.indices.begin() + y * image.width,
                          image.indices.begin() + (y + 1) * image.width);
    return stored;
}

inline Bytes MakeGif(const GifImage& image) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutShort(out, image.width);
    PutShort(out, image.height);
    out.push_back(image.global.empty() ? 0 : uint8_t(0x80 | (TableBits(image.global.size()) - 1)));
    out.push_back(0);
    out.push_back(0);
    PutColours(out, image.global);
    if (image.otherExtensions) {
        const Bytes comment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0};
        const Bytes loop = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                            'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
        out.insert(out.end(), comment.begin(), comment.end());
        out.insert(out.end(), loop.begin(), loop.end());
    }
    if (image.transparent >= 0) {
        const Bytes control = {0x21, 0xF9, 4, 1, 0, 0, uint8_t(image.transparent), 0};
        out.insert(out.end(), control.begin(), control.end());
    }
    out.push_back(0x2C);
    PutShort(out, 0);
    PutShort(out, 0);
    PutShort(out, image.width);
    PutShort(out, image.height);
    uint8_t flags = image.interlaced ? 0x40 : 0;
    if (!image.local.empty()) flags |= uint8_t(0x80 | (TableBits(image.local.size()) - 1));
    out.push_back(flags);
    PutColours(out, image.local);
    out.push_back(uint8_t(image.minimumCodeSize));
    const Bytes data = LzwEncode(StoredOrder(image), image.minimumCodeSize, image.deferClear);
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t length = std::min<size_t>(255, data.size() - at);
        out.push_back(uint8_t(length));
        out.insert(out.end(), data.begin() + at, data.begin() + at + length);
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

/// An 18-byte TGA header and the pixels as they lie in the buffer.
inline Bytes MakeTga(int width, int height, const std::vector<uint32_t>& pixels, uint8_t depth = 32,
                     uint8_t descriptor = 0x28, uint8_t imageType = 2, const std::string& id = "") {
    Bytes out(18, 0);
    out[0] = uint8_t(id.size());
    out[2] = imageType;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = depth;
    out[17] = descriptor;
    for (char c : id) out.push_back(uint8_t(c));
    for (uint32_t p : pixels)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(p >> (8 * b)));
    return out;
}

/// The test's own folder (removed afterwards) with names as the codec tests use them.
class TempFolder {
public:
    std::string operator/(const std::string& name) const { return (m_Dir.Path() / name).string(); }
    std::wstring Wide(const std::string& name) const { return m_Dir.File(name); }

private:
    brio::test::TempDir m_Dir{"image_codec"};
};

}  // namespace codec_test
