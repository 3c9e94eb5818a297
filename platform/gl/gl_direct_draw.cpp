// The display object of the GL layer: display modes from SDL, cooperative level (window and
// full-screen state), surfaces, and the Direct3D-like object that makes the device.
#include <malloc.h>

#include <algorithm>
#include <tuple>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_window.h"

namespace brio::platform {

bool GetWindowClientSize(WindowHandle* window, std::uint32_t& width, std::uint32_t& height) {
    SDL_Window* w = gl::FromWindowHandle(window);
    if (!w) return false;
    int x = 0, y = 0;
    SDL_GetWindowSize(w, &x, &y);
    width = static_cast<std::uint32_t>(std::max(x, 0));
    height = static_cast<std::uint32_t>(std::max(y, 0));
    return true;
}

bool GetWindowClientOrigin(WindowHandle* window, std::int32_t& x, std::int32_t& y) {
    SDL_Window* w = gl::FromWindowHandle(window);
    if (!w) return false;
    int px = 0, py = 0;
    SDL_GetWindowPosition(w, &px, &py);
    x = px;
    y = py;
    return true;
}

namespace gl {
namespace {

class GlClipper : public IClipper {
public:
    Result SetWindow(WindowHandle*) override { return result::Ok; }  // GL draws into the window only
};

class GlDirect3D : public IDirect3D {
public:
    Result CreateDevice(ISurface* renderTarget, std::unique_ptr<IDevice>& out) override {
        auto* frame = dynamic_cast<GlFrameSurface*>(renderTarget);
        if (!frame) return result::InvalidParams;
        return CreateGlDevice(frame, out);
    }
};

/// The software renderer allocates its vertex uploads and scene bins anew every frame and frees them at
/// its end; by default the C library gives the freed top of the heap (and every block past its mmap
/// threshold) back to the system, and the next frame faults all those pages in again. Freed memory
/// is kept for the next frame instead.
void KeepFreedMemory() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)kept;
}

class GlDirectDraw : public IDirectDraw {
public:
    GlDirectDraw() : m_VideoInit(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~GlDirectDraw() override {
        LeaveFullscreen();
        m_Context.reset();
        if (m_VideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Result EnumDisplayModes(std::vector<DisplayMode>& out) override {
        out.clear();
        if (!m_VideoInit) return result::NotInitialized;
        const int count = SDL_GetNumDisplayModes(0);
        if (count < 0) return result::Generic;
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
            const int bits = SDL_BITSPERPIXEL(mode.format);
            DisplayMode m{static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                          bits > 16 ? 32u : static_cast<std::uint32_t>(bits)};
            out.push_back(m);
        }
        // Ascending by size then depth, one entry per mode (SDL lists every refresh rate, largest first).
        auto key = [](const DisplayMode& m) { return std::make_tuple(m.width, m.height, m.bitCount); };
        std::sort(out.begin(), out.end(),
                  [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
        out.erase(std::unique(out.begin(), out.end(),
                              [&](const DisplayMode& a, const DisplayMode& b) { return key(a) == key(b); }),
                  out.end());
        return result::Ok;
    }

    Result SetCooperativeLevel(WindowHandle* window, std::uint32_t flags) override {
        SDL_Window* w = FromWindowHandle(window);
        const bool exclusive = (flags & CoopExclusive) && (flags & CoopFullscreen);
        if (!w) {
            if (exclusive) return result::InvalidParams;
            LeaveFullscreen();
            m_Exclusive = false;
            return result::Ok;
        }
        if (!(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL)) return result::InvalidParams;
        if (!m_Context || m_Context->GetWindow() != w) {
            LeaveFullscreen();
            KeepFreedMemory();
            m_Context = GlContext::Create(w);  // textures re-upload into a new context on first use
            if (!m_Context) {
                SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "OpenGL 2.1 context: %s", SDL_GetError());
                return result::NoDirectDrawHw;
            }
        }
        if (!exclusive) LeaveFullscreen();
        m_Exclusive = exclusive;
        return result::Ok;
    }

    Result SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitCount, std::uint32_t,
                          std::uint32_t) override {
        if (!m_Context || !m_Exclusive) return result::NoExclusiveMode;
        if (bitCount != 16 && bitCount != 32) return result::InvalidParams;
        SDL_Window* w = m_Context->GetWindow();
        SDL_DisplayMode wanted{};
        wanted.w = static_cast<int>(width);
        wanted.h = static_cast<int>(height);
        SDL_DisplayMode closest{};
        if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(w), &wanted, &closest))
            SDL_SetWindowDisplayMode(w, &closest);
        SDL_SetWindowSize(w, wanted.w, wanted.h);
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0) return result::UnsupportedMode;
        m_Fullscreen = true;
        return result::Ok;
    }

