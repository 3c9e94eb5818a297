// A texture image: the device surface (a texture of the device layer) plus, when needed, a 32-bit
// pixel buffer (0xAARRGGBB, rows from the top) through which pixels are read, changed and committed.
// Device surfaces are made by CRenderer::CreateSurface; which surfaces exist and how they are
// restored after a device rebuild is the surface owner's (the resource manager).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/base/tracked_object.h"
#include "platform/device.h"

namespace brio::graphics {

class CSurface;

/// What surfaces need of the resource manager; set once it exists, null when it is gone.
class ISurfaceOwner {
public:
    virtual ~ISurfaceOwner() = default;
    /// Gives a load-on-demand surface its device surface and pixels; false when that failed.
    virtual bool RestoreSurface(CSurface& surface) = 0;
    /// Releases every surface's device surface (before the device goes).
    virtual void InvalidateSurfaces() = 0;
    /// Re-creates and refills every surface's device surface (after the device was built).
    virtual void RestoreLostSurfaces() = 0;
};

void SetSurfaceOwner(ISurfaceOwner* owner);
ISurfaceOwner* GetSurfaceOwner();

/// Set at program exit, once the application is gone: texture parts then leave their surfaces alone.
void SetSurfacesDetached(bool detached);
bool IsSurfacesDetached();

/// Global switch: with mipmaps disabled textures are made and drawn without mipmap chains. A change
/// makes the surface owner invalidate and restore every surface.
void SetMipMapsDisabled(bool disabled);
bool IsMipMapsDisabled();

/// Tracked: a holder learns when the surface owner destroyed it.
class CSurface : public misc::CTrackedObject {
public:
    enum Formats : int { PF_R5G6B5 = 0, PF_A1R5G5B5 = 1, PF_A4R4G4B4 = 2, PF_A8R8G8B8 = 3, PF_X8R8G8B8 = 4 };
    enum Flags : int { FlagMipMaps = 1, FlagLoadOnDemand = 2, FlagNotLoaded = 4 };

    CSurface(int width, int height, int format, int flags);
    virtual ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    /// The device surface, restored first through the surface owner for a load-on-demand surface
    /// without one. Every drawing path obtains device surfaces through it. Null when there is none.
    platform::ISurface* GetDeviceSurface();
    /// The device surface as it is, without loading.
    platform::ISurface* PeekDeviceSurface() const { return m_DeviceSurface.get(); }
    void SetDeviceSurface(std::unique_ptr<platform::ISurface> surface) {
        m_DeviceSurface = std::move(surface);
    }
    void ReleaseDeviceSurface() { m_DeviceSurface.reset(); }
    /// Releases the device surface and marks the surface for loading on demand.
    void Invalidate();

    /// A new all-zero pixel buffer of width x height (any old one is freed).
    void CreateBuffer();
    void DropBuffer() { m_Pixels.reset(); }
    /// Device surface to pixel buffer; nothing without either of them.
    void LoadBuffer();
    /// Pixel buffer to device surface and its mipmap levels; nothing without either of them.
    void CommitBits();

    bool IsValid() const { return m_DeviceSurface != nullptr; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFormat() const { return m_Format; }
    int GetFlags() const { return m_Flags; }
    void SetFlags(int flags) { m_Flags = flags; }
    /// New size and format; a pixel buffer of another size is dropped.
    void SetLayout(int width, int height, int format);
    int GetMipCount() const { return m_MipCount; }
    void SetMipCount(int count) { m_MipCount = count; }
    /// The pixel buffer (width x height values), null when there is none.
    std::uint32_t* GetPixels() { return m_Pixels.get(); }
    const std::uint32_t* GetPixels() const { return m_Pixels.get(); }

    /// Number of texture parts using the surface.
    int GetUseCount() const { return m_UseCount.load(); }
    void AddUse() { ++m_UseCount; }
    void ReleaseUse() { --m_UseCount; }

private:
    std::unique_ptr<platform::ISurface> m_DeviceSurface;
    std::unique_ptr<std::uint32_t[]> m_Pixels;
    int m_Format;
    int m_Width;
    int m_Height;
    std::atomic<int> m_UseCount{0};
    int m_MipCount = 0;
    int m_Flags;
};

/// One use of a surface for as long as the holder lives (the surface owner keeps a used surface); the
/// surface as it is when it was destroyed anyway (its owner gone): null.
class CSurfaceUse {
public:
    explicit CSurfaceUse(CSurface* surface = nullptr) : m_Surface(surface) {
        if (surface) {
            m_Alive = misc::CWeakRef(*surface);
            surface->AddUse();
        }
    }
    CSurfaceUse(const CSurfaceUse& other) : CSurfaceUse(other.Get()) {}
    CSurfaceUse& operator=(const CSurfaceUse& other) {
        if (this != &other) {
            CSurfaceUse copy(other);
            std::swap(m_Surface, copy.m_Surface);
            std::swap(m_Alive, copy.m_Alive);
        }
        return *this;
    }
    ~CSurfaceUse() {
        if (CSurface* surface = Get()) surface->ReleaseUse();
    }

    CSurface* Get() const { return m_Alive ? m_Surface : nullptr; }

private:
    CSurface* m_Surface;
    misc::CWeakRef m_Alive;
};

}  // namespace brio::graphics
