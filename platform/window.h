// What the engine needs of a window system: window classes with their window procedure, top-level
// windows and their styles, a message queue in the vocabulary of events.h, keyboard state, mouse
// capture and cursor clipping, display modes, the clipboard and the system cursor shapes.
// GetWindowSystem() is the process's one instance: the SDL backend unless a test installed a fake.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "platform/events.h"

namespace brio::platform {

using WindowProc = LResult (*)(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);

// Window styles (bits of our own; the backend maps them onto its window flags).
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008u;

/// One display mode: size in pixels and whether it has 32-bit (more than 16-bit) colour.
struct DesktopMode {
    unsigned int width = 0;
    unsigned int height = 0;
    bool colour32 = true;
    bool operator==(const DesktopMode& o) const {
        return width == o.width && height == o.height && colour32 == o.colour32;
    }
};

/// The shapes of the system cursor.
enum class SystemCursor { Pointer, Hand, Text, None };

struct WindowDesc {
    std::wstring className;
    std::wstring title;
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    bool fullscreen = false;
    /// The window will carry an OpenGL context.
    bool opengl = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class CWindowSystem {
public:
    virtual ~CWindowSystem() = default;

    /// False when the class name is registered already or the procedure is null.
    bool RegisterWindowClass(const std::wstring& className, WindowProc proc);
    /// False when the class is not registered.
    bool UnregisterWindowClass(const std::wstring& className);
    bool IsWindowClassRegistered(const std::wstring& className) const;

    /// A window of a registered class; null on failure. The title is set, the window shown when the
    /// style has WS_VISIBLE.
    HWindow CreateWindow(const WindowDesc& desc);
    /// False for an unknown window.
    bool DestroyWindow(HWindow window);
    bool IsWindow(HWindow window) const { return m_Windows.count(window) != 0; }
    /// Why no window can be opened (no display), or why the last window failed to open; empty
    /// when nothing failed.
    virtual std::string GetWindowError() const { return std::string(); }

    virtual bool SetWindowStyle(HWindow window, std::uint32_t style, std::uint32_t exStyle,
                                bool fullscreen) = 0;
    /// New client size; the window keeps its position.
    virtual bool SetWindowSize(HWindow window, int width, int height) = 0;
    virtual bool SetWindowTitle(HWindow window, const std::wstring& title) = 0;
    virtual void ShowWindow(HWindow window) = 0;
    /// Client rectangle: origin (0, 0) and the client size; all zero for an unknown window.
    virtual misc::Rect<int> GetClientRect(HWindow window) const = 0;
    virtual misc::Vector<int> ClientToScreen(HWindow window, misc::Vector<int> point) const = 0;
    virtual misc::Vector<int> ScreenToClient(HWindow window, misc::Vector<int> point) const = 0;
    /// Outer size of a window of that style around a client area of the given size.
    virtual misc::Vector<int> AdjustWindowSize(std::uint32_t style, int width, int height) const = 0;
    /// The desktop's area not taken by panels and docks.
    virtual misc::Rect<int> GetWorkArea() const = 0;
    virtual DesktopMode GetDesktopMode() const = 0;
    virtual std::vector<DesktopMode> GetDisplayModes() const = 0;
    /// The backend's own window object (SDL_Window* for SDL) for the renderer; null for a fake.
    virtual void* GetNativeWindow(HWindow window) const = 0;

    /// Keeps the cursor inside a rectangle in screen coordinates; null releases the clip.
    virtual bool ClipCursor(const misc::Rect<int>* screenRect) = 0;
    /// The cursor's position on the screen; (0, 0) where the backend cannot tell.
    virtual misc::Vector<int> GetCursorPos() const { return misc::Vector<int>(0, 0); }
    /// Moves the cursor to a position on the screen.
    virtual void SetCursorPos(const misc::Vector<int>& point) { (void)point; }
    virtual void SetCapture(HWindow window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual void SetSystemCursor(SystemCursor cursor) = 0;
    /// Whether the key (a virtual-key code; VK_SHIFT, VK_CONTROL and VK_MENU for either side) is down.
    virtual bool IsKeyDown(int virtualKey) const = 0;

    /// Clipboard text in UTF-8.
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual bool HasClipboardText() const = 0;

    /// Takes the next message of the queue (after collecting the backend's pending events); false
    /// when there is none.
    bool PeekMessage(Message& message);
    /// Appends a message to the queue.
    void PostMessage(const Message& message);
    /// Calls the window procedure of the message's window class; 0 for a message without a window.
    LResult DispatchMessage(const Message& message);
    /// Default handling of a message: nothing to do, 0.
    LResult DefWindowProc(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);
    std::size_t GetQueueSize() const { return m_Queue.size(); }

protected:
    /// Makes the backend's window; null on failure.
    virtual HWindow DoCreateWindow(const WindowDesc& desc) = 0;
    virtual void DoDestroyWindow(HWindow window) = 0;
    /// Moves the backend's pending events into the queue (PostMessage).
    virtual void PumpEvents() = 0;

    std::map<HWindow, std::wstring> m_Windows;  // window -> class name

private:
    std::map<std::wstring, WindowProc> m_Classes;
    std::deque<Message> m_Queue;
};

/// The process's window system: the installed one, else the SDL backend (made on first use).
CWindowSystem& GetWindowSystem();
/// Installs a window system (a test's fake) and returns the previous one; null goes back to SDL.
CWindowSystem* SetWindowSystem(CWindowSystem* system);

}  // namespace brio::platform
