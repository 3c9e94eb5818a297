// Our own TGA reader: uncompressed true-colour images of 32 bits with 8 alpha bits and the origin at the
// top left, the layout the pixel buffers use; every other kind of TGA file is refused.
#include <memory>
#include <new>

#include "engine/core/log.h"
#include "engine/graphics/image_codec_internal.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words assume a little-endian machine");

namespace brio::graphics::detail {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kUncompressedTrueColour = 2;
constexpr uint8_t kPixelDepth = 32;
constexpr uint8_t kTopLeftWithAlpha = 0x28;

bool Fail(const char* name, const char* reason) {
    GetLog().LogFormat(core::Error, "TGA file \"%s\": %s", name, reason);
    return false;
}

}  // namespace

bool DecodeTga(std::FILE* file, const char* name, ImageBuffer& image) {
    uint8_t header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, file) != kHeaderSize) return Fail(name, "the file ends early");
    const uint8_t idLength = header[0];
    const uint8_t colourMapType = header[1];
    const uint8_t imageType = header[2];
    const uint32_t width = uint32_t(header[12]) | (uint32_t(header[13]) << 8);
    const uint32_t height = uint32_t(header[14]) | (uint32_t(header[15]) << 8);
    const uint8_t depth = header[16];
    const uint8_t descriptor = header[17];
    if (depth != kPixelDepth || descriptor != kTopLeftWithAlpha)
        return Fail(name, "only 32-bit images with alpha and the origin at the top left are supported");
    if (colourMapType != 0 || imageType != kUncompressedTrueColour)
        return Fail(name, "only uncompressed true-colour images are supported");
    if (!CheckImageSize(width, height, name)) return false;
    if (idLength != 0 && std::fseek(file, idLength, SEEK_CUR) != 0) return Fail(name, "the file ends early");

    // Refuse a short file before allocating for the size its header claims.
    const size_t count = size_t(width) * size_t(height);
    if (!CheckClaimedSize(width, height, count * 4, RemainingBytes(file), name)) return false;

    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
    if (!pixels) return Fail(name, "out of memory");
    if (std::fread(pixels.get(), 4, count, file) != count) return Fail(name, "the pixel data is incomplete");
    image.pixels = std::move(pixels);
    image.width = int32_t(width);
    image.height = int32_t(height);
    image.format = kImageBufferFormat;
    return true;
}

}  // namespace brio::graphics::detail
