#include "engine/graphics/texture_buffer.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/surface.h"

namespace brio::graphics {
namespace {

using namespace platform;

/// One table per channel and 16-bit format, mapping every byte value to its bits in the format.
struct ConversionTables {
    std::uint16_t r565[256], g565[256], b565[256];
    std::uint16_t a1555[256], r1555[256], g1555[256], b1555[256];
    std::uint16_t a4444[256], r4444[256], g4444[256], b4444[256];

    ConversionTables() {
        for (unsigned v = 0; v < 256; ++v) {
            r565[v] = static_cast<std::uint16_t>((v >> 3) << 11);
            g565[v] = static_cast<std::uint16_t>((v >> 2) << 5);
            b565[v] = static_cast<std::uint16_t>(v >> 3);
            a1555[v] = static_cast<std::uint16_t>(v != 0 ? 0x8000 : 0);  // any alpha but 0 is opaque
            r1555[v] = static_cast<std::uint16_t>((v >> 3) << 10);
            g1555[v] = static_cast<std::uint16_t>((v >> 3) << 5);
            b1555[v] = static_cast<std::uint16_t>(v >> 3);
            a4444[v] = static_cast<std::uint16_t>((v >> 4) << 12);
            r4444[v] = static_cast<std::uint16_t>((v >> 4) << 8);
            g4444[v] = static_cast<std::uint16_t>((v >> 4) << 4);
            b4444[v] = static_cast<std::uint16_t>(v >> 4);
        }
    }
};

const ConversionTables& Tables() {
    static const ConversionTables tables;  // built once, thread-safe, read-only afterwards
    return tables;
}

std::uint16_t To16(const ConversionTables& t, int format, std::uint32_t p) {
    const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    switch (format) {
        case CSurface::PF_R5G6B5:
            return static_cast<std::uint16_t>(t.r565[r] | t.g565[g] | t.b565[b]);
        case CSurface::PF_A1R5G5B5:
            return static_cast<std::uint16_t>(t.a1555[a] | t.r1555[r] | t.g1555[g] | t.b1555[b]);
        default:
            return static_cast<std::uint16_t>(t.a4444[a] | t.r4444[r] | t.g4444[g] | t.b4444[b]);
    }
}

bool Is32Bit(int format) {
    return format == CSurface::PF_A8R8G8B8 || format == CSurface::PF_X8R8G8B8;
}

}  // namespace

PixelFormat GetSurfacePixelFormat(int format) {
    PixelFormat f;
    f.flags = PixelFormatRgb;
    switch (format) {
        case CSurface::PF_A1R5G5B5:
            f.flags |= PixelFormatAlphaPixels;
            f.bitCount = 16;
            f.alphaMask = 0x8000;
            f.redMask = 0x7C00;
            f.greenMask = 0x03E0;
            f.blueMask = 0x001F;
            break;
        case CSurface::PF_A4R4G4B4:
            f.flags |= PixelFormatAlphaPixels;
            f.bitCount = 16;
            f.alphaMask = 0xF000;
            f.redMask = 0x0F00;
            f.greenMask = 0x00F0;
            f.blueMask = 0x000F;
            break;
        case CSurface::PF_A8R8G8B8:
        case CSurface::PF_X8R8G8B8:
            if (format == CSurface::PF_A8R8G8B8) {
                f.flags |= PixelFormatAlphaPixels;
                f.alphaMask = 0xFF000000u;
            }
            f.bitCount = 32;
            f.redMask = 0xFF0000;
            f.greenMask = 0xFF00;
            f.blueMask = 0xFF;
            break;
        default:
            f.bitCount = 16;
            f.redMask = 0xF800;
            f.greenMask = 0x07E0;
            f.blueMask = 0x001F;
            break;
    }
    return f;
}

std::uint32_t ConvertToFormat(int format, std::uint32_t argb) {
    return Is32Bit(format) ? argb : To16(Tables(), format, argb);
}

std::uint32_t ConvertFromFormat(int format, std::uint32_t d) {
    switch (format) {
        case CSurface::PF_R5G6B5:
            return 0xFF000000u | ((d >> 11) << 19) | (((d >> 5) & 0x3F) << 10) | ((d & 0x1F) << 3);
        case CSurface::PF_A1R5G5B5:
            return ((d & 0x8000) ? 0xFF000000u : 0u) | (((d >> 10) & 0x1F) << 19) |
                   (((d >> 5) & 0x1F) << 11) | ((d & 0x1F) << 3);
        case CSurface::PF_A4R4G4B4:
            return ((d >> 12) << 28) | (((d >> 8) & 0xF) << 20) | (((d >> 4) & 0xF) << 12) | ((d & 0xF) << 4);
        default:
            return d;
    }
}

bool WritePixels(ISurface* surface, int format, const std::uint32_t* source, int width, int height,
                 int sourcePitch) {
    if (!surface || !source || width <= 0 || height <= 0) return false;
    LockedRect locked;
    if (Failed(surface->Lock(nullptr, locked, LockWait | LockWriteOnly)) || !locked.bits) return false;
    auto* dest = static_cast<std::uint8_t*>(locked.bits);
    const auto* src = reinterpret_cast<const std::uint8_t*>(source);
    if (Is32Bit(format)) {
        const int rowBytes = width * 4;
        if (locked.pitch == rowBytes && sourcePitch == rowBytes) {
            std::memcpy(dest, src, static_cast<std::size_t>(rowBytes) * height);
        } else {
            for (int y = 0; y < height; ++y)
                std::memcpy(dest + static_cast<std::size_t>(y) * locked.pitch,
                            src + static_cast<std::size_t>(y) * sourcePitch, rowBytes);
        }
    } else {
        const ConversionTables& t = Tables();
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(dest + static_cast<std::size_t>(y) * locked.pitch);
            const auto* in =
                reinterpret_cast<const std::uint32_t*>(src + static_cast<std::size_t>(y) * sourcePitch);
            for (int x = 0; x < width; ++x) row[x] = To16(t, format, in[x]);
        }
    }
    surface->Unlock();
    return true;
}

