#include "engine/core/system_integration.h"

#include "engine/core/application.h"
#include "engine/gui/base_window.h"
#include "platform/window.h"

namespace brio::core {

using namespace platform;

CStandaloneApplication::CStandaloneApplication(bool resizable, bool keepResolution)
    : m_Resizable(resizable), m_KeepResolution(keepResolution) {}

CStandaloneApplication::~CStandaloneApplication() {
    Shutdown();
}

bool CStandaloneApplication::Init() {
    m_Registered = GetWindowSystem().RegisterWindowClass(MainWindowClassName, &StaticWindowProc);
    return m_Registered;
}

void CStandaloneApplication::Shutdown() {
    CWindowSystem& system = GetWindowSystem();
    if (m_Window) system.DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_Registered) system.UnregisterWindowClass(MainWindowClassName);
    m_Registered = false;
}

LResult CStandaloneApplication::StaticWindowProc(HWindow window, std::uint32_t message, WParam wParam,
                                                 LParam lParam) {
    if (CApplication* app = GetApplication()) return app->OnWindowMessage(window, message, wParam, lParam);
    return GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

void CStandaloneApplication::MessageLoop() {
    CWindowSystem& system = GetWindowSystem();
    while (!m_ExitLoop) {
        if (m_Quit) break;
        Message message;
        while (!m_Quit && system.PeekMessage(message)) system.DispatchMessage(message);
        if (m_Quit) break;
        if (CApplication* app = GetApplication()) {
            app->UpdateFrame();
            app->RenderFrame();
        }
        if (m_HiddenUntilFrame && m_Window) {
            m_HiddenUntilFrame = false;
            system.ShowWindow(m_Window);
        }
    }
    m_ExitLoop = false;
}

bool CStandaloneApplication::CreateOrResizeWindow(bool fullscreen, bool, unsigned int width,
                                                  unsigned int height) {
    CWindowSystem& system = GetWindowSystem();
    std::uint32_t style = m_HiddenUntilFrame ? WS_POPUP : WS_POPUP | WS_VISIBLE;
    std::uint32_t exStyle = 0;
    if (fullscreen) {
        exStyle = WS_EX_TOPMOST;
    } else {
        style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        if (m_Resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    int x = 0, y = 0;
    if (!fullscreen) {
        const misc::Vector<int> outer = system.AdjustWindowSize(style, w, h);
        const misc::Rect<int> work = system.GetWorkArea();
        x = work.width / 2 - outer.x / 2;
        y = work.height / 2 - outer.y / 2;
    }
    if (m_Window) {
        if (!system.SetWindowStyle(m_Window, style, exStyle, fullscreen)) return false;
        return system.SetWindowSize(m_Window, w, h);
    }
    WindowDesc desc;
    desc.className = MainWindowClassName;
    desc.exStyle = exStyle;
    desc.style = style;
    desc.fullscreen = fullscreen;
    desc.opengl = m_OpenGL;
    desc.x = x;
    desc.y = y;
    desc.width = w;
    desc.height = h;
    HWindow window = system.CreateWindow(desc);
    if (!window) return false;
    if (CApplication* app = GetApplication()) system.SetWindowTitle(window, app->GetWindowTitle());
    if (!m_HiddenUntilFrame) system.ShowWindow(window);
    m_Window = window;
    return true;
}

LResult CStandaloneApplication::WindowProc(HWindow window, std::uint32_t message, WParam wParam,
                                           LParam lParam) {
    static bool s_Resizing = false;
    CApplication* app = GetApplication();
    CFrameRenderer* renderer = app ? app->GetRenderer() : nullptr;
    const bool fullscreen = renderer && renderer->IsFullscreen();
    if (m_Resizable && app && !fullscreen && message == WM_SIZE && !m_KeepResolution && !s_Resizing) {
        s_Resizing = true;
        const misc::Rect<int> client = GetWindowSystem().GetClientRect(window);
        const auto w = static_cast<unsigned int>(client.width);
        const auto h = static_cast<unsigned int>(client.height);
        app->ChangeScreenMode(false, false, w, h);
        if (renderer) renderer->SetSourceResolution(w, h);
        if (CApplication::WindowPtr main = app->GetMainWindow()) {
            const float width = renderer ? static_cast<float>(renderer->GetWidth()) : static_cast<float>(w);
            const float height = renderer ? static_cast<float>(renderer->GetHeight()) : static_cast<float>(h);
            main->SetSize(width, height);
            main->UpdateLayout();
        }
        s_Resizing = false;
        return 0;
    }
    return GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

}  // namespace brio::core
