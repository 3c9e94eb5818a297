// What the renderer needs of a graphics device, in the shape of a DirectDraw/Direct3D 7 pair: a
// display object (display modes, cooperative level, surfaces), surfaces (lock, blit, flip, attached
// back buffer and mipmap levels) and a device (render and texture-stage states, textures, drawing of
// pre-transformed vertices between BeginScene and EndScene). platform/gl/ implements it over OpenGL;
// tests use a recording fake. Calls return a Result: negative is a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brio::platform {

using Result = std::int32_t;

/// Result codes of the layer (and the COM-style codes callers may meet).
namespace result {
constexpr Result Ok = 0;
constexpr Result Generic = static_cast<Result>(0x80004005u);
constexpr Result OutOfMemory = static_cast<Result>(0x8007000Eu);
constexpr Result InvalidArg = static_cast<Result>(0x80070057u);
constexpr Result NotImplemented = static_cast<Result>(0x80004001u);
constexpr Result NotInitialized = static_cast<Result>(0x800401F0u);
constexpr Result InvalidParams = static_cast<Result>(0x8B0D0000u | 1u);
constexpr Result Unsupported = static_cast<Result>(0x8B0D0000u | 2u);
constexpr Result InvalidObject = static_cast<Result>(0x8B0D0000u | 3u);
constexpr Result NoCooperativeLevelSet = static_cast<Result>(0x8B0D0000u | 4u);
constexpr Result SurfaceLost = static_cast<Result>(0x8B0D0000u | 5u);
constexpr Result SurfaceBusy = static_cast<Result>(0x8B0D0000u | 6u);
constexpr Result NotLocked = static_cast<Result>(0x8B0D0000u | 7u);
constexpr Result NotFound = static_cast<Result>(0x8B0D0000u | 8u);
constexpr Result WrongMode = static_cast<Result>(0x8B0D0000u | 9u);
constexpr Result UnsupportedMode = static_cast<Result>(0x8B0D0000u | 10u);
constexpr Result NoExclusiveMode = static_cast<Result>(0x8B0D0000u | 11u);
constexpr Result NoDirectDrawHw = static_cast<Result>(0x8B0D0000u | 12u);
constexpr Result InvalidPixelFormat = static_cast<Result>(0x8B0D0000u | 13u);
constexpr Result SceneInScene = static_cast<Result>(0x8B0D0000u | 14u);
constexpr Result SceneNotInScene = static_cast<Result>(0x8B0D0000u | 15u);
constexpr Result InvalidPrimitiveType = static_cast<Result>(0x8B0D0000u | 16u);
constexpr Result InvalidVertexFormat = static_cast<Result>(0x8B0D0000u | 17u);
constexpr Result TextureBadSize = static_cast<Result>(0x8B0D0000u | 18u);
}  // namespace result

inline bool Failed(Result r) {
    return r < 0;
}

/// Opaque window of the platform layer (an SDL window for platform/gl).
struct WindowHandle;

// Pixel format flags.
constexpr std::uint32_t PixelFormatAlphaPixels = 0x00000001;
constexpr std::uint32_t PixelFormatRgb = 0x00000040;

struct PixelFormat {
    std::uint32_t flags = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
};

// Surface capabilities.
constexpr std::uint32_t CapsBackBuffer = 0x00000004;
constexpr std::uint32_t CapsComplex = 0x00000008;
constexpr std::uint32_t CapsFlip = 0x00000010;
constexpr std::uint32_t CapsOffscreenPlain = 0x00000040;
constexpr std::uint32_t CapsPrimarySurface = 0x00000200;
constexpr std::uint32_t CapsTexture = 0x00001000;
constexpr std::uint32_t Caps3DDevice = 0x00002000;
constexpr std::uint32_t CapsMipMap = 0x00400000;
constexpr std::uint32_t Caps2TextureManage = 0x00000010;  // goes in SurfaceDesc::caps2

struct SurfaceDesc {
    std::uint32_t caps = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t backBufferCount = 0;
    /// Levels of a mipmap chain including the top one; 0 without a chain.
    std::uint32_t mipMapCount = 0;
    PixelFormat format;
};

struct DeviceRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Lock, blit and flip flags.
constexpr std::uint32_t LockWait = 0x00000001;
constexpr std::uint32_t LockReadOnly = 0x00000010;
constexpr std::uint32_t LockWriteOnly = 0x00000020;
constexpr std::uint32_t BltWait = 0x01000000;
constexpr std::uint32_t FlipWait = 0x00000001;
constexpr std::uint32_t FlipNoVSync = 0x00000008;

