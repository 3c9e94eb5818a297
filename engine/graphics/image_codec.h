// Image files to and from 32-bit pixel buffers: PNG (libpng), JPEG (libjpeg), GIF and TGA (our own
// readers), with alpha from a "_name" mask file beside the image, a header-only size probe for load on
// demand, a JPEG writer and a box-filter reduction. Free functions without state; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brio::graphics {

/// Format code of every decoded buffer; the same value as the surfaces' PF_A8R8G8B8.
constexpr int32_t kImageBufferFormat = 3;

/// Largest width or height a decoder accepts; larger files are refused as beyond the texture limit.
constexpr int32_t kMaxImageDimension = 8192;

/// A decoded image: width x height words 0xAARRGGBB (bytes blue, green, red, alpha in memory), row after
/// row from the top, no gap between rows. Empty: 0 x 0 and no pixels.
struct ImageBuffer {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    int32_t format = kImageBufferFormat;

    bool IsEmpty() const { return !pixels; }
};

/// Decodes path by its extension ".png", ".jpg", ".gif" or ".tga" (any case; the file opened has the
/// lower-case extension), or tries those four in that order when the path has none. With alphaMask, a
/// same-sized image "_name" (any of the four formats) in the same folder, or else "name_", gives each
/// pixel its alpha from the mask's blue byte; a missing mask is no failure.
/// On failure logs on the "graphics" channel, returns false and leaves image unchanged.
bool LoadImage(const std::wstring& path, bool alphaMask, ImageBuffer& image);

/// Reads only the header of a PNG or JPEG file (chosen as in LoadImage; GIF and TGA have no probe).
bool GetImageSize(const std::wstring& path, int32_t& width, int32_t& height);

/// Single decoders of the named file; false (logged) leaves image unchanged. 16-bit PNGs are refused.
bool LoadPng(const std::wstring& path, ImageBuffer& image);
bool LoadJpeg(const std::wstring& path, ImageBuffer& image);
bool LoadGif(const std::wstring& path, ImageBuffer& image);
bool LoadTga(const std::wstring& path, ImageBuffer& image);

bool GetPngSize(const std::wstring& path, int32_t& width, int32_t& height);
bool GetJpegSize(const std::wstring& path, int32_t& width, int32_t& height);

/// Decodes a JPEG held in memory; never reads outside data[0, size).
bool LoadJpegFromMemory(const void* data, std::size_t size, ImageBuffer& image);

/// Writes width x height words 0xAARRGGBB (alpha ignored) as a baseline JPEG; quality above 100 is 100.
/// A failed write removes the partial file.
bool SaveJpeg(const std::wstring& path, const uint32_t* pixels, int32_t width, int32_t height,
              unsigned int quality);

/// The same JPEG into out (replaced); false (logged) when encoding fails.
bool SaveJpegToMemory(const uint32_t* pixels, int32_t width, int32_t height, unsigned int quality,
                      std::vector<unsigned char>& out);

/// Box-filter reduction of source into target (tw x th words). Each target pixel averages the
/// floor(w / tw) x floor(h / th) source pixels under it, at least one. Does nothing when a size is 0.
void DownscaleImage(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight, uint32_t* target,
                    int32_t targetWidth, int32_t targetHeight);

}  // namespace brio::graphics
