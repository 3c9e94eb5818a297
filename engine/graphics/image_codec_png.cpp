// PNG through libpng. libpng reports errors by a long jump back into the function that set it up, so
// those functions hold no object with a destructor and keep what they allocate in volatile raw pointers.
#include <png.h>

#include <csetjmp>
#include <new>

#include "engine/core/log.h"
#include "engine/graphics/image_codec_internal.h"

// The transformations below lay out blue, green, red, alpha in memory, which is 0xAARRGGBB as a word.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words assume a little-endian machine");

namespace brio::graphics::detail {

namespace {

constexpr uint64_t kDeflateMaxRatio = 1032;

void OnPngError(png_structp png, png_const_charp message) {
    const char* name = static_cast<const char*>(png_get_error_ptr(png));
    GetLog().LogFormat(core::Error, "PNG file \"%s\": %s", name, message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp png, png_const_charp message) {
    const char* name = static_cast<const char*>(png_get_error_ptr(png));
    GetLog().LogFormat(core::Trace, "PNG file \"%s\": %s", name, message);
}

// Reads the header; false (logged) for 16-bit channels and sizes the textures cannot take.
bool ReadHeader(png_structp png, png_infop info, const char* name, png_uint_32& width, png_uint_32& height,
                int& colourType) {
    png_read_info(png, info);
    int bitDepth = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (bitDepth > 8) {
        GetLog().LogFormat(core::Error, "PNG file \"%s\" has %i-bit channels; only 8 bits are supported",
                           name, bitDepth);
        return false;
    }
    return CheckImageSize(width, height, name);
}

// Replaces the index bytes of every row (its last quarter) by the palette's colours, front to back, so
// each index is read before its word is written. False (logged) for an index past the palette.
bool LookUpPalette(png_structp png, png_infop info, const char* name, uint32_t* pixels, png_uint_32 width,
                   png_uint_32 height) {
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &palette, &colours);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    uint32_t table[256] = {};
    for (int i = 0; i < colours && i < 256; ++i) {
        const uint32_t alpha = i < alphaCount ? alphas[i] : 0xFFu;
        table[i] = (alpha << 24) | (uint32_t(palette[i].red) << 16) | (uint32_t(palette[i].green) << 8) |
                   palette[i].blue;
    }
    for (png_uint_32 r = 0; r < height; ++r) {
        uint32_t* row = pixels + size_t(r) * width;
        const png_byte* indices = reinterpret_cast<const png_byte*>(row) + size_t(width) * 3;
        for (png_uint_32 x = 0; x < width; ++x) {
            const png_byte index = indices[x];
            if (index >= colours) {
                GetLog().LogFormat(core::Error,
                                   "PNG file \"%s\": palette index %i past the palette of %i colours", name,
                                   int(index), colours);
                return false;
            }
            row[x] = table[index];
        }
    }
    return true;
}

// The libpng reader and its info record on the file; null (logged) when either cannot be made.
png_structp CreateReader(std::FILE* file, const char* name, png_infop& info) {
    info = nullptr;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(name), OnPngError, OnPngWarning);
    if (png) info = png_create_info_struct(png);
    if (!png || !info) {
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        GetLog().LogFormat(core::Error, "PNG file \"%s\": cannot create the libpng reader", name);
        return nullptr;
    }
    png_init_io(png, file);
    return png;
}

}  // namespace

bool DecodePng(std::FILE* file, const char* name, ImageBuffer& image) {
    png_infop info = nullptr;
    png_structp png = CreateReader(file, name, info);
    if (!png) return false;
    uint32_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete[] pixels;
        delete[] rows;
        return false;
    }
    png_uint_32 width = 0, height = 0;
    int colourType = 0;
    bool ok = ReadHeader(png, info, name, width, height, colourType);
    // Deflate holds at most 1032 bytes in one: the rows as stored (with their filter bytes) cannot
    // come from fewer bytes than that.
    if (ok) {
        const uint64_t stored = uint64_t(height) * (uint64_t(png_get_rowbytes(png, info)) + 1);
        ok = CheckClaimedSize(width, height, stored / kDeflateMaxRatio, RemainingBytes(file), name);
    }
    // Palette images are read as one index byte per pixel and looked up here, so that indices past the
    // palette are caught; the indices of a row lie in the last quarter of its words until looked up.
    const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (ok) {
        if (indexed) {
            png_set_packing(png);
        } else {
            png_set_expand(png);
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            png_set_gray_to_rgb(png);
            png_set_bgr(png);
        }
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != size_t(width) * (indexed ? 1 : 4)) {
            GetLog().LogFormat(core::Error, "PNG file \"%s\": unexpected row layout", name);
            ok = false;
        }
    }
    if (ok) {
        pixels = new (std::nothrow) uint32_t[size_t(width) * height];
        rows = new (std::nothrow) png_bytep[height];
        if (!pixels || !rows) {
            GetLog().LogFormat(core::Error, "PNG file \"%s\": out of memory", name);
            ok = false;
        }
    }
    if (ok) {
        for (png_uint_32 r = 0; r < height; ++r)
            rows[r] =
                reinterpret_cast<png_bytep>(pixels + size_t(r) * width) + (indexed ? size_t(width) * 3 : 0);
        png_read_image(png, rows);
        if (indexed) ok = LookUpPalette(png, info, name, pixels, width, height);
    }
    if (ok) png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    if (!ok) {
        delete[] pixels;
        return false;
    }
    image.pixels.reset(pixels);
    image.width = int32_t(width);
    image.height = int32_t(height);
    image.format = kImageBufferFormat;
    return true;
}

bool ProbePng(std::FILE* file, const char* name, int32_t& width, int32_t& height) {
    png_infop info = nullptr;
    png_structp png = CreateReader(file, name, info);
    if (!png) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_uint_32 w = 0, h = 0;
    int colourType = 0;
    const bool ok = ReadHeader(png, info, name, w, h, colourType);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

}  // namespace brio::graphics::detail
