// JPEG through libjpeg (6b interface) for reading from files and memory and for writing. The error
// exit logs the library's message and long-jumps back, so the functions that set the jump hold no
// object with a destructor and keep what they allocate in volatile raw pointers.

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <csetjmp>
#include <new>

#include "engine/core/log.h"
#include "engine/graphics/image_codec_internal.h"
#include "engine/base/text_conversion.h"
#include "platform/path.h"

// JCS_EXT_BGRA / JCS_EXT_BGRX lay out blue, green, red, alpha, which is 0xAARRGGBB as a word.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words assume a little-endian machine");

namespace brio::graphics {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so the library's pointer is ours
    std::jmp_buf jump;
    const char* name;
};

void OnJpegOutput(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    GetLog().LogFormat(core::Warning, "JPEG file \"%s\": %s", reinterpret_cast<JpegErrors*>(cinfo->err)->name,
                       text);
}

[[noreturn]] void OnJpegErrorExit(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    GetLog().LogFormat(core::Error, "JPEG file \"%s\": %s", errors->name, text);
    std::longjmp(errors->jump, 1);
}

// Warnings are logged once per image; the end of the data before the end of the image is an error.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) OnJpegErrorExit(cinfo);
    if (cinfo->err->num_warnings++ == 0) (*cinfo->err->output_message)(cinfo);
}

jpeg_error_mgr* SetUpErrors(JpegErrors& errors, const char* name) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegErrorExit;
    errors.manager.emit_message = OnJpegMessage;
    errors.manager.output_message = OnJpegOutput;
    errors.name = name;
    return &errors.manager;
}

// Source over a block of memory: never reads past its end; a request for more data is the end of file.
void InitMemorySource(j_decompress_ptr) {}
void TermMemorySource(j_decompress_ptr) {}

boolean FillMemorySource(j_decompress_ptr cinfo) {
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);  // an error by OnJpegMessage; the marker keeps the library safe anyway
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void SkipMemorySource(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    const size_t skip = std::min(size_t(count), source->bytes_in_buffer);
    source->next_input_byte += skip;
    source->bytes_in_buffer -= skip;
}

struct Input {
    std::FILE* file;          // or
    jpeg_source_mgr* memory;  // a prepared memory source
};

// Reads the header and checks that the image can become 32-bit pixels of an allowed size.
bool ReadHeader(jpeg_decompress_struct& cinfo, const Input& input, const char* name) {
    if (input.file)
        jpeg_stdio_src(&cinfo, input.file);
    else
        cinfo.src = input.memory;
    jpeg_read_header(&cinfo, TRUE);
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_RGB:
        case JCS_YCbCr:
            break;
        default:
            GetLog().LogFormat(core::Error, "JPEG file \"%s\": colour space %i is not supported", name,
                               int(cinfo.jpeg_color_space));
            return false;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&cinfo);
    return detail::CheckImageSize(cinfo.output_width, cinfo.output_height, name);
}

// Huffman coding spends at least one bit on every 8 x 8 block of the fully sampled component, even
// in a progressive file; arithmetic coding has no such floor and is not checked.
bool ClaimFits(const jpeg_decompress_struct& cinfo, const Input& input, const char* name) {
    if (cinfo.arith_code) return true;
    const uint64_t blocks =
        ((uint64_t(cinfo.image_width) + 7) / 8) * ((uint64_t(cinfo.image_height) + 7) / 8);
    int64_t available = int64_t(cinfo.src->bytes_in_buffer);
    if (input.file) {
        const int64_t rest = detail::RemainingBytes(input.file);
        available = rest < 0 ? -1 : available + rest;
    }
    return detail::CheckClaimedSize(cinfo.image_width, cinfo.image_height, (blocks + 7) / 8, available, name);
}

