// Choice of decoder by extension, alpha masks, the per-format entry points and the box filter.
#include "engine/graphics/image_codec.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/graphics/image_codec_internal.h"
#include "engine/graphics/surface.h"
#include "engine/base/text_conversion.h"
#include "platform/path.h"

namespace brio::graphics {

static_assert(kImageBufferFormat == CSurface::PF_A8R8G8B8, "decoded buffers are A8R8G8B8 surfaces");

namespace {

using Decoder = bool (*)(std::FILE*, const char*, ImageBuffer&);
using Probe = bool (*)(std::FILE*, const char*, int32_t&, int32_t&);

struct Format {
    const wchar_t* extension;
    Decoder decode;
    Probe probe;  // null: no size probe
};

// In the order a path without extension tries them.
const Format kFormats[] = {
    {L".png", detail::DecodePng, detail::ProbePng},
    {L".jpg", detail::DecodeJpeg, detail::ProbeJpeg},
    {L".gif", detail::DecodeGif, nullptr},
    {L".tga", detail::DecodeTga, nullptr},
};

struct SplitPath {
    std::wstring base;       // path without the extension
    std::wstring extension;  // from the dot, or empty
    std::wstring folder;     // up to and including the last separator, or empty
    std::wstring name;       // base after the folder
};

SplitPath Split(const std::wstring& path) {
    SplitPath split;
    const size_t dot = path.rfind(L'.');
    const size_t separator = path.find_last_of(L"/\\");
    if (dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator)) {
        split.base = path.substr(0, dot);
        split.extension = path.substr(dot);
    } else {
        split.base = path;
    }
    if (separator != std::wstring::npos) {
        split.folder = split.base.substr(0, separator + 1);
        split.name = split.base.substr(separator + 1);
    } else {
        split.name = split.base;
    }
    return split;
}

bool EqualsAsciiNoCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        wchar_t x = a[i];
        if (x >= L'A' && x <= L'Z') x = x - L'A' + L'a';
        if (x != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

// The formats an extension selects: all of them when it is empty, none for an unknown one.
bool Selects(const std::wstring& extension, const Format& format) {
    return extension.empty() || EqualsAsciiNoCase(extension, format.extension);
}

bool IsKnownExtension(const std::wstring& extension) {
    for (const Format& format : kFormats)
        if (Selects(extension, format)) return true;
    return false;
}

std::string Utf8(const std::wstring& path) {
    return misc::WideToUtf8(path);
}

std::FILE* OpenOrLog(const std::wstring& path) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file) GetLog().LogFormat(core::Error, "Cannot open image file \"%s\"", Utf8(path).c_str());
    return file;
}

// Decodes base + extension (or every format's extension when it is empty). A missing file is
// reported only when reportMissing is set; decoding errors are always reported by the decoders.
bool Decode(const std::wstring& base, const std::wstring& extension, bool reportMissing, ImageBuffer& image) {
    bool anyFile = false;
    for (const Format& format : kFormats) {
        if (!Selects(extension, format)) continue;
        const std::wstring path = base + format.extension;
        std::FILE* file = platform::OpenFile(path, "rb");
        if (!file) continue;
        anyFile = true;
        const bool decoded = format.decode(file, Utf8(path).c_str(), image);
        std::fclose(file);
        if (decoded) return true;
    }
    if (!anyFile && reportMissing)
        GetLog().LogFormat(core::Error, "Cannot open image file \"%s\"", Utf8(base + extension).c_str());
    return false;
}

// The mask's blue byte becomes the alpha of every pixel when the sizes agree.
void ApplyMask(const SplitPath& split, ImageBuffer& image) {
    ImageBuffer mask;
    if (!Decode(split.folder + L"_" + split.name, std::wstring(), false, mask) &&
        !Decode(split.base + L"_", std::wstring(), false, mask))
        return;
    if (mask.width != image.width || mask.height != image.height) return;
    const size_t count = size_t(image.width) * size_t(image.height);
    uint32_t* pixels = image.pixels.get();
    const uint32_t* alpha = mask.pixels.get();
    for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] & 0x00FFFFFFu) | ((alpha[i] & 0xFFu) << 24);
}

bool LoadOne(const std::wstring& path, Decoder decode, ImageBuffer& image) {
    std::FILE* file = OpenOrLog(path);
    if (!file) return false;
    const bool decoded = decode(file, Utf8(path).c_str(), image);
    std::fclose(file);
    return decoded;
}

bool ProbeOne(const std::wstring& path, Probe probe, int32_t& width, int32_t& height) {
    std::FILE* file = OpenOrLog(path);
    if (!file) return false;
    const bool read = probe(file, Utf8(path).c_str(), width, height);
    std::fclose(file);
    return read;
}

}  // namespace

