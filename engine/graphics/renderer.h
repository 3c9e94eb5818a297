// The engine's one renderer: owns the graphics device (through the device layer of platform/device.h),
// presents frames in a window or full screen, offers the display modes, creates texture surfaces and
// reads the back buffer back. Every draw goes through its four state stacks (matrix, colour, clip
// polygon, blend mode) and its vertex batch, in the source (virtual) resolution, which is scaled and
// letterboxed into the window. The main thread draws; a loader thread may create surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/graphics/primitive_batch.h"
#include "engine/base/matrix.h"
#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "platform/device.h"

namespace brio::graphics {

class CFont;
class CSurface;
class CTexture;
class CTextRender;

/// What the renderer needs of the application frame.
class IRendererHost {
public:
    virtual ~IRendererHost() = default;
    /// The window drawn into; null before it exists.
    virtual platform::WindowHandle* GetWindowHandle() = 0;
    /// True once the application is shutting down (its state word is 4).
    virtual bool IsShutDown() const = 0;
};

/// The letterbox of a source resolution (sw, sh) in a window (ww, wh): scale, then offset, maps source
/// positions to window pixels.
void ComputeViewScale(int sw, int sh, unsigned ww, unsigned wh, misc::Vector<float>& scale,
                      misc::Vector<float>& offset);

/// Clips a polygon against a convex polygon of either winding (Sutherland-Hodgman).
std::vector<misc::Vector<float>> ClipPolygonByPolygon(const std::vector<misc::Vector<float>>& subject,
                                                      const std::vector<misc::Vector<float>>& clip);

class CRenderer {
public:
    struct Resolution {
        std::uint32_t Width = 0;
        std::uint32_t Height = 0;
        bool Bpp32 = false;
        bool operator==(const Resolution& o) const {
            return Width == o.Width && Height == o.Height && Bpp32 == o.Bpp32;
        }
    };

    enum BlendModes : int { BlendNormal = 0, BlendAdditive = 1 };

    /// The four state stacks, 1024 entries each; a push past the end or a pop of the base level is
    /// refused and logged.
    class StateBlock {
    public:
        static constexpr int StackSize = 1024;
        explicit StateBlock(CRenderer* renderer);

        /// Frame start: one identity matrix, one white colour, BlendNormal, no clip polygon.
        void Reset();
        bool Push();
        bool Pop();

        CRenderer* GetRenderer() const { return m_Renderer; }
        const misc::Matrix<float>& GetMatrix() const { return m_Matrices[m_MatrixTop]; }
        misc::Matrix<float>& GetMatrix() { return m_Matrices[m_MatrixTop]; }
        const Color& GetColor() const { return m_Colors[m_ColorTop]; }
        Color& GetColor() { return m_Colors[m_ColorTop]; }
        BlendModes GetBlendMode() const { return m_Blends[m_BlendTop]; }
        void SetBlendMode(BlendModes mode) { m_Blends[m_BlendTop] = mode; }
        /// The top clip polygon in window pixels, null while the clip stack is empty.
        const std::vector<misc::Vector<float>>* GetClip() const {
            return m_ClipTop < 0 ? nullptr : &m_Clips[m_ClipTop];
        }
        /// Makes poly the top clip polygon when the stack is empty, else intersects the top with it.
        void SetClip(const std::vector<misc::Vector<float>>& poly);
        int GetDepth() const { return m_MatrixTop; }
        int GetClipTop() const { return m_ClipTop; }

    private:
        CRenderer* m_Renderer;
        std::vector<misc::Matrix<float>> m_Matrices;
        std::vector<Color> m_Colors;
        std::vector<std::vector<misc::Vector<float>>> m_Clips;
        std::vector<BlendModes> m_Blends;
        int m_MatrixTop = -1;
        int m_ColorTop = -1;
        int m_ClipTop = -1;
        int m_BlendTop = -1;
    };

    /// factory makes the display object (the OpenGL layer unless a test passes its own).
    explicit CRenderer(IRendererHost* application,
                       platform::DirectDrawFactory factory = &platform::CreateDirectDraw);
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // ---- device and presentation ----

    /// Stores the mode and builds the device; true at once when nothing changed. A windowed resize
    /// keeps the display objects and the texture surfaces.
    bool InitWindow(bool fullscreen, bool bpp32, std::uint32_t width, std::uint32_t height);
    bool InitDDraw(bool keep);
    void ReleaseDDraw(bool keep);
    void UpdateWindowInfo();
    std::uint32_t GetWidth() const { return m_Width; }
    std::uint32_t GetHeight() const { return m_Height; }
    bool Is32BPP() const { return m_Bpp32; }
    bool IsFullscreen() const { return m_Fullscreen; }
    void GetAvailableResolutions(std::vector<Resolution>& out) const { out = m_Resolutions; }

