// Conversions between 32-bit pixel buffers (0xAARRGGBB) and device surfaces in the five surface
// formats, and the building of mipmap levels. Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device.h"

namespace brio::graphics {

/// The device pixel format of a surface format code (CSurface::Formats); PF_R5G6B5 for unknown codes.
platform::PixelFormat GetSurfacePixelFormat(int format);

/// One 32-bit pixel in a surface format, and back (channels are widened by shifting only).
std::uint32_t ConvertToFormat(int format, std::uint32_t argb);
std::uint32_t ConvertFromFormat(int format, std::uint32_t value);

/// Writes width x height pixels (rows sourcePitch bytes apart) into the locked surface; false when
/// it cannot be locked for writing.
bool WritePixels(platform::ISurface* surface, int format, const std::uint32_t* source, int width, int height,
                 int sourcePitch);
/// Reads width x height pixels of the locked surface into dest (rows width x 4 bytes apart).
bool ReadPixels(platform::ISurface* surface, int format, std::uint32_t* dest, int width, int height);

/// Mipmap levels 1 to mipCount of a width x height buffer: each pixel the per-channel average of its
/// 2 x 2 block, truncated. Levels lie one below the other, level 1 from row 0, in rows of
/// GetPitch() bytes (2048 for surfaces up to 1024 wide).
class CMipLevels {
public:
    void Build(const std::uint32_t* pixels, int width, int height, int mipCount);
    /// First pixel of level (1 to mipCount), its size, and the rows used in all.
    const std::uint32_t* GetLevel(int level) const;
    int GetLevelWidth(int level) const;
    int GetLevelHeight(int level) const;
    int GetPitch() const { return m_PitchPixels * 4; }
    int GetRowsUsed() const { return m_RowsUsed; }

private:
    std::vector<std::uint32_t> m_Scratch;
    std::vector<int> m_FirstRow;
    int m_Width = 0;
    int m_Height = 0;
    int m_PitchPixels = 512;
    int m_RowsUsed = 0;
};

}  // namespace brio::graphics
