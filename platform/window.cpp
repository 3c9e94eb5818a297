#include "platform/window.h"

#include <memory>

#include "platform/sdl/window_system.h"

namespace brio::platform {

bool CWindowSystem::RegisterWindowClass(const std::wstring& className, WindowProc proc) {
    if (!proc || m_Classes.count(className) != 0) return false;
    m_Classes[className] = proc;
    return true;
}

bool CWindowSystem::UnregisterWindowClass(const std::wstring& className) {
    return m_Classes.erase(className) != 0;
}

bool CWindowSystem::IsWindowClassRegistered(const std::wstring& className) const {
    return m_Classes.count(className) != 0;
}

HWindow CWindowSystem::CreateWindow(const WindowDesc& desc) {
    if (m_Classes.count(desc.className) == 0) return nullptr;
    HWindow window = DoCreateWindow(desc);
    if (window) m_Windows[window] = desc.className;
    return window;
}

bool CWindowSystem::DestroyWindow(HWindow window) {
    if (!IsWindow(window)) return false;
    DoDestroyWindow(window);
    m_Windows.erase(window);
    // Messages for a window that is gone are dropped, as the window system does.
    for (auto it = m_Queue.begin(); it != m_Queue.end();)
        it = it->window == window ? m_Queue.erase(it) : it + 1;
    return true;
}

bool CWindowSystem::PeekMessage(Message& message) {
    if (m_Queue.empty()) PumpEvents();
    if (m_Queue.empty()) return false;
    message = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

void CWindowSystem::PostMessage(const Message& message) {
    m_Queue.push_back(message);
}

LResult CWindowSystem::DispatchMessage(const Message& message) {
    auto window = m_Windows.find(message.window);
    if (window == m_Windows.end()) return 0;
    auto cls = m_Classes.find(window->second);
    if (cls == m_Classes.end()) return 0;
    return cls->second(message.window, message.message, message.wParam, message.lParam);
}

LResult CWindowSystem::DefWindowProc(HWindow, std::uint32_t, WParam, LParam) {
    return 0;
}

namespace {
CWindowSystem* g_Installed = nullptr;
}  // namespace

CWindowSystem& GetWindowSystem() {
    if (g_Installed) return *g_Installed;
    static CSdlWindowSystem sdl;
    return sdl;
}

CWindowSystem* SetWindowSystem(CWindowSystem* system) {
    CWindowSystem* previous = g_Installed;
    g_Installed = system;
    return previous;
}

}  // namespace brio::platform
