#include "engine/core/gui_root.h"

#include "engine/gui/cursor.h"
#include "platform/window.h"

namespace brio::core {

using namespace platform;

void CGuiRoot::SetViewport(const misc::Rect<float>& rect, const misc::Vector<float>& scale) {
    m_ViewRect = rect;
    m_Scale = scale;
}

void CGuiRoot::Update() {
    if (m_PendingWindow) {
        if (m_MainWindow) m_MainWindow->OnClose();
        m_MainWindow = m_PendingWindow;
        m_PendingWindow.reset();
        m_MainWindow->OnOpen();
    }
    if (!m_MainWindow) return;
    if (m_MainWindow->GetFlags() & gui::FlagDead) {
        m_MainWindow.reset();
        return;
    }
    if (!(m_MainWindow->GetFlags() & gui::FlagDisabled)) {
        const WindowPtr held = m_MainWindow;
        held->UpdateTree();
    }
}

void CGuiRoot::Draw(graphics::CRenderer* renderer) {
    if (!MainWindowTakesInput()) return;
    const WindowPtr held = m_MainWindow;
    held->Render(renderer);
}

void CGuiRoot::ReleaseWindows() {
    for (const WindowPtr* window : {&m_MainWindow, &m_PendingWindow})
        if (const WindowPtr held = *window) held->OnProgramEnd();
    m_MainWindow.reset();
    m_PendingWindow.reset();
}

void CGuiRoot::ResetCapture() {
    m_CaptureCount = 0;
    GetWindowSystem().ReleaseCapture();
}

bool CGuiRoot::MainWindowTakesInput() const {
    return m_MainWindow && (m_MainWindow->GetFlags() & (gui::FlagDisabled | gui::FlagDead)) == 0;
}

int CGuiRoot::GetKeyModifiers() const {
    const CWindowSystem& system = GetWindowSystem();
    int modifiers = 0;
    if (system.IsKeyDown(VK_SHIFT)) modifiers |= gui::ShiftPressed;
    if (system.IsKeyDown(VK_CONTROL)) modifiers |= gui::ControlPressed;
    if (system.IsKeyDown(VK_MENU)) modifiers |= gui::AltPressed;
    return modifiers;
}

int CGuiRoot::MouseModifiers(WParam wParam) const {
    int modifiers = static_cast<int>((wParam >> 2) & 3);
    if (GetWindowSystem().IsKeyDown(VK_MENU)) modifiers |= gui::AltPressed;
    return modifiers;
}

misc::Vector<int> CGuiRoot::ClientToVirtual(int x, int y) const {
    const int vx = misc::TruncateToInt((x - misc::TruncateToInt(m_ViewRect.x)) / m_Scale.x);
    const int vy = misc::TruncateToInt((y - misc::TruncateToInt(m_ViewRect.y)) / m_Scale.y);
    return {vx, vy};
}

void CGuiRoot::CaptureStep(HWindow window, int step) {
    m_CaptureCount += step;
    if (m_CaptureCount == 1) {
        GetWindowSystem().SetCapture(window);
    } else if (m_CaptureCount == 0) {
        GetWindowSystem().ReleaseCapture();
    }
}

void CGuiRoot::DispatchMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam) {
    // The window may change or go while it handles an event: hold it, and test it before each call.
    const WindowPtr held = m_MainWindow;
    const int data = static_cast<int>(lParam);
    auto point = [&] {
        const misc::Vector<int> v = ClientToVirtual(GetXLParam(lParam), GetYLParam(lParam));
        return m_MainWindow ? m_MainWindow->AdaptPos(v) : v;
    };
    auto twice = [&](auto call) {
        if (MainWindowTakesInput()) call(*m_MainWindow, false);
        if (MainWindowTakesInput()) call(*m_MainWindow, true);
    };
    using Button = gui::CBaseWidget::MouseButtons;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (MainWindowTakesInput())
                m_MainWindow->OnKeyDown(static_cast<int>(wParam), GetKeyModifiers(), data, false);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (MainWindowTakesInput())
                m_MainWindow->OnKeyUp(static_cast<int>(wParam), GetKeyModifiers(), data, false);
            break;
        case WM_CHAR:
            if (MainWindowTakesInput())
                m_MainWindow->OnChar(static_cast<wchar_t>(wParam), GetKeyModifiers(), data, false);
            break;
        case WM_MOUSEMOVE: {
            const misc::Vector<int> v = ClientToVirtual(GetXLParam(lParam), GetYLParam(lParam));
            gui::CCursor::Instance().SetPosition(v);
            const misc::Vector<int> p = point();
            const int keys = MouseModifiers(wParam);
            twice([&](gui::CBaseWindow& w, bool broadcast) { w.OnMouseMove(p, keys, broadcast); });
            gui::CCursor::Instance().Apply();
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            CaptureStep(window, +1);
            const Button button = message == WM_LBUTTONDOWN   ? Button::LeftButton
                                  : message == WM_RBUTTONDOWN ? Button::RightButton
                                                              : Button::MiddleButton;
            const misc::Vector<int> p = point();
            const int keys = MouseModifiers(wParam);
            twice([&](gui::CBaseWindow& w, bool broadcast) { w.OnMouseDown(p, button, keys, broadcast); });
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            CaptureStep(window, -1);
            const Button button = message == WM_LBUTTONUP   ? Button::LeftButton
                                  : message == WM_RBUTTONUP ? Button::RightButton
                                                            : Button::MiddleButton;
            const misc::Vector<int> p = point();
            const int keys = MouseModifiers(wParam);
            twice([&](gui::CBaseWindow& w, bool broadcast) { w.OnMouseUp(p, button, keys, broadcast); });
            break;
        }
        case WM_LBUTTONDBLCLK: {
            CaptureStep(window, +1);
            const misc::Vector<int> p = point();
            const int keys = MouseModifiers(wParam);
            twice([&](gui::CBaseWindow& w, bool broadcast) { w.OnDoubleClick(p, keys, broadcast); });
            break;
        }
        case WM_MOUSEWHEEL: {
            const misc::Vector<int> client =
                GetWindowSystem().ScreenToClient(window, {GetXLParam(lParam), GetYLParam(lParam)});
            misc::Vector<int> p = ClientToVirtual(client.x, client.y);
            if (m_MainWindow) p = m_MainWindow->AdaptPos(p);
            const int delta = GetWheelDeltaWParam(wParam) / WHEEL_DELTA;
            const int keys = MouseModifiers(LoWord(wParam));
            twice([&](gui::CBaseWindow& w, bool broadcast) { w.OnMouseWheel(p, delta, keys, broadcast); });
            break;
        }
        default:
            break;
    }
    (void)held;
}

}  // namespace brio::core