bool Decode(const Input& input, const char* name, ImageBuffer& image) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    uint32_t* volatile pixels = nullptr;
    cinfo.err = SetUpErrors(errors, name);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] pixels;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    bool ok = ReadHeader(cinfo, input, name) && ClaimFits(cinfo, input, name);
    if (ok) {
        jpeg_start_decompress(&cinfo);
        pixels = new (std::nothrow) uint32_t[size_t(cinfo.output_width) * cinfo.output_height];
        if (!pixels || cinfo.output_components != 4) {
            GetLog().LogFormat(core::Error, "JPEG file \"%s\": cannot prepare the pixels", name);
            ok = false;
        }
    }
    while (ok && cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(pixels + size_t(cinfo.output_scanline) * cinfo.output_width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) ok = false;  // our sources never suspend
    }
    if (ok) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        delete[] pixels;
        return false;
    }
    image.pixels.reset(pixels);
    image.width = int32_t(cinfo.output_width);
    image.height = int32_t(cinfo.output_height);
    image.format = kImageBufferFormat;
    return true;
}

bool Probe(std::FILE* file, const char* name, int32_t& width, int32_t& height) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = SetUpErrors(errors, name);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    const bool ok = ReadHeader(cinfo, Input{file, nullptr}, name);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) return false;
    width = int32_t(cinfo.output_width);
    height = int32_t(cinfo.output_height);
    return true;
}

// Into a file, or into a buffer of the library's (*memory, freed by the caller also on failure).
bool Encode(std::FILE* file, unsigned char** memory, unsigned long* memorySize, const char* name,
            const uint32_t* pixels, int32_t width, int32_t height, int quality) {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = SetUpErrors(errors, name);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;  // red, green, blue of each word; its alpha byte is skipped
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (file)
        jpeg_stdio_dest(&cinfo, file);
    else
        jpeg_mem_dest(&cinfo, memory, memorySize);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(pixels) +
                                                  size_t(cinfo.next_scanline) * size_t(width));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

namespace detail {

bool DecodeJpeg(std::FILE* file, const char* name, ImageBuffer& image) {
    return Decode(Input{file, nullptr}, name, image);
}

bool ProbeJpeg(std::FILE* file, const char* name, int32_t& width, int32_t& height) {
    return Probe(file, name, width, height);
}

}  // namespace detail

bool LoadJpegFromMemory(const void* data, std::size_t size, ImageBuffer& image) {
    jpeg_source_mgr source;
    source.next_input_byte = static_cast<const JOCTET*>(data);
    source.bytes_in_buffer = data ? size : 0;
    source.init_source = InitMemorySource;
    source.fill_input_buffer = FillMemorySource;
    source.skip_input_data = SkipMemorySource;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = TermMemorySource;
    return Decode(Input{nullptr, &source}, "<memory>", image);
}

bool SaveJpeg(const std::wstring& path, const uint32_t* pixels, int32_t width, int32_t height,
              unsigned int quality) {
    const std::string name = misc::WideToUtf8(path);
    if (!pixels || width <= 0 || height <= 0) {
        GetLog().LogFormat(core::Error, "Cannot save JPEG file \"%s\": no pixels", name.c_str());
        return false;
    }
    if (quality > 100) quality = 100;
    std::FILE* file = platform::OpenFile(path, "wb");
    if (!file) {
        GetLog().LogFormat(core::Error, "Cannot create JPEG file \"%s\"", name.c_str());
        return false;
    }
    bool ok = Encode(file, nullptr, nullptr, name.c_str(), pixels, width, height, int(quality));
    if (std::ferror(file)) ok = false;
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        GetLog().LogFormat(core::Error, "Cannot write JPEG file \"%s\"", name.c_str());
        std::remove(platform::NativePath(path).c_str());
    }
    return ok;
}

bool SaveJpegToMemory(const uint32_t* pixels, int32_t width, int32_t height, unsigned int quality,
                      std::vector<unsigned char>& out) {
    out.clear();
    if (!pixels || width <= 0 || height <= 0) {
        GetLog().LogString(core::Error, L"Cannot encode a JPEG picture: no pixels");
        return false;
    }
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    const bool ok = Encode(nullptr, &memory, &size, "<memory>", pixels, width, height, int(std::min(quality, 100u)));
    if (ok && memory) out.assign(memory, memory + size);
    std::free(memory);
    return ok && !out.empty();
}

}  // namespace brio::graphics
