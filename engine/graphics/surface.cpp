#include "engine/graphics/surface.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/primitive_batch.h"
#include "engine/graphics/renderer_result.h"
#include "engine/graphics/texture_buffer.h"

namespace brio::graphics {
namespace {

std::atomic<ISurfaceOwner*> g_SurfaceOwner{nullptr};
std::atomic<bool> g_SurfacesDetached{false};
std::atomic<bool> g_MipMapsDisabled{false};

}  // namespace

void SetSurfaceOwner(ISurfaceOwner* owner) {
    g_SurfaceOwner.store(owner);
}
ISurfaceOwner* GetSurfaceOwner() {
    return g_SurfaceOwner.load();
}
void SetSurfacesDetached(bool detached) {
    g_SurfacesDetached.store(detached);
}
bool IsSurfacesDetached() {
    return g_SurfacesDetached.load();
}

void SetMipMapsDisabled(bool disabled) {
    if (g_MipMapsDisabled.exchange(disabled) == disabled) return;
    if (ISurfaceOwner* owner = GetSurfaceOwner()) {
        owner->InvalidateSurfaces();  // re-created with or without mipmap chains
        owner->RestoreLostSurfaces();
    }
}

bool IsMipMapsDisabled() {
    return g_MipMapsDisabled.load();
}

CSurface::CSurface(int width, int height, int format, int flags)
    : m_Format(format), m_Width(width), m_Height(height), m_Flags(flags) {}

CSurface::~CSurface() = default;

platform::ISurface* CSurface::GetDeviceSurface() {
    if ((m_Flags & FlagLoadOnDemand) && !m_DeviceSurface) {
        if (ISurfaceOwner* owner = GetSurfaceOwner()) owner->RestoreSurface(*this);
        m_Flags &= ~FlagNotLoaded;
    }
    return m_DeviceSurface.get();
}

void CSurface::SetLayout(int width, int height, int format) {
    if (width != m_Width || height != m_Height) m_Pixels.reset();
    m_Width = width;
    m_Height = height;
    m_Format = format;
}

void CSurface::Invalidate() {
    ReleaseDeviceSurface();
    m_Flags |= FlagLoadOnDemand | FlagNotLoaded;
}

void CSurface::CreateBuffer() {
    m_Pixels.reset();
    if (m_Width <= 0 || m_Height <= 0) return;
    const std::size_t count = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    m_Pixels.reset(new std::uint32_t[count]());  // all zero; a failed allocation throws
}

void CSurface::LoadBuffer() {
    platform::ISurface* device = GetDeviceSurface();
    if (!device || !m_Pixels) return;
    ReadPixels(device, m_Format, m_Pixels.get(), m_Width, m_Height);
}

void CSurface::CommitBits() {
    platform::ISurface* device = GetDeviceSurface();
    if (!device || !m_Pixels) return;
    if (m_MipCount == 0) {
        WritePixels(device, m_Format, m_Pixels.get(), m_Width, m_Height, m_Width * 4);
        return;
    }
    CMipLevels levels;  // scratch per commit: the loader thread and the main thread may commit at once
    levels.Build(m_Pixels.get(), m_Width, m_Height, m_MipCount);
    WritePixels(device, m_Format, m_Pixels.get(), m_Width, m_Height, m_Width * 4);
    platform::ISurface* level = device;
    for (int k = 1; k <= m_MipCount; ++k) {
        platform::ISurface* next = nullptr;
        const platform::Result r =
            level->GetAttachedSurface(platform::CapsTexture | platform::CapsMipMap, next);
        if (platform::Failed(r) || !next) {
            if (r != platform::result::NotFound && platform::Failed(r))
                GetLog().LogString(core::Warning, GetDirectDrawErrorName(r));
            break;
        }
        WritePixels(next, m_Format, levels.GetLevel(k), levels.GetLevelWidth(k), levels.GetLevelHeight(k),
                    levels.GetPitch());
        level = next;
    }
}

}  // namespace brio::graphics
