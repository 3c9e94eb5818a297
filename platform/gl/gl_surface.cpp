// GL context, texture surfaces and framebuffer surfaces.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_window.h"

namespace brio::platform::gl {

// ---- context ----

namespace {
std::atomic<RasterArea> g_RasterArea{RasterArea::WholeFrame};
}  // namespace

void SetRasterArea(RasterArea area) {
    g_RasterArea = area;
}

RasterArea GetRasterArea() {
    return g_RasterArea;
}

std::shared_ptr<GlContext> GlContext::Create(SDL_Window* window) {
    if (!window) return nullptr;
    SetWindowGlAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return nullptr;
    std::shared_ptr<GlContext> result(new GlContext());
    result->m_Window = window;
    result->m_Context = context;
    SDL_GL_SetSwapInterval(0);
    auto& f = result->m_Functions;
    f.ActiveTexture = reinterpret_cast<decltype(f.ActiveTexture)>(SDL_GL_GetProcAddress("glActiveTexture"));
    f.ClientActiveTexture =
        reinterpret_cast<decltype(f.ClientActiveTexture)>(SDL_GL_GetProcAddress("glClientActiveTexture"));
    f.SecondaryColorPointer =
        reinterpret_cast<decltype(f.SecondaryColorPointer)>(SDL_GL_GetProcAddress("glSecondaryColorPointer"));
    if (!f.ActiveTexture || !f.ClientActiveTexture) return nullptr;  // below OpenGL 1.3
    result->m_BgraColors = SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") == SDL_TRUE;
    int doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    result->m_DoubleBuffered = doubleBuffer != 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &result->m_MaxTextureSize);
    return result;
}

GlContext::~GlContext() {
    if (m_Context) {
        if (SDL_GL_GetCurrentContext() == m_Context) SDL_GL_MakeCurrent(m_Window, nullptr);
        SDL_GL_DeleteContext(m_Context);
    }
}

bool GlContext::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() == m_Context && SDL_GL_GetCurrentWindow() == m_Window) return true;
    return SDL_GL_MakeCurrent(m_Window, m_Context) == 0;
}

int GlContext::GetDrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return h;
}

void GlContext::QueueDelete(GLuint name) {
    std::lock_guard<std::mutex> lock(m_DeleteMutex);
    m_PendingDeletes.push_back(name);
}