struct LockedRect {
    void* bits = nullptr;
    /// Bytes from one row to the next.
    std::int32_t pitch = 0;
};

class ISurface {
public:
    virtual ~ISurface() = default;
    /// area null locks the whole surface. Locks do not nest.
    virtual Result Lock(const DeviceRect* area, LockedRect& out, std::uint32_t flags) = 0;
    virtual Result Unlock() = 0;
    /// Copies source (whole when sourceArea is null) into dest (whole when null).
    virtual Result Blt(const DeviceRect* dest, ISurface* source, const DeviceRect* sourceArea,
                       std::uint32_t flags) = 0;
    virtual Result Flip(std::uint32_t flags) = 0;
    /// The attached surface with these caps (back buffer, next mipmap level); it belongs to this surface.
    virtual Result GetAttachedSurface(std::uint32_t caps, ISurface*& out) = 0;
    virtual Result GetSurfaceDesc(SurfaceDesc& out) const = 0;
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0;
};

// Cooperative levels.
constexpr std::uint32_t CoopNormal = 0x00000008;
constexpr std::uint32_t CoopFullscreen = 0x00000001;
constexpr std::uint32_t CoopExclusive = 0x00000010;

// Render states.
enum class RenderState : std::uint32_t {
    TexturePerspective = 1,
    ZEnable = 2,
    ZWriteEnable = 3,
    SrcBlend = 4,
    DestBlend = 5,
    CullMode = 6,
    DitherEnable = 7,
    AlphaBlendEnable = 8,
    SpecularEnable = 9,
    TextureFactor = 10,
    Clipping = 11,
    Lighting = 12,
};

namespace blend {
constexpr std::uint32_t Zero = 1;
constexpr std::uint32_t One = 2;
constexpr std::uint32_t SrcColor = 3;
constexpr std::uint32_t InvSrcColor = 4;
constexpr std::uint32_t SrcAlpha = 5;
constexpr std::uint32_t InvSrcAlpha = 6;
constexpr std::uint32_t DestAlpha = 7;
constexpr std::uint32_t InvDestAlpha = 8;
constexpr std::uint32_t DestColor = 9;
constexpr std::uint32_t InvDestColor = 10;
}  // namespace blend

constexpr std::uint32_t CullNone = 1;

// Texture-stage states (index 0 is not a state).
enum TextureStageState : std::uint32_t {
    StageColorOp = 1,
    StageColorArg1 = 2,
    StageColorArg2 = 3,
    StageAlphaOp = 4,
    StageAlphaArg1 = 5,
    StageAlphaArg2 = 6,
    StageTexCoordIndex = 11,
    StageAddressU = 13,
    StageAddressV = 14,
    StageMagFilter = 16,
    StageMinFilter = 17,
    StageMipFilter = 18,
};
constexpr std::uint32_t TextureStageStateCount = 25;

namespace top {
constexpr std::uint32_t Disable = 1;
constexpr std::uint32_t SelectArg1 = 2;
constexpr std::uint32_t SelectArg2 = 3;
constexpr std::uint32_t Modulate = 4;
constexpr std::uint32_t Modulate2x = 5;
constexpr std::uint32_t Modulate4x = 6;
constexpr std::uint32_t Add = 7;
constexpr std::uint32_t AddSigned = 8;
constexpr std::uint32_t Subtract = 10;
constexpr std::uint32_t BlendDiffuseAlpha = 12;
constexpr std::uint32_t BlendTextureAlpha = 13;
constexpr std::uint32_t DotProduct3 = 24;
}  // namespace top

/// Stage arguments; ArgComplement and ArgAlphaReplicate are or-ed into one of the others.
namespace arg {
constexpr std::uint32_t Diffuse = 0;
constexpr std::uint32_t Current = 1;
constexpr std::uint32_t Texture = 2;
constexpr std::uint32_t TFactor = 3;
constexpr std::uint32_t Specular = 4;
constexpr std::uint32_t SelectMask = 0x0F;
constexpr std::uint32_t Complement = 0x10;
constexpr std::uint32_t AlphaReplicate = 0x20;
}  // namespace arg

constexpr std::uint32_t AddressWrap = 1;
constexpr std::uint32_t AddressMirror = 2;
constexpr std::uint32_t AddressClamp = 3;

// MAGFILTER, MINFILTER and MIPFILTER values.
constexpr std::uint32_t FilterMagPoint = 1;
constexpr std::uint32_t FilterMagLinear = 2;
constexpr std::uint32_t FilterMinPoint = 1;
constexpr std::uint32_t FilterMinLinear = 2;
constexpr std::uint32_t FilterMipNone = 1;
constexpr std::uint32_t FilterMipPoint = 2;
constexpr std::uint32_t FilterMipLinear = 3;

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};
constexpr std::uint32_t PrimitiveTypeCount = 7;  // table size, index 0 unused

