// Our own GIF reader: the first image of a GIF87a or GIF89a file, with its transparent index, local or
// global colour table and interlacing. Short files, bad codes, indices past the palette and data that
// ends before the image is complete are refused.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/log.h"
#include "engine/graphics/image_codec_internal.h"

namespace brio::graphics::detail {

namespace {

constexpr int kTrailer = 0x3B;
constexpr int kExtension = 0x21;
constexpr int kImageDescriptor = 0x2C;
constexpr int kGraphicControl = 0xF9;
constexpr int kDictionarySize = 4096;
constexpr int kMaxCodeSize = 12;
constexpr uint64_t kMinCodeBits = 2;

class GifReader {
public:
    GifReader(std::FILE* file, const char* name) : m_File(file), m_Name(name) {}

    bool Decode(ImageBuffer& image);

private:
    bool Fail(const char* reason) {
        GetLog().LogFormat(core::Error, "GIF file \"%s\": %s", m_Name, reason);
        return false;
    }
    bool Read(void* data, size_t count) { return std::fread(data, 1, count, m_File) == count; }
    bool ReadColourTable(uint32_t* table, int count);
    bool ReadExtension();
    bool DecodePixels(uint32_t* pixels, int width, int height, bool interlaced);
    int NextCode();
    bool Put(uint8_t index);

    std::FILE* m_File;
    const char* m_Name;
    int m_Transparent = -1;
    uint32_t m_Global[256] = {};
    int m_GlobalCount = 0;
    uint32_t m_Palette[256] = {};
    int m_Colours = 0;

    // Code reader over the data sub-blocks.
    uint8_t m_Block[256] = {};
    int m_BlockLength = 0;
    int m_BlockPos = 0;
    bool m_DataEnded = false;
    uint32_t m_Bits = 0;
    int m_BitCount = 0;
    int m_CodeSize = 0;

