// The window system over SDL2: SDL windows behind window handles, SDL events translated into window
// messages, SIGTERM, SIGINT and SIGHUP delivered as WM_ENDSESSION to every window (an open message box closes for it,
// platform/message_box.h). SDL's video part starts with the instance; its own signal handlers stay
// off.
#pragma once

#include <SDL.h>

#include <array>
#include <map>

#include "platform/window.h"

namespace brio::platform {

class CSdlWindowSystem : public CWindowSystem {
public:
    CSdlWindowSystem();
    ~CSdlWindowSystem() override;

    /// False when SDL's video part could not start, or could start only with a driver that shows
    /// nothing (offscreen, dummy) that SDL_VIDEODRIVER did not ask for; every window operation then
    /// fails and GetWindowError says why.
    bool IsReady() const { return m_Ready; }
    std::string GetWindowError() const override { return m_Error; }

    bool SetWindowStyle(HWindow window, std::uint32_t style, std::uint32_t exStyle, bool fullscreen) override;
    bool SetWindowSize(HWindow window, int width, int height) override;
    bool SetWindowTitle(HWindow window, const std::wstring& title) override;
    void ShowWindow(HWindow window) override;
    misc::Rect<int> GetClientRect(HWindow window) const override;
    misc::Vector<int> ClientToScreen(HWindow window, misc::Vector<int> point) const override;
    misc::Vector<int> ScreenToClient(HWindow window, misc::Vector<int> point) const override;
    /// The window manager draws the frame outside the client area: the outer size is the client size.
    misc::Vector<int> AdjustWindowSize(std::uint32_t style, int width, int height) const override;
    misc::Rect<int> GetWorkArea() const override;
    DesktopMode GetDesktopMode() const override;
    std::vector<DesktopMode> GetDisplayModes() const override;
    void* GetNativeWindow(HWindow window) const override;

    bool ClipCursor(const misc::Rect<int>* screenRect) override;
    misc::Vector<int> GetCursorPos() const override;
    void SetCursorPos(const misc::Vector<int>& point) override;
    void SetCapture(HWindow window) override;
    void ReleaseCapture() override;
    void SetSystemCursor(SystemCursor cursor) override;
    bool IsKeyDown(int virtualKey) const override;

    bool SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    bool HasClipboardText() const override;

    /// Appends the messages an SDL event stands for to the queue (exposed for tests).
    void TranslateEvent(const SDL_Event& event);
    /// The handle of an SDL window, null when it is not one of ours.
    HWindow FindWindow(std::uint32_t windowId) const;

protected:
    HWindow DoCreateWindow(const WindowDesc& desc) override;
    void DoDestroyWindow(HWindow window) override;
    void PumpEvents() override;

private:
    struct Window;
    static Window* Get(HWindow window);
    static std::uint32_t WindowFlags(std::uint32_t style, std::uint32_t exStyle);

    void TranslateWindowEvent(HWindow window, const SDL_WindowEvent& event);
    void TranslateKey(HWindow window, const SDL_KeyboardEvent& event);
    void TranslateText(HWindow window, const char* text);
    void TranslateButton(HWindow window, const SDL_MouseButtonEvent& event);
    std::uint32_t MouseKeyFlags(std::uint32_t buttons) const;
    void Post(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);

    bool m_Ready = false;
    std::string m_Error;
    std::map<std::uint32_t, HWindow> m_ById;
    std::array<bool, VirtualKeyCount> m_KeyDown{};
    std::array<SDL_Cursor*, 3> m_Cursors{};
};

}  // namespace brio::platform