// Vertex format bits. Positions are window pixels with reciprocal w; then the diffuse and specular
// colours 0xAARRGGBB and the texture coordinate sets (two floats each), in that order.
constexpr std::uint32_t VertexXyzRhw = 0x004;
constexpr std::uint32_t VertexDiffuse = 0x040;
constexpr std::uint32_t VertexSpecular = 0x080;
constexpr std::uint32_t VertexTex1 = 0x100;
constexpr std::uint32_t VertexTex2 = 0x200;
constexpr std::uint32_t VertexTexCountMask = 0xF00;

// Filter capability bits of DeviceCaps::triangleTextureFilterCaps.
constexpr std::uint32_t FilterCapsLinear = 0x00000002;
constexpr std::uint32_t FilterCapsMipLinear = 0x00000008;
constexpr std::uint32_t FilterCapsLinearMipLinear = 0x00000020;

// Texture operation capability bits of DeviceCaps::textureOpCaps.
constexpr std::uint32_t TextureOpCapsDotProduct3 = 0x00800000;

struct DeviceCaps {
    std::uint32_t triangleTextureFilterCaps = 0;
    std::uint32_t textureOpCaps = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxSimultaneousTextures = 0;
};

constexpr std::uint32_t ClearTarget = 0x00000001;

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual Result GetCaps(DeviceCaps& out) = 0;
    virtual Result SetRenderTarget(ISurface* target) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    /// Fills the render target with colour 0xAARRGGBB.
    virtual Result Clear(std::uint32_t flags, std::uint32_t color) = 0;
    virtual Result SetRenderState(RenderState state, std::uint32_t value) = 0;
    virtual Result SetTextureStageState(std::uint32_t stage, TextureStageState state,
                                        std::uint32_t value) = 0;
    /// texture is a surface made with CapsTexture, or null; the device does not own it.
    virtual Result SetTexture(std::uint32_t stage, ISurface* texture) = 0;
    /// Draws count vertices of the given format from memory.
    virtual Result DrawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                                 std::uint32_t count, std::uint32_t flags) = 0;
};

class IDirect3D {
public:
    virtual ~IDirect3D() = default;
    /// The hardware device rendering into renderTarget (a surface made with Caps3DDevice).
    virtual Result CreateDevice(ISurface* renderTarget, std::unique_ptr<IDevice>& out) = 0;
};

class IClipper {
public:
    virtual ~IClipper() = default;
    virtual Result SetWindow(WindowHandle* window) = 0;
};

class IDirectDraw {
public:
    virtual ~IDirectDraw() = default;
    /// Every display mode of the screen, in the order the layer lists them.
    virtual Result EnumDisplayModes(std::vector<DisplayMode>& out) = 0;
    /// window may be null with CoopNormal (leave exclusive mode).
    virtual Result SetCooperativeLevel(WindowHandle* window, std::uint32_t flags) = 0;
    virtual Result SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitCount,
                                  std::uint32_t refreshRate, std::uint32_t flags) = 0;
    /// Ok while the surfaces are usable; WrongMode after a display-mode change by someone else.
    virtual Result TestCooperativeLevel() = 0;
    /// Texture surfaces may be created from any thread; other calls belong to the drawing thread.
    virtual Result CreateSurface(const SurfaceDesc& desc, std::unique_ptr<ISurface>& out) = 0;
    virtual Result CreateClipper(std::unique_ptr<IClipper>& out) = 0;
    /// Attaches the clipper to a primary surface; the surface does not own it.
    virtual Result SetClipper(ISurface* primary, IClipper* clipper) = 0;
    virtual Result QueryDirect3D(std::unique_ptr<IDirect3D>& out) = 0;
};

/// Makes a display object; the renderer calls it through its factory.
using DirectDrawFactory = Result (*)(std::unique_ptr<IDirectDraw>& out);

/// The OpenGL implementation's factory (platform/gl).
Result CreateDirectDraw(std::unique_ptr<IDirectDraw>& out);

/// Client-area size of a window in pixels; false for a null window.
bool GetWindowClientSize(WindowHandle* window, std::uint32_t& width, std::uint32_t& height);

/// Window position of the client area's top-left corner on the screen.
bool GetWindowClientOrigin(WindowHandle* window, std::int32_t& x, std::int32_t& y);

}  // namespace brio::platform