    // Pixel writer in the row order of the image.
    uint32_t* m_Pixels = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Interlaced = false;
    int m_Pass = 0;
    int m_Row = 0;
    int m_Column = 0;
    bool m_Full = false;
    bool m_BadIndex = false;
};

struct InterlacePass {
    int start, step;
};
constexpr InterlacePass kPasses[4] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

bool GifReader::ReadColourTable(uint32_t* table, int count) {
    uint8_t rgb[256 * 3];
    if (!Read(rgb, size_t(count) * 3)) return false;
    for (int i = 0; i < count; ++i)
        table[i] =
            0xFF000000u | (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    return true;
}

bool GifReader::ReadExtension() {
    const int label = std::fgetc(m_File);
    if (label == EOF) return false;
    uint8_t block[256];
    int lastLength = 0;
    uint8_t last[4] = {};
    for (;;) {
        const int length = std::fgetc(m_File);
        if (length == EOF) return false;
        if (length == 0) break;
        if (!Read(block, size_t(length))) return false;
        lastLength = length;
        std::memcpy(last, block, std::min(length, 4));
    }
    // The transparent colour flag and index of the last non-empty sub-block of a graphic control.
    if (label == kGraphicControl && lastLength >= 4 && (last[0] & 1)) m_Transparent = last[3];
    return true;
}

int GifReader::NextCode() {
    while (m_BitCount < m_CodeSize) {
        if (m_BlockPos == m_BlockLength) {
            const int length = m_DataEnded ? EOF : std::fgetc(m_File);
            if (length == EOF || length == 0 || !Read(m_Block, size_t(length))) {
                m_DataEnded = true;
                return -1;
            }
            m_BlockLength = length;
            m_BlockPos = 0;
        }
        m_Bits |= uint32_t(m_Block[m_BlockPos++]) << m_BitCount;
        m_BitCount += 8;
    }
    const int code = int(m_Bits & ((1u << m_CodeSize) - 1));
    m_Bits >>= m_CodeSize;
    m_BitCount -= m_CodeSize;
    return code;
}

// Stores one palette index at the next pixel; false once the image is full.
bool GifReader::Put(uint8_t index) {
    uint32_t colour = 0;  // the transparent index is transparent black
    if (index != m_Transparent) {
        if (index >= m_Colours) {
            m_BadIndex = true;
            return false;
        }
        colour = m_Palette[index];
    }
    m_Pixels[size_t(m_Row) * size_t(m_Width) + size_t(m_Column)] = colour;
    if (++m_Column < m_Width) return true;
    m_Column = 0;
    if (!m_Interlaced) {
        m_Full = ++m_Row >= m_Height;
        return !m_Full;
    }
    m_Row += kPasses[m_Pass].step;
    while (m_Row >= m_Height) {
        if (++m_Pass == 4) {
            m_Full = true;
            return false;
        }
        m_Row = kPasses[m_Pass].start;
    }
    return true;
}

bool GifReader::DecodePixels(uint32_t* pixels, int width, int height, bool interlaced) {
    m_Pixels = pixels;
    m_Width = width;
    m_Height = height;
    m_Interlaced = interlaced;
    m_Row = interlaced ? kPasses[0].start : 0;

    const int minimumSize = std::fgetc(m_File);
    if (minimumSize == EOF) return Fail("the file ends early");
    if (minimumSize < 1 || minimumSize > 8) return Fail("bad LZW code size");
    const int clear = 1 << minimumSize;
    const int end = clear + 1;

    uint16_t prefix[kDictionarySize];
    uint8_t suffix[kDictionarySize];
    uint8_t stack[kDictionarySize + 1];
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0;
        suffix[i] = uint8_t(i);
    }

    int next = clear + 2;
    m_CodeSize = minimumSize + 1;
    int mask = (1 << m_CodeSize) - 1;
    int previous = -1;
    for (;;) {
        const int code = NextCode();
        if (code < 0 || code == end || code > next) break;
        if (code == clear) {
            m_CodeSize = minimumSize + 1;
            mask = (1 << m_CodeSize) - 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clear) break;  // the first code after a clear is a single byte
            previous = code;
            if (!Put(uint8_t(code))) break;
            continue;
        }
        // Unwind the string onto the stack, last byte first.
        int top = 0;
        int walk = code;
        if (code == next) {
            ++top;  // the string's first byte goes here once known
            walk = previous;
        }
        while (walk > end) {
            stack[top++] = suffix[walk];
            walk = prefix[walk];
        }
        const uint8_t first = uint8_t(walk);
        stack[top++] = first;
        if (code == next) stack[0] = first;
        // With a full dictionary the codes go on without new entries until the next clear.
        if (next < kDictionarySize) {
            prefix[next] = uint16_t(previous);
            suffix[next] = first;
            ++next;
            if ((next & mask) == 0 && next < kDictionarySize && m_CodeSize < kMaxCodeSize) {
                ++m_CodeSize;
                mask += next;
            }
        }
        previous = code;
        bool room = true;
        while (top > 0 && room) room = Put(stack[--top]);
        if (!room) break;
    }
    if (m_BadIndex) {
        GetLog().LogFormat(core::Error, "GIF file \"%s\": palette index past the palette of %i colours",
                           m_Name, m_Colours);
        return false;
    }
    if (!m_Full) return Fail("the image data ends before the image is complete");
    return true;
}

bool GifReader::Decode(ImageBuffer& image) {
    uint8_t header[6];
    if (!Read(header, 6) || (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0))
        return Fail("not a GIF file");
    uint8_t screen[7];
    if (!Read(screen, 7)) return Fail("the file ends early");
    if (screen[4] & 0x80) {
        m_GlobalCount = 2 << (screen[4] & 7);
        if (!ReadColourTable(m_Global, m_GlobalCount)) return Fail("the file ends early");
    }
    for (;;) {
        const int byte = std::fgetc(m_File);
        if (byte == EOF || byte == kTrailer) return Fail("the file holds no image");
        if (byte == kExtension) {
            if (!ReadExtension()) return Fail("the file ends early");
        } else if (byte == kImageDescriptor) {
            break;
        }
    }
    uint8_t descriptor[9];
    if (!Read(descriptor, 9)) return Fail("the file ends early");
    const int width = descriptor[4] | (descriptor[5] << 8);
    const int height = descriptor[6] | (descriptor[7] << 8);
    const uint8_t flags = descriptor[8];
    if (!CheckImageSize(uint64_t(width), uint64_t(height), m_Name)) return false;
    if (flags & 0x80) {
        m_Colours = 2 << (flags & 7);
        if (!ReadColourTable(m_Palette, m_Colours)) return Fail("the file ends early");
    } else {
        m_Colours = m_GlobalCount;
        std::memcpy(m_Palette, m_Global, sizeof(m_Palette));
    }
    // An LZW code has at least 2 bits (the smallest code size is 1 + 1) and stands for at most one
    // dictionary entry's length of pixels.
    const uint64_t pixelCount = uint64_t(width) * uint64_t(height);
    const uint64_t codes = (pixelCount + kDictionarySize - 1) / kDictionarySize;
    if (!CheckClaimedSize(uint64_t(width), uint64_t(height), (codes * kMinCodeBits + 7) / 8,
                          RemainingBytes(m_File), m_Name))
        return false;
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]);
    if (!pixels) return Fail("out of memory");
    if (!DecodePixels(pixels.get(), width, height, (flags & 0x40) != 0)) return false;
    image.pixels = std::move(pixels);
    image.width = width;
    image.height = height;
    image.format = kImageBufferFormat;
    return true;
}

}  // namespace

bool DecodeGif(std::FILE* file, const char* name, ImageBuffer& image) {
    // The reader holds its tables inline; keep it off the caller's stack.
    std::unique_ptr<GifReader> reader(new (std::nothrow) GifReader(file, name));
    if (!reader) return false;
    return reader->Decode(image);
}

}  // namespace brio::graphics::detail
