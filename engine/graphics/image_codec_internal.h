// Decoders over an open file, shared by the loaders of image_codec.cpp. Each logs its own failure on the
// "graphics" channel under the given UTF-8 name, leaves the image unchanged when it fails and leaves
// the file open for the caller to close.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/graphics/image_codec.h"

namespace brio::graphics::detail {

bool DecodePng(std::FILE* file, const char* name, ImageBuffer& image);
bool DecodeJpeg(std::FILE* file, const char* name, ImageBuffer& image);
bool DecodeGif(std::FILE* file, const char* name, ImageBuffer& image);
bool DecodeTga(std::FILE* file, const char* name, ImageBuffer& image);

bool ProbePng(std::FILE* file, const char* name, int32_t& width, int32_t& height);
bool ProbeJpeg(std::FILE* file, const char* name, int32_t& width, int32_t& height);

/// False (logged) when either side is 0 or above kMaxImageDimension.
bool CheckImageSize(uint64_t width, uint64_t height, const char* name);

/// Bytes from the file's position to its end; -1 when they cannot be counted. The position is kept.
int64_t RemainingBytes(std::FILE* file);
/// False (logged) when a header's claimed size needs more than the bytes left: needed is the fewest
/// bytes the format's best compression can hold width x height pixels in; available is negative when
/// it is unknown (then nothing is refused). Decoders check before they allocate.
bool CheckClaimedSize(uint64_t width, uint64_t height, uint64_t needed, int64_t available, const char* name);

}  // namespace brio::graphics::detail