void GlContext::CollectDeleted() {
    std::vector<GLuint> names;
    {
        std::lock_guard<std::mutex> lock(m_DeleteMutex);
        names.swap(m_PendingDeletes);
    }
    if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

// ---- formats ----

bool GetTextureFormat(const PixelFormat& f, GlTextureFormat& out) {
    if (!(f.flags & PixelFormatRgb)) return false;
    const bool alpha = (f.flags & PixelFormatAlphaPixels) != 0;
    if (f.bitCount == 16) {
        if (!alpha && f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F)
            out = GlTextureFormat::R5G6B5;
        else if (alpha && f.alphaMask == 0x8000 && f.redMask == 0x7C00 && f.greenMask == 0x03E0 &&
                 f.blueMask == 0x001F)
            out = GlTextureFormat::A1R5G5B5;
        else if (alpha && f.alphaMask == 0xF000 && f.redMask == 0x0F00 && f.greenMask == 0x00F0 &&
                 f.blueMask == 0x000F)
            out = GlTextureFormat::A4R4G4B4;
        else
            return false;
        return true;
    }
    if (f.bitCount == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF) {
        out = alpha && f.alphaMask == 0xFF000000u ? GlTextureFormat::A8R8G8B8 : GlTextureFormat::X8R8G8B8;
        return alpha ? f.alphaMask == 0xFF000000u : true;
    }
    return false;
}

int BytesPerPixel(GlTextureFormat format) {
    return format == GlTextureFormat::A8R8G8B8 || format == GlTextureFormat::X8R8G8B8 ? 4 : 2;
}

SurfaceDesc FrameSurfaceDesc(std::uint32_t caps, std::uint32_t width, std::uint32_t height) {
    SurfaceDesc d;
    d.caps = caps;
    d.width = width;
    d.height = height;
    d.format.flags = PixelFormatRgb;
    d.format.bitCount = 32;
    d.format.redMask = 0xFF0000;
    d.format.greenMask = 0xFF00;
    d.format.blueMask = 0xFF;
    return d;
}

// ---- textures ----

GlTexture::GlTexture(const SurfaceDesc& d, GlTextureFormat f, std::vector<Level> levels)
    : desc(d), format(f), m_Levels(std::move(levels)) {}

GlTexture::~GlTexture() {
    if (m_Name == 0) return;
    if (auto context = m_Context.lock()) context->QueueDelete(m_Name);
}

Result GlTexture::LockLevel(std::size_t level, const DeviceRect* area, LockedRect& out, std::uint32_t flags) {
    if (level >= m_Levels.size()) return result::InvalidParams;
    if (m_LockOwner.load() == std::this_thread::get_id()) return result::SurfaceBusy;  // no nesting
    if (flags & LockWait)
        m_Mutex.lock();
    else if (!m_Mutex.try_lock())
        return result::SurfaceBusy;
    Level& l = m_Levels[level];
    const int bpp = BytesPerPixel(format);
    std::size_t offset = 0;
    if (area) {
        if (area->left < 0 || area->top < 0 || area->right > static_cast<std::int32_t>(l.width) ||
            area->bottom > static_cast<std::int32_t>(l.height) || area->left > area->right ||
            area->top > area->bottom) {
            m_Mutex.unlock();
            return result::InvalidParams;
        }
        offset =
            static_cast<std::size_t>(area->top) * l.width * bpp + static_cast<std::size_t>(area->left) * bpp;
    }
    m_LockOwner.store(std::this_thread::get_id());
    m_LockedLevel = level;
    m_LockedForWrite = !(flags & LockReadOnly);
    out.bits = l.pixels.data() + offset;
    out.pitch = static_cast<std::int32_t>(l.width) * bpp;
    return result::Ok;
}

Result GlTexture::UnlockLevel(std::size_t level) {
    if (m_LockOwner.load() != std::this_thread::get_id() || m_LockedLevel != level) return result::NotLocked;
    if (m_LockedForWrite) m_Dirty = true;
    m_LockOwner.store(std::thread::id());
    m_Mutex.unlock();
    return result::Ok;
}

void GlTexture::Bind(const std::shared_ptr<GlContext>& context) {
    if (m_LockOwner.load() == std::this_thread::get_id()) {  // drawn while this thread has it locked
        glBindTexture(GL_TEXTURE_2D, m_Context.lock() == context ? m_Name : 0);
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Context.lock() != context) {
        m_Name = 0;  // never uploaded here, or made in a context that is gone
        m_Dirty = true;
    }
    if (m_Name == 0) {
        glGenTextures(1, &m_Name);
        m_Context = context;
        std::fill(std::begin(m_Params), std::end(m_Params), 0);
    }
    glBindTexture(GL_TEXTURE_2D, m_Name);
    if (!m_Dirty) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_Levels.size()) - 1);
    for (std::size_t i = 0; i < m_Levels.size(); ++i) {
        const Level& l = m_Levels[i];
        GLint internal = GL_RGBA8;
        GLenum fmt = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
        switch (format) {
            case GlTextureFormat::R5G6B5:
                internal = GL_RGB;
                fmt = GL_RGB;
                type = GL_UNSIGNED_SHORT_5_6_5;
                break;
            case GlTextureFormat::A1R5G5B5:
                internal = GL_RGB5_A1;
                type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
                break;
            case GlTextureFormat::A4R4G4B4:
                internal = GL_RGBA4;
                type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
                break;
            case GlTextureFormat::A8R8G8B8:
                break;
            case GlTextureFormat::X8R8G8B8:
                internal = GL_RGB8;
                break;
        }
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), internal, static_cast<GLsizei>(l.width),
                     static_cast<GLsizei>(l.height), 0, fmt, type, l.pixels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_Dirty = false;
}

void GlTexture::ApplyParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
    const GLint wanted[4] = {minFilter, magFilter, wrapS, wrapT};
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                             GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i) {
        if (m_Params[i] == wanted[i]) continue;
        glTexParameteri(GL_TEXTURE_2D, names[i], wanted[i]);
        m_Params[i] = wanted[i];
    }
}

GlTextureSurface::GlTextureSurface(std::shared_ptr<GlTexture> texture, std::size_t level)
    : m_Texture(std::move(texture)), m_Level(level) {
    if (m_Level + 1 < m_Texture->GetLevelCount())
        m_Next = std::make_unique<GlTextureSurface>(m_Texture, m_Level + 1);
}

Result GlTextureSurface::Lock(const DeviceRect* area, LockedRect& out, std::uint32_t flags) {
    return m_Texture->LockLevel(m_Level, area, out, flags);
}

Result GlTextureSurface::Unlock() {
    return m_Texture->UnlockLevel(m_Level);
}

Result GlTextureSurface::Blt(const DeviceRect*, ISurface*, const DeviceRect*, std::uint32_t) {
    return result::Unsupported;
}

Result GlTextureSurface::Flip(std::uint32_t) {
    return result::Unsupported;
}