    /// On success the device lock is held until EndScene.
    bool BeginScene();
    /// Presents the frame and releases the device lock; false (and nothing done) outside a scene.
    bool EndScene();

    /// Creates the surface's device surface; with wait it waits while the device is being rebuilt,
    /// until the application shuts down. Any thread.
    bool CreateSurface(CSurface& surface, bool wait);
    /// The device surfaces of all of them under one hold of the device lock, without waiting for a
    /// rebuild; the number made (a surface that failed has none). Any thread.
    std::size_t CreateSurfaces(const std::vector<CSurface*>& surfaces);
    /// Gives target the source's size, format, mipmap count and mipmap flag, a device surface and
    /// the source's pixels (target keeps a pixel buffer). Always true.
    bool CreateSurfaceCopy(const CSurface& source, CSurface& target);
    /// Copies an area of the back buffer, given in source coordinates (the whole back buffer when the
    /// area is empty); false without a 32-bit back buffer.
    bool GrabBackBuffer(std::unique_ptr<std::uint32_t[]>& pixels, std::uint32_t& width, std::uint32_t& height,
                        const misc::Rect<int>& area);

    /// Keeps the mode list rules: 16 or 32 bits, not taller than wide, larger than 1024 x 768 or one of
    /// 640 x 480, 800 x 600 and 1024 x 768; in the given order.
    static std::vector<Resolution> SelectResolutions(const std::vector<platform::DisplayMode>& modes);

    // ---- source resolution ----

    void SetSourceResolution(int width, int height);
    misc::Vector<int> GetSourceResolution() const { return misc::Vector<int>(m_SourceWidth, m_SourceHeight); }
    const misc::Vector<float>& GetScale() const { return m_Scale; }
    const misc::Vector<float>& GetOffset() const { return m_Offset; }
    /// The drawing area inside the letterbox bars, in window pixels.
    misc::Rect<float> GetActiveRect() const;

    // ---- state stacks ----

    void PushState();
    void PopState();
    /// top := m x top (m acts first, in the caller's local space).
    void ApplyMatrix(const misc::Matrix<float>& m);
    const misc::Matrix<float>& GetMatrix() const { return m_State->GetMatrix(); }
    void SetColor(const Color& color) { m_State->GetColor() = color; }
    const Color& GetColor() const { return m_State->GetColor(); }
    void SetBlendMode(BlendModes mode) { m_State->SetBlendMode(mode); }
    /// Intersects the level's clip with the quadrilateral (mapped to window pixels).
    void SetClipPoly(const misc::Poly<4>& poly);
    /// While off, drawing ignores the clip stack (the stack itself is kept). On at creation.
    void EnableClipping(bool enabled) { m_ClippingEnabled = enabled; }
    bool IsClippingEnabled() const { return m_ClippingEnabled; }

    // ---- drawing (source coordinates, colours modulated by the top colour) ----
    // Constant: drawing queues into the batch and leaves the renderer's state as it was.

    void RenderLine(const misc::Vector<float>& from, const misc::Vector<float>& to, const Color& color) const;
    void RenderFilledPoly4(const misc::Poly<4>& poly, const Color& color) const;
    /// At natural size with the top-left corner at (x, y).
    void RenderTexture(const CTexture* texture, float x, float y, const Color& color) const;
    /// The source rectangle (the whole texture when its size is 0) stretched into dest.
    void RenderTexture(const CTexture* texture, const misc::Rect<float>& dest, const misc::Rect<int>& source,
                       const Color& color) const;
    /// Nine-part box: corners once, edges and centre repeated (never stretched).
    void RenderTextureBox(const CTexture* texture, const misc::Rect<float>& dest,
                          const misc::Rect<int>& source, const Color& color) const;
    /// A one-part texture mapped onto the quadrilateral as four triangles around its centre.
    void RenderTexture(const CTexture* texture, const misc::Poly<4>& poly, const Color& color) const;

    // ---- text ----

