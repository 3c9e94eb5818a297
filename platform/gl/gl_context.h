// Internals of the OpenGL device layer: the GL context shared by the display object, its surfaces and
// its device, and the texture surfaces. Texture pixels live in memory (managed textures) and are
// uploaded on the drawing thread when a texture is bound after a change, so texture surfaces can be
// created and filled from any thread.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device.h"

namespace brio::platform::gl {

/// Entry points above OpenGL 1.1, looked up once per context.
struct GlFunctions {
    void(APIENTRY* ActiveTexture)(GLenum) = nullptr;
    void(APIENTRY* ClientActiveTexture)(GLenum) = nullptr;
    void(APIENTRY* SecondaryColorPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
};

class GlContext {
public:
    /// Creates an OpenGL 2.1 compatibility context on the window; null (with the SDL error logged
    /// by the caller) when that fails.
    static std::shared_ptr<GlContext> Create(SDL_Window* window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Makes the context current on the calling thread when it is not.
    bool MakeCurrent();
    SDL_Window* GetWindow() const { return m_Window; }
    const GlFunctions& Functions() const { return m_Functions; }
    bool HasBgraColors() const { return m_BgraColors; }
    bool IsDoubleBuffered() const { return m_DoubleBuffered; }
    int GetMaxTextureSize() const { return m_MaxTextureSize; }

    /// Drawable height, for turning top-down rows into GL's bottom-up ones.
    int GetDrawableHeight() const;

    /// Queues a texture name for deletion on the drawing thread (any thread may call it).
    void QueueDelete(GLuint name);
    /// Deletes the queued names; drawing thread, context current.
    void CollectDeleted();

    /// Set by a presentation: the last frame is then in the front buffer.
    bool presented = false;

private:
    GlContext() = default;

    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    GlFunctions m_Functions;
    bool m_BgraColors = false;
    bool m_DoubleBuffered = false;
    int m_MaxTextureSize = 0;
    std::mutex m_DeleteMutex;
    std::vector<GLuint> m_PendingDeletes;
};

/// Pixel formats the layer accepts for textures.
enum class GlTextureFormat { R5G6B5, A1R5G5B5, A4R4G4B4, A8R8G8B8, X8R8G8B8 };

/// Maps a surface pixel format to a texture format; false for formats the layer does not support.
bool GetTextureFormat(const PixelFormat& format, GlTextureFormat& out);
int BytesPerPixel(GlTextureFormat format);

/// The memory image and GL object of one texture with all its mipmap levels.
class GlTexture {
public:
    struct Level {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> pixels;
    };

    GlTexture(const SurfaceDesc& desc, GlTextureFormat format, std::vector<Level> levels);
    ~GlTexture();

    /// Binds the texture on the current unit of the context, uploading it first when it changed or
    /// was never uploaded into this context. Drawing thread only.
    void Bind(const std::shared_ptr<GlContext>& context);
    /// Sets filtering and addressing of the bound texture when they differ from the last ones.
    void ApplyParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
    std::size_t GetLevelCount() const { return m_Levels.size(); }

    const SurfaceDesc desc;
    const GlTextureFormat format;

    // Surface locking: one lock at a time; Lock blocks (LockWait) or reports busy.
    Result LockLevel(std::size_t level, const DeviceRect* area, LockedRect& out, std::uint32_t flags);
    Result UnlockLevel(std::size_t level);

private:
    std::vector<Level> m_Levels;
    std::mutex m_Mutex;  // held from Lock to Unlock and during uploads
    std::atomic<std::thread::id> m_LockOwner{};
    std::size_t m_LockedLevel = 0;
    bool m_LockedForWrite = false;
    bool m_Dirty = true;
    GLuint m_Name = 0;
    std::weak_ptr<GlContext> m_Context;  // the context m_Name belongs to
    GLint m_Params[4] = {0, 0, 0, 0};
};

/// One level of a texture's mipmap chain as a surface; level 0 owns the texture and the chain.
class GlTextureSurface : public ISurface {
public:
    GlTextureSurface(std::shared_ptr<GlTexture> texture, std::size_t level);

    Result Lock(const DeviceRect* area, LockedRect& out, std::uint32_t flags) override;
    Result Unlock() override;
    Result Blt(const DeviceRect*, ISurface*, const DeviceRect*, std::uint32_t) override;
    Result Flip(std::uint32_t) override;
    Result GetAttachedSurface(std::uint32_t caps, ISurface*& out) override;
    Result GetSurfaceDesc(SurfaceDesc& out) const override;

    GlTexture& GetTexture() { return *m_Texture; }
    const std::shared_ptr<GlTexture>& GetTexturePtr() const { return m_Texture; }

private:
    std::shared_ptr<GlTexture> m_Texture;
    std::size_t m_Level;
    std::unique_ptr<GlTextureSurface> m_Next;
};

/// The window's framebuffer as a primary surface or as the back buffer drawn into.
class GlFrameSurface : public ISurface {
public:
    enum class Kind { Primary, BackBuffer };
    GlFrameSurface(std::shared_ptr<GlContext> context, Kind kind, std::uint32_t width, std::uint32_t height,
                   bool flipping);

    Result Lock(const DeviceRect* area, LockedRect& out, std::uint32_t flags) override;
    Result Unlock() override;
    Result Blt(const DeviceRect* dest, ISurface* source, const DeviceRect* sourceArea,
               std::uint32_t flags) override;
    Result Flip(std::uint32_t flags) override;
    Result GetAttachedSurface(std::uint32_t caps, ISurface*& out) override;
    Result GetSurfaceDesc(SurfaceDesc& out) const override;

    Kind GetKind() const { return m_Kind; }
    const std::shared_ptr<GlContext>& GetContext() const { return m_Context; }
    std::uint32_t GetWidth() const { return m_Width; }
    std::uint32_t GetHeight() const { return m_Height; }

private:
    std::shared_ptr<GlContext> m_Context;
    Kind m_Kind;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::unique_ptr<GlFrameSurface> m_BackBuffer;  // flipping primary only
    std::vector<std::uint32_t> m_ReadBack;
    bool m_Locked = false;
};

/// The window's framebuffer as a 32-bit RGB surface description.
SurfaceDesc FrameSurfaceDesc(std::uint32_t caps, std::uint32_t width, std::uint32_t height);

/// Creates the device of the GL layer.
Result CreateGlDevice(GlFrameSurface* target, std::unique_ptr<IDevice>& out);

}  // namespace brio::platform::gl