namespace detail {

bool CheckImageSize(uint64_t width, uint64_t height, const char* name) {
    if (width == 0 || height == 0) {
        GetLog().LogFormat(core::Error, "Image \"%s\" is empty", name);
        return false;
    }
    if (width > uint64_t(kMaxImageDimension) || height > uint64_t(kMaxImageDimension)) {
        GetLog().LogFormat(core::Error, "Image \"%s\" is %llux%llu pixels, beyond the texture limit of %i",
                           name, static_cast<unsigned long long>(width),
                           static_cast<unsigned long long>(height), int(kMaxImageDimension));
        return false;
    }
    return true;
}

int64_t RemainingBytes(std::FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0 || end < position) return -1;
    return int64_t(end) - position;
}

bool CheckClaimedSize(uint64_t width, uint64_t height, uint64_t needed, int64_t available, const char* name) {
    if (available < 0 || needed <= uint64_t(available)) return true;
    GetLog().LogFormat(core::Error,
                       "Image \"%s\" claims %llux%llu pixels, more than its remaining %lld bytes can hold",
                       name, static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                       static_cast<long long>(available));
    return false;
}

}  // namespace detail

bool LoadImage(const std::wstring& path, bool alphaMask, ImageBuffer& image) {
    const SplitPath split = Split(path);
    if (!IsKnownExtension(split.extension)) {
        GetLog().LogFormat(core::Error, "Cannot load image \"%s\": unknown file extension",
                           Utf8(path).c_str());
        return false;
    }
    if (!Decode(split.base, split.extension, true, image)) return false;
    if (alphaMask) ApplyMask(split, image);
    return true;
}

bool GetImageSize(const std::wstring& path, int32_t& width, int32_t& height) {
    const SplitPath split = Split(path);
    if (!IsKnownExtension(split.extension)) {
        GetLog().LogFormat(core::Error, "Cannot read the size of image \"%s\": unknown file extension",
                           Utf8(path).c_str());
        return false;
    }
    bool anyFile = false;
    bool probed = false;
    for (const Format& format : kFormats) {
        if (!format.probe || !Selects(split.extension, format)) continue;
        const std::wstring file = split.base + format.extension;
        std::FILE* stream = platform::OpenFile(file, "rb");
        if (!stream) continue;
        anyFile = true;
        probed = format.probe(stream, Utf8(file).c_str(), width, height);
        std::fclose(stream);
        if (probed) return true;
    }
    if (!anyFile && !split.extension.empty() && !EqualsAsciiNoCase(split.extension, L".png") &&
        !EqualsAsciiNoCase(split.extension, L".jpg")) {
        GetLog().LogFormat(core::Error,
                           "Cannot read the size of image \"%s\": only PNG and JPEG files have a size probe",
                           Utf8(path).c_str());
    } else if (!anyFile) {
        GetLog().LogFormat(core::Error, "Cannot open image file \"%s\"", Utf8(path).c_str());
    }
    return false;
}

bool LoadPng(const std::wstring& path, ImageBuffer& image) {
    return LoadOne(path, detail::DecodePng, image);
}
bool LoadJpeg(const std::wstring& path, ImageBuffer& image) {
    return LoadOne(path, detail::DecodeJpeg, image);
}
bool LoadGif(const std::wstring& path, ImageBuffer& image) {
    return LoadOne(path, detail::DecodeGif, image);
}
bool LoadTga(const std::wstring& path, ImageBuffer& image) {
    return LoadOne(path, detail::DecodeTga, image);
}

bool GetPngSize(const std::wstring& path, int32_t& width, int32_t& height) {
    return ProbeOne(path, detail::ProbePng, width, height);
}
bool GetJpegSize(const std::wstring& path, int32_t& width, int32_t& height) {
    return ProbeOne(path, detail::ProbeJpeg, width, height);
}

void DownscaleImage(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight, uint32_t* target,
                    int32_t targetWidth, int32_t targetHeight) {
    if (!source || !target || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return;
    const float stepX = float(sourceWidth) / float(targetWidth);
    const float stepY = float(sourceHeight) / float(targetHeight);
    // An enlargement would give an empty box: take the one pixel under the target pixel instead.
    const int boxWidth = std::max(1, int(stepX));
    const int boxHeight = std::max(1, int(stepY));
    const uint64_t boxCount = uint64_t(boxWidth) * uint64_t(boxHeight);
    float y = 0.0f;
    for (int32_t j = 0; j < targetHeight; ++j, y += stepY) {
        for (int32_t i = 0; i < targetWidth; ++i) {
            const float x = float(i) * stepX;
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int r = 0; r < boxHeight; ++r) {
                const int32_t row = std::min(sourceHeight - 1, int32_t(y + float(r)));
                const uint32_t* line = source + size_t(row) * size_t(sourceWidth);
                for (int c = 0; c < boxWidth; ++c) {
                    const uint32_t pixel = line[std::min(sourceWidth - 1, int32_t(x + float(c)))];
                    for (int b = 0; b < 4; ++b) sum[b] += (pixel >> (8 * b)) & 0xFFu;
                }
            }
            uint32_t out = 0;
            for (int b = 0; b < 4; ++b) out |= uint32_t(sum[b] / boxCount) << (8 * b);
            target[size_t(j) * size_t(targetWidth) + size_t(i)] = out;
        }
    }
}

}  // namespace brio::graphics
