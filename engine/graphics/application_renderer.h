// The renderer as the application frame owns it: CRenderer drawing into the frame's main window.
// The frame makes it in CApplication::CreateRenderer, which also asks the standalone window for an
// OpenGL context (CStandaloneApplication::SetOpenGLWindow).
#pragma once

#include <vector>

#include "engine/core/application_services.h"
#include "engine/graphics/renderer.h"

namespace brio::core {
class CApplication;
}

namespace brio::graphics {

class CApplicationRenderer : public core::CFrameRenderer, public IRendererHost {
public:
    /// `application` outlives the renderer (the frame owns it).
    explicit CApplicationRenderer(core::CApplication& application);

    CRenderer* GetRenderer() override { return &m_Renderer; }
    bool IsFullscreen() const override { return m_Renderer.IsFullscreen(); }
    bool Is32BitColor() const override { return m_Renderer.Is32BPP(); }
    unsigned int GetWidth() const override { return m_Renderer.GetWidth(); }
    unsigned int GetHeight() const override { return m_Renderer.GetHeight(); }
    const std::vector<platform::DesktopMode>& GetDisplayModes() const override;
    bool InitWindow(bool fullscreen, bool colour32, unsigned int width, unsigned int height) override;
    void SetSourceResolution(unsigned int width, unsigned int height) override;
    misc::Vector<int> GetSourceResolution() const override { return m_Renderer.GetSourceResolution(); }
    misc::Rect<float> GetActiveRect() const override { return m_Renderer.GetActiveRect(); }
    misc::Vector<float> GetScale() const override { return m_Renderer.GetScale(); }
    bool BeginScene() override { return m_Renderer.BeginScene(); }
    void EndScene() override { m_Renderer.EndScene(); }
    void RenderFilledPoly4(const misc::Poly<4>& poly, const Color& color) override;
    void RenderFilledRect(const misc::Rect<float>& rect, const Color& color) override;
    void ReleaseDevice() override { m_Renderer.ReleaseDDraw(false); }

    platform::WindowHandle* GetWindowHandle() override;
    bool IsShutDown() const override;

private:
    core::CApplication& m_Application;
    CRenderer m_Renderer;
    mutable std::vector<platform::DesktopMode> m_Modes;
};

}  // namespace brio::graphics
