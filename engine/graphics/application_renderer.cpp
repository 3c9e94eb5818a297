#include "engine/graphics/application_renderer.h"

#include "engine/core/application.h"
#include "engine/core/system_integration.h"
#include "engine/base/geometry.h"
#include "platform/gl/gl_window.h"
#include "platform/window.h"

namespace brio::graphics {

CApplicationRenderer::CApplicationRenderer(core::CApplication& application)
    : m_Application(application), m_Renderer(this) {}

const std::vector<platform::DesktopMode>& CApplicationRenderer::GetDisplayModes() const {
    std::vector<CRenderer::Resolution> resolutions;
    m_Renderer.GetAvailableResolutions(resolutions);
    m_Modes.clear();
    for (const CRenderer::Resolution& r : resolutions) m_Modes.push_back({r.Width, r.Height, r.Bpp32});
    return m_Modes;
}

bool CApplicationRenderer::InitWindow(bool fullscreen, bool colour32, unsigned int width,
                                      unsigned int height) {
    return m_Renderer.InitWindow(fullscreen, colour32, width, height);
}

void CApplicationRenderer::SetSourceResolution(unsigned int width, unsigned int height) {
    m_Renderer.SetSourceResolution(static_cast<int>(width), static_cast<int>(height));
}

void CApplicationRenderer::RenderFilledPoly4(const misc::Poly<4>& poly, const Color& color) {
    m_Renderer.RenderFilledPoly4(poly, color);
}

void CApplicationRenderer::RenderFilledRect(const misc::Rect<float>& rect, const Color& color) {
    m_Renderer.RenderFilledPoly4(misc::Poly4FromRect(rect), color);
}

platform::WindowHandle* CApplicationRenderer::GetWindowHandle() {
    core::CSystemIntegration* system = m_Application.GetSystemIntegration();
    if (!system || !system->GetWindow()) return nullptr;
    auto* sdl = static_cast<SDL_Window*>(platform::GetWindowSystem().GetNativeWindow(system->GetWindow()));
    return sdl ? platform::gl::ToWindowHandle(sdl) : nullptr;
}

bool CApplicationRenderer::IsShutDown() const {
    return m_Application.GetState() == core::StateShuttingDown;
}

}  // namespace brio::graphics
