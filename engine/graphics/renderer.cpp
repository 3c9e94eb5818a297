// Device side of the renderer: building and releasing the device, scenes and presentation, display
// modes, texture surface creation and back-buffer read-back.
#include "engine/graphics/renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/graphics/renderer_result.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/text_render.h"
#include "engine/graphics/texture_buffer.h"

namespace brio::graphics {

using namespace platform;

CRenderer::CRenderer(IRendererHost* application, DirectDrawFactory factory)
    : m_Application(application),
      m_Factory(factory),
      m_State(std::make_unique<StateBlock>(this)),
      m_Batch(std::make_unique<CPrimitiveBatch>()),
      m_TextRender(std::make_unique<CTextRender>()) {
    // The display objects exist from the start so that the options screen can list the modes.
    if (!m_Factory || CheckResult(m_Factory(m_DirectDraw), L"DirectDrawCreateEx", core::Critical)) return;
    if (!m_DirectDraw ||
        CheckResult(m_DirectDraw->QueryDirect3D(m_Direct3D), L"Query D3D7 interface", core::Critical))
        return;
    std::vector<DisplayMode> modes;
    if (!Failed(m_DirectDraw->EnumDisplayModes(modes))) m_Resolutions = SelectResolutions(modes);
}

CRenderer::~CRenderer() {
    m_TextRender.reset();
    ReleaseDDraw(false);
    m_Direct3D.reset();
    m_DirectDraw.reset();
    m_Batch.reset();
    m_State.reset();
    m_Resolutions.clear();
}

std::vector<CRenderer::Resolution> CRenderer::SelectResolutions(const std::vector<DisplayMode>& modes) {
    std::vector<Resolution> result;
    for (const auto& m : modes) {
        if (m.bitCount != 16 && m.bitCount != 32) continue;
        if (m.width < m.height) continue;
        const bool large = m.width > 1024 || m.height > 768;
        const bool standard = (m.width == 640 && m.height == 480) || (m.width == 800 && m.height == 600) ||
                              (m.width == 1024 && m.height == 768);
        if (large || standard) result.push_back(Resolution{m.width, m.height, m.bitCount == 32});
    }
    return result;
}

WindowHandle* CRenderer::GetWindow() const {
    return m_Application ? m_Application->GetWindowHandle() : nullptr;
}

bool CRenderer::InitWindow(bool fullscreen, bool bpp32, std::uint32_t width, std::uint32_t height) {
    if (fullscreen == m_Fullscreen && bpp32 == m_Bpp32 && width == m_Width && height == m_Height) return true;
    const bool keep = m_Width != 0 && m_Height != 0 && fullscreen == m_Fullscreen && !fullscreen;
    m_Fullscreen = fullscreen;
    m_Bpp32 = bpp32;
    m_Width = width;
    m_Height = height;
    return InitDDraw(keep);
}

void CRenderer::UpdateWindowInfo() {
    std::uint32_t w = 0, h = 0;
    if (GetWindowClientSize(GetWindow(), w, h)) {
        m_Width = w;
        m_Height = h;
    }
}

bool CRenderer::InitDDraw(bool keep) {
    // Held throughout (not only on entry) so that a surface being created on the loader thread never
    // meets display objects that are being replaced.
    std::lock_guard<std::recursive_mutex> lock(m_DeviceLock);
    GetLog().LogString(core::Trace, L"Initing DDraw...");
    if (keep && (!m_DirectDraw || !m_Direct3D)) keep = false;  // nothing to keep
    ReleaseDDraw(keep);
    UpdateWindowInfo();
    m_DeviceInvalid = true;
    WindowHandle* window = GetWindow();

    if (!keep && CheckResult(m_Factory ? m_Factory(m_DirectDraw) : result::NotInitialized,
                             L"DirectDrawCreateEx", core::Critical))
        return false;
    if (!m_DirectDraw) return false;
    if (CheckResult(m_DirectDraw->SetCooperativeLevel(
                        window, m_Fullscreen ? CoopExclusive | CoopFullscreen : CoopNormal),
                    L"SetCooperativeLevel", core::Critical))
        return false;
    if (m_Fullscreen && CheckResult(m_DirectDraw->SetDisplayMode(m_Width, m_Height, m_Bpp32 ? 32 : 16, 0, 0),
                                    L"SetDisplayMode", core::Critical))
        return false;

    SurfaceDesc primary;
    primary.caps = CapsPrimarySurface;
    if (m_Fullscreen) {
        primary.caps |= CapsFlip | CapsComplex | Caps3DDevice;
        primary.backBufferCount = 1;
    }
    if (CheckResult(m_DirectDraw->CreateSurface(primary, m_Primary), L"Create primary surface",
                    core::Critical))
        return false;

    if (!m_Fullscreen) {
        SurfaceDesc back;
        back.caps = CapsOffscreenPlain | Caps3DDevice;
        back.width = m_Width;
        back.height = m_Height;
        if (CheckResult(m_DirectDraw->CreateSurface(back, m_OwnedBackBuffer), L"Create secondary surface",
                        core::Critical))
            return false;
        m_BackBuffer = m_OwnedBackBuffer.get();
        // Without a clipper the window still works; the failure is only logged.
        if (!CheckResult(m_DirectDraw->CreateClipper(m_Clipper), L"CreateClipper", core::Error) &&
            m_Clipper && !CheckResult(m_Clipper->SetWindow(window), L"Set clipper HWND", core::Error))
            m_DirectDraw->SetClipper(m_Primary.get(), m_Clipper.get());
    } else {
        ISurface* back = nullptr;
        if (CheckResult(m_Primary->GetAttachedSurface(CapsBackBuffer, back), L"Get Backbuffer",
                        core::Critical))
            return false;
        m_BackBuffer = back;
    }
    if (!m_BackBuffer) return false;

    if (!keep &&
        CheckResult(m_DirectDraw->QueryDirect3D(m_Direct3D), L"Query D3D7 interface", core::Critical))
        return false;
    if (!m_Direct3D ||
        CheckResult(m_Direct3D->CreateDevice(m_BackBuffer, m_Device), L"CreateDevice", core::Critical))
        return false;
    m_Device->SetRenderTarget(m_BackBuffer);

    ComputeViewScale(m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_Scale, m_Offset);
    if (!keep)
        if (ISurfaceOwner* owner = GetSurfaceOwner()) owner->RestoreLostSurfaces();
    m_Batch->SetDevice(m_Device.get());
    GetLog().LogString(core::Trace, L"Finished initing DDraw.");
    m_DeviceInvalid = false;
    return true;
}

void CRenderer::ReleaseDDraw(bool keep) {
    std::lock_guard<std::recursive_mutex> lock(m_DeviceLock);
    m_Batch->DetachDevice();
    if (!keep)
        if (ISurfaceOwner* owner = GetSurfaceOwner()) owner->InvalidateSurfaces();
    m_Device.reset();
    m_BackBuffer = nullptr;
    m_OwnedBackBuffer.reset();
    m_Primary.reset();
    m_Clipper.reset();
    if (m_DirectDraw) m_DirectDraw->SetCooperativeLevel(nullptr, CoopNormal);
    if (!keep) {
        m_Direct3D.reset();
        m_DirectDraw.reset();
    }
}

bool CRenderer::TestCooperativeLevel() {
    if (m_DirectDraw) {
        const Result r = m_DirectDraw->TestCooperativeLevel();
        if (CheckResult(r, L"Test cooperative level", core::Info)) {
            m_DeviceInvalid = true;
            if (r != result::WrongMode) return false;  // lost: skip frames until it comes back
        }
    }
    if (m_DeviceInvalid || !m_Direct3D || !m_Device) InitDDraw(false);
    return true;
}

bool CRenderer::BeginScene() {
    if (m_InScene) return false;
    if (!TestCooperativeLevel() || !m_Device) return false;
    if (CheckResult(m_Device->BeginScene(), L"Begin scene", core::Error)) {
        m_DeviceInvalid = true;
        return false;
    }
    m_Batch->Reset();
    m_State->Reset();
    m_Device->Clear(ClearTarget, 0xFF000000u);
    m_Device->SetRenderTarget(m_BackBuffer);
    m_DeviceLock.lock();
    m_InScene = true;
    return true;
}

bool CRenderer::EndScene() {
    if (!m_InScene) return false;
    m_Batch->FlushAll();
    m_Device->EndScene();
    // A read-only lock makes the CPU wait until the frame is rendered; one pixel is enough for that.
    DeviceRect sync{0, 0, 1, 1};
    LockedRect locked;
    if (!Failed(m_BackBuffer->Lock(&sync, locked, LockWait | LockReadOnly))) m_BackBuffer->Unlock();
    bool ok;
    if (m_Fullscreen) {
        ok = !CheckResult(m_Primary->Flip(FlipWait | FlipNoVSync), L"Primary surface flip", core::Warning);
    } else {
        std::int32_t x = 0, y = 0;
        GetWindowClientOrigin(GetWindow(), x, y);
        const DeviceRect dest{x, y, x + static_cast<std::int32_t>(m_Width),
                              y + static_cast<std::int32_t>(m_Height)};
        const DeviceRect source{0, 0, static_cast<std::int32_t>(m_Width),
                                static_cast<std::int32_t>(m_Height)};
        ok = !Failed(m_Primary->Blt(&dest, m_BackBuffer, &source, BltWait));
    }
    m_InScene = false;
    m_DeviceLock.unlock();
    return ok;
}

bool CRenderer::CreateSurface(CSurface& surface, bool wait) {
    std::unique_lock<std::recursive_mutex> lock(m_DeviceLock);
    const int w = surface.GetWidth(), h = surface.GetHeight();
    const bool mips = (surface.GetFlags() & CSurface::FlagMipMaps) && w == h && w >= 32 &&
                      (w & (w - 1)) == 0 && !IsMipMapsDisabled();
    const int mipCount = mips ? 4 : 0;
    surface.ReleaseDeviceSurface();
    surface.SetMipCount(mipCount);

    SurfaceDesc desc;
    desc.caps = CapsTexture | (mipCount > 0 ? CapsComplex | CapsMipMap : 0);
    desc.caps2 = Caps2TextureManage;
    desc.width = static_cast<std::uint32_t>(std::max(w, 0));
    desc.height = static_cast<std::uint32_t>(std::max(h, 0));
    desc.mipMapCount = static_cast<std::uint32_t>(mipCount);
    desc.format = GetSurfacePixelFormat(surface.GetFormat());

    Result r = result::NotInitialized;
    for (;;) {
        const bool shutDown = m_Application && m_Application->IsShutDown();
        bool waitNow;
        if (!m_DirectDraw) {
            waitNow = wait;  // being rebuilt; without wait there is nothing to wait for
        } else {
            std::unique_ptr<ISurface> created;
            r = m_DirectDraw->CreateSurface(desc, created);
            CheckResult(r, L"Create surface", core::Error);
            if (!Failed(r)) {
                surface.SetDeviceSurface(std::move(created));
                break;
            }
            waitNow = r == result::UnsupportedMode && wait;
        }
        if (!waitNow || shutDown) break;
        GetLog().LogString(core::Trace, L"Waiting for restore device.");
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.lock();
    }
    return !Failed(r);
}

std::size_t CRenderer::CreateSurfaces(const std::vector<CSurface*>& surfaces) {
    std::lock_guard<std::recursive_mutex> lock(m_DeviceLock);
    std::size_t made = 0;
    for (CSurface* surface : surfaces)
        if (surface && CreateSurface(*surface, false)) ++made;
    return made;
}

bool CRenderer::CreateSurfaceCopy(const CSurface& source, CSurface& target) {
    std::lock_guard<std::recursive_mutex> lock(m_DeviceLock);
    target.SetLayout(source.GetWidth(), source.GetHeight(), source.GetFormat());
    target.SetFlags(source.GetFlags() & CSurface::FlagMipMaps);
    target.SetMipCount(source.GetMipCount());
    if (!CreateSurface(target, false)) return true;
    if (!target.GetPixels()) target.CreateBuffer();
    if (!target.GetPixels()) return true;
    const std::size_t count = static_cast<std::size_t>(source.GetWidth()) * source.GetHeight();
    if (source.GetPixels()) {
        std::memcpy(target.GetPixels(), source.GetPixels(), count * 4);
    } else if (platform::ISurface* device = const_cast<CSurface&>(source).GetDeviceSurface()) {
        // Loaded as LoadBuffer would: a load-on-demand source is restored first.
        ReadPixels(device, source.GetFormat(), target.GetPixels(), source.GetWidth(), source.GetHeight());
    }
    target.CommitBits();
    return true;
}

bool CRenderer::GrabBackBuffer(std::unique_ptr<std::uint32_t[]>& pixels, std::uint32_t& width,
                               std::uint32_t& height, const misc::Rect<int>& area) {
    if (m_DeviceInvalid || !m_BackBuffer) return false;
    SurfaceDesc desc;
    if (Failed(m_BackBuffer->GetSurfaceDesc(desc)) || !(desc.format.flags & PixelFormatRgb) ||
        desc.format.bitCount != 32)
        return false;
    const int bufferW = static_cast<int>(std::min<std::uint32_t>(m_Width, desc.width));
    const int bufferH = static_cast<int>(std::min<std::uint32_t>(m_Height, desc.height));
    misc::Rect<int> r(0, 0, bufferW, bufferH);
    if (area.width != 0 && area.height != 0) {
        const bool hasSource = m_SourceWidth != 0 || m_SourceHeight != 0;
        const misc::Rect<int> bounds(0, 0, hasSource ? m_SourceWidth : bufferW,
                                     hasSource ? m_SourceHeight : bufferH);
        const misc::Rect<int> a = area.GetIntersection(bounds);
        const misc::Vector<int> p0(
            misc::Vector<float>(a.x * m_Scale.x + m_Offset.x, a.y * m_Scale.y + m_Offset.y));
        const misc::Vector<int> p1(misc::Vector<float>((a.x + a.width) * m_Scale.x + m_Offset.x,
                                                       (a.y + a.height) * m_Scale.y + m_Offset.y));
        r = misc::Rect<int>(p0, p1).GetIntersection(misc::Rect<int>(0, 0, bufferW, bufferH));
    }
    if (r.width <= 0 || r.height <= 0) return false;
    if (m_InScene) m_Batch->Flush();  // what was drawn so far is part of the picture
    const DeviceRect lockArea{r.x, r.y, r.x + r.width, r.y + r.height};
    LockedRect locked;
    if (CheckResult(m_BackBuffer->Lock(&lockArea, locked, LockWait | LockReadOnly), L"Surface lock ",
                    core::Warning))
        return false;
    width = static_cast<std::uint32_t>(r.width);
    height = static_cast<std::uint32_t>(r.height);
    pixels.reset(new std::uint32_t[static_cast<std::size_t>(width) * height]);
    const auto* src = static_cast<const std::uint8_t*>(locked.bits);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                    src + static_cast<std::size_t>(y) * locked.pitch, static_cast<std::size_t>(width) * 4);
    m_BackBuffer->Unlock();
    return true;
}

}  // namespace brio::graphics
