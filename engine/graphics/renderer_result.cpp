#include "engine/graphics/renderer_result.h"

#include <cstdio>

#include "engine/core/log.h"

namespace brio::graphics {
namespace {

struct ResultName {
    platform::Result code;
    const char* name;
};

// The codes the device layer produces, and the common codes a caller may see.
constexpr ResultName ResultNames[] = {
    {platform::result::Ok, "DD_OK"},
    {platform::result::Generic, "DDERR_GENERIC"},
    {platform::result::OutOfMemory, "E_OUTOFMEMORY"},
    {platform::result::InvalidArg, "DDERR_INVALIDPARAMS"},
    {platform::result::NotImplemented, "DDERR_UNSUPPORTED"},
    {platform::result::NotInitialized, "DDERR_NOTINITIALIZED"},
    {platform::result::InvalidParams, "DDERR_INVALIDPARAMS"},
    {platform::result::Unsupported, "DDERR_UNSUPPORTED"},
    {platform::result::InvalidObject, "DDERR_INVALIDOBJECT"},
    {platform::result::NoCooperativeLevelSet, "DDERR_NOCOOPERATIVELEVELSET"},
    {platform::result::SurfaceLost, "DDERR_SURFACELOST"},
    {platform::result::SurfaceBusy, "DDERR_SURFACEBUSY"},
    {platform::result::NotLocked, "DDERR_NOTLOCKED"},
    {platform::result::NotFound, "DDERR_NOTFOUND"},
    {platform::result::WrongMode, "DDERR_WRONGMODE"},
    {platform::result::UnsupportedMode, "DDERR_UNSUPPORTEDMODE"},
    {platform::result::NoExclusiveMode, "DDERR_NOEXCLUSIVEMODE"},
    {platform::result::NoDirectDrawHw, "DDERR_NODIRECTDRAWHW"},
    {platform::result::InvalidPixelFormat, "DDERR_INVALIDPIXELFORMAT"},
    {platform::result::SceneInScene, "D3DERR_SCENE_IN_SCENE"},
    {platform::result::SceneNotInScene, "D3DERR_SCENE_NOT_IN_SCENE"},
    {platform::result::InvalidPrimitiveType, "D3DERR_INVALIDPRIMITIVETYPE"},
    {platform::result::InvalidVertexFormat, "D3DERR_INVALIDVERTEXFORMAT"},
    {platform::result::TextureBadSize, "D3DERR_TEXTURE_BADSIZE"},
};

const char* FindName(platform::Result result) {
    for (const auto& entry : ResultNames)
        if (entry.code == result) return entry.name;
    return nullptr;
}

std::wstring Widen(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::wstring FormatStepFailure(platform::Result result, const std::wstring& step) {
    char buffer[1024];
    if (const char* name = FindName(result))
        std::snprintf(buffer, sizeof(buffer), "%s", name);
    else
        std::snprintf(buffer, sizeof(buffer), "Unrecognized error: 0x%.8x", static_cast<unsigned>(result));
    return step + L" failed, result: " + Widen(buffer);
}

bool CheckResult(platform::Result result, const std::wstring& step, int level) {
    if (!platform::Failed(result)) return false;
    GetLog().LogString(level, FormatStepFailure(result, step));
    return true;
}

std::wstring GetDirectDrawErrorName(platform::Result result) {
    if (const char* name = FindName(result)) return Widen(name);
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%x", static_cast<unsigned>(result));
    return Widen(buffer);
}

}  // namespace brio::graphics