bool ReadPixels(ISurface* surface, int format, std::uint32_t* dest, int width, int height) {
    if (!surface || !dest || width <= 0 || height <= 0) return false;
    LockedRect locked;
    if (Failed(surface->Lock(nullptr, locked, LockWait | LockReadOnly)) || !locked.bits) return false;
    const auto* src = static_cast<const std::uint8_t*>(locked.bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = src + static_cast<std::size_t>(y) * locked.pitch;
        std::uint32_t* out = dest + static_cast<std::size_t>(y) * width;
        if (Is32Bit(format)) {
            std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
        } else {
            const auto* in = reinterpret_cast<const std::uint16_t*>(row);
            for (int x = 0; x < width; ++x) out[x] = ConvertFromFormat(format, in[x]);
        }
    }
    surface->Unlock();
    return true;
}

void CMipLevels::Build(const std::uint32_t* pixels, int width, int height, int mipCount) {
    m_Width = width;
    m_Height = height;
    m_PitchPixels = std::max(512, width / 2);
    m_FirstRow.assign(1, 0);
    int rows = 0;
    for (int i = 1; i <= mipCount; ++i) {
        m_FirstRow.push_back(rows);
        rows += std::max(1, height >> i);
    }
    m_RowsUsed = rows;
    m_Scratch.assign(static_cast<std::size_t>(rows) * m_PitchPixels, 0);
    if (!pixels) return;
    const std::uint32_t* prev = pixels;
    int prevPitch = width, prevW = width, prevH = height;
    for (int i = 1; i <= mipCount; ++i) {
        const int w = std::max(1, width >> i), h = std::max(1, height >> i);
        std::uint32_t* out = m_Scratch.data() + static_cast<std::size_t>(m_FirstRow[i]) * m_PitchPixels;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, prevW - 1), x1 = std::min(2 * x + 1, prevW - 1);
                const int y0 = std::min(2 * y, prevH - 1), y1 = std::min(2 * y + 1, prevH - 1);
                const std::uint32_t p[4] = {prev[y0 * prevPitch + x0], prev[y0 * prevPitch + x1],
                                            prev[y1 * prevPitch + x0], prev[y1 * prevPitch + x1]};
                std::uint32_t result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const std::uint32_t sum = ((p[0] >> shift) & 0xFF) + ((p[1] >> shift) & 0xFF) +
                                              ((p[2] >> shift) & 0xFF) + ((p[3] >> shift) & 0xFF);
                    result |= (sum >> 2) << shift;
                }
                out[static_cast<std::size_t>(y) * m_PitchPixels + x] = result;
            }
        }
        prev = out;
        prevPitch = m_PitchPixels;
        prevW = w;
        prevH = h;
    }
}

const std::uint32_t* CMipLevels::GetLevel(int level) const {
    if (level < 1 || level >= static_cast<int>(m_FirstRow.size())) return nullptr;
    return m_Scratch.data() + static_cast<std::size_t>(m_FirstRow[level]) * m_PitchPixels;
}

int CMipLevels::GetLevelWidth(int level) const {
    return std::max(1, m_Width >> level);
}
int CMipLevels::GetLevelHeight(int level) const {
    return std::max(1, m_Height >> level);
}

}  // namespace brio::graphics