Result GlTextureSurface::GetAttachedSurface(std::uint32_t caps, ISurface*& out) {
    out = nullptr;
    if (!(caps & CapsMipMap) || !m_Next) return result::NotFound;
    out = m_Next.get();
    return result::Ok;
}

Result GlTextureSurface::GetSurfaceDesc(SurfaceDesc& out) const {
    out = m_Texture->desc;
    out.width = std::max<std::uint32_t>(1, out.width >> m_Level);
    out.height = std::max<std::uint32_t>(1, out.height >> m_Level);
    out.mipMapCount = out.mipMapCount > m_Level ? out.mipMapCount - static_cast<std::uint32_t>(m_Level) : 0;
    return result::Ok;
}

// ---- framebuffer ----

GlFrameSurface::GlFrameSurface(std::shared_ptr<GlContext> context, Kind kind, std::uint32_t width,
                               std::uint32_t height, bool flipping)
    : m_Context(std::move(context)), m_Kind(kind), m_Width(width), m_Height(height) {
    if (flipping)
        m_BackBuffer = std::make_unique<GlFrameSurface>(m_Context, Kind::BackBuffer, width, height, false);
}

Result GlFrameSurface::Lock(const DeviceRect* area, LockedRect& out, std::uint32_t flags) {
    // Only the back buffer can be read; drawing goes through the device.
    if (m_Kind != Kind::BackBuffer || !(flags & LockReadOnly)) return result::Unsupported;
    if (m_Locked) return result::SurfaceBusy;
    DeviceRect r{0, 0, static_cast<std::int32_t>(m_Width), static_cast<std::int32_t>(m_Height)};
    if (area) {
        if (area->left < 0 || area->top < 0 || area->right > r.right || area->bottom > r.bottom ||
            area->left > area->right || area->top > area->bottom)
            return result::InvalidParams;
        r = *area;
    }
    if (!m_Context->MakeCurrent()) return result::SurfaceLost;
    const int w = r.right - r.left, h = r.bottom - r.top;
    m_ReadBack.assign(static_cast<std::size_t>(std::max(w, 1)) * std::max(h, 1), 0);
    if (w > 0 && h > 0) {
        GLint drawBuffer = GL_BACK;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        glReadBuffer(m_Context->presented && m_Context->IsDoubleBuffered() ? GL_FRONT
                                                                           : static_cast<GLenum>(drawBuffer));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(w) * h);
        const int drawableHeight = m_Context->GetDrawableHeight();
        glReadPixels(r.left, drawableHeight - r.bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     rows.data());
        for (int y = 0; y < h; ++y)  // GL rows run bottom-up
            std::memcpy(&m_ReadBack[static_cast<std::size_t>(y) * w],
                        &rows[static_cast<std::size_t>(h - 1 - y) * w], static_cast<std::size_t>(w) * 4);
    }
    m_Locked = true;
    out.bits = m_ReadBack.data();
    out.pitch = std::max(w, 1) * 4;
    return result::Ok;
}

Result GlFrameSurface::Unlock() {
    if (!m_Locked) return result::NotLocked;
    m_Locked = false;
    return result::Ok;
}

Result GlFrameSurface::Blt(const DeviceRect*, ISurface* source, const DeviceRect*, std::uint32_t) {
    // Presenting a frame: the back buffer onto the primary.
    auto* frame = dynamic_cast<GlFrameSurface*>(source);
    if (m_Kind != Kind::Primary || !frame || frame->m_Kind != Kind::BackBuffer) return result::Unsupported;
    if (!m_Context->MakeCurrent()) return result::SurfaceLost;
    SDL_GL_SwapWindow(m_Context->GetWindow());
    m_Context->presented = true;
    return result::Ok;
}

Result GlFrameSurface::Flip(std::uint32_t) {
    if (m_Kind != Kind::Primary || !m_BackBuffer) return result::Unsupported;
    if (!m_Context->MakeCurrent()) return result::SurfaceLost;
    SDL_GL_SwapWindow(m_Context->GetWindow());
    m_Context->presented = true;
    return result::Ok;
}

Result GlFrameSurface::GetAttachedSurface(std::uint32_t caps, ISurface*& out) {
    out = nullptr;
    if (!(caps & CapsBackBuffer) || !m_BackBuffer) return result::NotFound;
    out = m_BackBuffer.get();
    return result::Ok;
}

Result GlFrameSurface::GetSurfaceDesc(SurfaceDesc& out) const {
    std::uint32_t caps = m_Kind == Kind::Primary ? CapsPrimarySurface : Caps3DDevice;
    if (m_BackBuffer) caps |= CapsFlip | CapsComplex | Caps3DDevice;
    out = FrameSurfaceDesc(caps, m_Width, m_Height);
    return result::Ok;
}

}  // namespace brio::platform::gl