    Result TestCooperativeLevel() override {
        if (!m_Context) return result::NoCooperativeLevelSet;
        // Full screen left behind our back (for example by the window manager) needs a rebuild.
        if (m_Fullscreen && !(SDL_GetWindowFlags(m_Context->GetWindow()) & SDL_WINDOW_FULLSCREEN))
            return result::WrongMode;
        return result::Ok;
    }

    Result CreateSurface(const SurfaceDesc& desc, std::unique_ptr<ISurface>& out) override {
        out.reset();
        if (desc.caps & CapsTexture) return CreateTexture(desc, out);
        if (!m_Context) return result::NoCooperativeLevelSet;
        if (desc.caps & CapsPrimarySurface) {
            const bool flipping = (desc.caps & CapsFlip) != 0;
            if (flipping && (!m_Exclusive || desc.backBufferCount != 1)) return result::InvalidParams;
            std::uint32_t w = 0, h = 0;
            GetWindowClientSize(ToWindowHandle(m_Context->GetWindow()), w, h);
            out = std::make_unique<GlFrameSurface>(m_Context, GlFrameSurface::Kind::Primary, w, h, flipping);
            return result::Ok;
        }
        if ((desc.caps & Caps3DDevice) && (desc.caps & CapsOffscreenPlain)) {
            if (desc.width == 0 || desc.height == 0) return result::InvalidParams;
            out = std::make_unique<GlFrameSurface>(m_Context, GlFrameSurface::Kind::BackBuffer, desc.width,
                                                   desc.height, false);
            return result::Ok;
        }
        return result::Unsupported;
    }

    Result CreateClipper(std::unique_ptr<IClipper>& out) override {
        out = std::make_unique<GlClipper>();
        return result::Ok;
    }

    Result SetClipper(ISurface* primary, IClipper* clipper) override {
        return primary && clipper ? result::Ok : result::InvalidParams;
    }

    Result QueryDirect3D(std::unique_ptr<IDirect3D>& out) override {
        out = std::make_unique<GlDirect3D>();
        return result::Ok;
    }

private:
    Result CreateTexture(const SurfaceDesc& desc, std::unique_ptr<ISurface>& out) {
        GlTextureFormat format;
        if (!GetTextureFormat(desc.format, format)) return result::InvalidPixelFormat;
        if (desc.width == 0 || desc.height == 0 || desc.width > 8192 || desc.height > 8192)
            return result::TextureBadSize;
        std::size_t levelCount = desc.caps & CapsMipMap ? std::max<std::uint32_t>(desc.mipMapCount, 1) : 1;
        std::vector<GlTexture::Level> levels;
        std::uint32_t w = desc.width, h = desc.height;
        for (std::size_t i = 0; i < levelCount; ++i) {
            GlTexture::Level l;
            l.width = w;
            l.height = h;
            l.pixels.assign(static_cast<std::size_t>(w) * h * BytesPerPixel(format), 0);
            levels.push_back(std::move(l));
            if (w == 1 && h == 1) break;
            w = std::max<std::uint32_t>(1, w / 2);
            h = std::max<std::uint32_t>(1, h / 2);
        }
        SurfaceDesc d = desc;
        d.mipMapCount = desc.caps & CapsMipMap ? static_cast<std::uint32_t>(levels.size()) : 0;
        auto texture = std::make_shared<GlTexture>(d, format, std::move(levels));
        out = std::make_unique<GlTextureSurface>(std::move(texture), 0);
        return result::Ok;
    }

    void LeaveFullscreen() {
        if (m_Fullscreen && m_Context) SDL_SetWindowFullscreen(m_Context->GetWindow(), 0);
        m_Fullscreen = false;
    }

    bool m_VideoInit;
    std::shared_ptr<GlContext> m_Context;
    bool m_Exclusive = false;
    bool m_Fullscreen = false;
};

}  // namespace
}  // namespace gl

Result CreateDirectDraw(std::unique_ptr<IDirectDraw>& out) {
    out = std::make_unique<gl::GlDirectDraw>();
    return result::Ok;
}

}  // namespace brio::platform