    /// The text laid out in a 1000 x 1000 box at (x, y): hAlign 0 centres it on x, 1 ends it at x,
    /// others start it at x; vAlign 0 centres it on y, 1 ends it at y, others start it at y. The
    /// background fills each line. Nothing for a null font or an empty text; unused has no effect.
    void RenderString(const CFont* font, const std::wstring& text, float x, float y, int hAlign, int vAlign,
                      float unused, const Color& textColor, const Color& background) const;
    /// Hands everything, with this renderer and its state block, to CTextRender::RenderText (a length
    /// of 0, or beyond the text, means the whole text); false when the text render refused it.
    bool RenderString(const CFont* font, const std::wstring& text, const misc::Rect<int>* rect, int flags,
                      int length, const Color* textColor, const Color* lineBackground,
                      const Color* selectedTextColor, const Color* selectionBackground, int selectionStart,
                      int selectionEnd);
    /// The layout that RenderString uses; widgets query it for caret places, hits and sizes.
    CTextRender& GetTextRender() { return *m_TextRender; }
    /// Triangle-list vertices in source coordinates whose colours are already final (the text path):
    /// mapped to window pixels, clipped and handed to the batch with the texture. Changes them.
    void RenderPreparedTriangles(Vertex* vertices, int count, platform::ISurface* texture) const;

    CPrimitiveBatch& GetBatch() { return *m_Batch; }
    /// While set, drawing operations append their transformed and clipped vertex lists (window
    /// pixels, one list per draw) here instead of drawing them; null draws again.
    void SetVertexCapture(std::vector<std::vector<Vertex>>* capture) { m_Capture = capture; }
    StateBlock& GetStateBlock() { return *m_State; }
    bool IsDeviceInvalid() const { return m_DeviceInvalid; }
    platform::IDirectDraw* GetDirectDraw() const { return m_DirectDraw.get(); }
    platform::IDevice* GetDevice() const { return m_Device.get(); }
    platform::ISurface* GetBackBuffer() const { return m_BackBuffer; }

    /// Largest number of vertices one draw holds after clipping.
    static constexpr int StagingSize = 64;

private:
    bool TestCooperativeLevel();
    platform::WindowHandle* GetWindow() const;
    /// The common path: colour, window mapping, clipping, then the batch.
    void TransformAndClip(platform::PrimitiveType type, Vertex* vertices, int count, const Color& color,
                          platform::ISurface* texture) const;
    /// The common path after the colour step: window mapping, clipping, then the batch.
    void MapAndClip(platform::PrimitiveType type, Vertex* vertices, int count,
                    platform::ISurface* texture) const;
    void DrawQuad(platform::ISurface* texture, float x, float y, float w, float h, float u0, float v0,
                  float u1, float v1, const Color& color) const;

    IRendererHost* m_Application;
    platform::DirectDrawFactory m_Factory;
    bool m_Fullscreen = false;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    bool m_Bpp32 = false;
    std::vector<Resolution> m_Resolutions;
    std::unique_ptr<StateBlock> m_State;
    std::unique_ptr<CPrimitiveBatch> m_Batch;
    std::unique_ptr<CTextRender> m_TextRender;
    std::vector<std::vector<Vertex>>* m_Capture = nullptr;
    bool m_DeviceInvalid = false;
    int m_SourceWidth = 0;
    int m_SourceHeight = 0;
    misc::Vector<float> m_Scale{1.0f, 1.0f};
    misc::Vector<float> m_Offset{0.0f, 0.0f};
    std::unique_ptr<platform::IDirectDraw> m_DirectDraw;
    std::unique_ptr<platform::IDirect3D> m_Direct3D;
    std::unique_ptr<platform::IDevice> m_Device;
    std::unique_ptr<platform::ISurface> m_Primary;
    std::unique_ptr<platform::ISurface> m_OwnedBackBuffer;  // windowed; full screen uses the primary's
    platform::ISurface* m_BackBuffer = nullptr;
    std::unique_ptr<platform::IClipper> m_Clipper;
    std::recursive_mutex m_DeviceLock;
    bool m_InScene = false;
    bool m_ClippingEnabled = true;
};

/// The rectangle's outline as four lines.
void RenderRect(CRenderer* renderer, const misc::Rect<float>& rect, const Color& color);

/// Pops the renderer's state when it goes out of scope; keep one beside every PushState.
class CRendererStateGuard {
public:
    explicit CRendererStateGuard(CRenderer* renderer) : m_Renderer(renderer) {}
    ~CRendererStateGuard() {
        if (m_Renderer) m_Renderer->PopState();
    }
    CRendererStateGuard(const CRendererStateGuard&) = delete;
    CRendererStateGuard& operator=(const CRendererStateGuard&) = delete;

private:
    CRenderer* m_Renderer;
};

}  // namespace brio::graphics
