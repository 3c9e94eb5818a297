// A window system without a screen for unit tests: windows are records, the queue takes the messages
// a test posts, and every setting a test needs (work area, desktop and display modes, keys held) is
// a public member. Install it with ScopedWindowSystem.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace brio::platform {

class CFakeWindowSystem : public CWindowSystem {
public:
    struct Window {
        WindowDesc desc;
        bool shown = false;
        bool fullscreen = false;
        int styleChanges = 0;
    };

    CFakeWindowSystem() = default;
    ~CFakeWindowSystem() override;

    /// The record behind a handle; null for an unknown one.
    Window* GetRecord(HWindow window) const;

    bool SetWindowStyle(HWindow window, std::uint32_t style, std::uint32_t exStyle, bool fullscreen) override;
    bool SetWindowSize(HWindow window, int width, int height) override;
    bool SetWindowTitle(HWindow window, const std::wstring& title) override;
    void ShowWindow(HWindow window) override;
    misc::Rect<int> GetClientRect(HWindow window) const override;
    misc::Vector<int> ClientToScreen(HWindow window, misc::Vector<int> point) const override;
    misc::Vector<int> ScreenToClient(HWindow window, misc::Vector<int> point) const override;
    /// Adds frameWidth on each side and captionHeight on top when the style has a caption.
    misc::Vector<int> AdjustWindowSize(std::uint32_t style, int width, int height) const override;
    misc::Rect<int> GetWorkArea() const override { return workArea; }
    DesktopMode GetDesktopMode() const override { return desktopMode; }
    std::vector<DesktopMode> GetDisplayModes() const override { return displayModes; }
    void* GetNativeWindow(HWindow) const override { return nullptr; }

    bool ClipCursor(const misc::Rect<int>* screenRect) override;
    misc::Vector<int> GetCursorPos() const override { return cursorPos; }
    void SetCursorPos(const misc::Vector<int>& point) override {
        cursorPos = point;
        ++cursorWarps;
    }
    void SetCapture(HWindow window) override;
    void ReleaseCapture() override;
    void SetSystemCursor(SystemCursor cursor) override {
        systemCursor = cursor;
        ++setSystemCursorCalls;
    }
    bool IsKeyDown(int virtualKey) const override;

    bool SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    bool HasClipboardText() const override { return hasClipboard; }

    // What tests set.
    misc::Rect<int> workArea{0, 0, 1280, 994};
    DesktopMode desktopMode{1920, 1080, true};
    std::vector<DesktopMode> displayModes;
    std::map<int, bool> keysDown;
    bool failCreate = false;
    bool failStyle = false;
    bool failSize = false;
    int frameWidth = 3;
    int captionHeight = 22;

    // What tests read.
    bool cursorClipped = false;
    misc::Rect<int> cursorClip;
    misc::Vector<int> cursorPos{0, 0};  // tests set it as the user's move
    int cursorWarps = 0;
    HWindow capture = nullptr;
    int setCaptureCalls = 0;
    int releaseCaptureCalls = 0;
    SystemCursor systemCursor = SystemCursor::Pointer;
    int setSystemCursorCalls = 0;
    std::string clipboard;
    bool hasClipboard = false;
    std::vector<std::wstring> createdClasses;

protected:
    HWindow DoCreateWindow(const WindowDesc& desc) override;
    void DoDestroyWindow(HWindow window) override;
    void PumpEvents() override {}

private:
    std::map<HWindow, std::unique_ptr<Window>> m_Records;
};

/// Installs a window system for the lifetime of the guard and puts the previous one back.
class ScopedWindowSystem {
public:
    explicit ScopedWindowSystem(CWindowSystem& system) : m_Previous(SetWindowSystem(&system)) {}
    ~ScopedWindowSystem() { SetWindowSystem(m_Previous); }
    ScopedWindowSystem(const ScopedWindowSystem&) = delete;
    ScopedWindowSystem& operator=(const ScopedWindowSystem&) = delete;

private:
    CWindowSystem* m_Previous;
};

}  // namespace brio::platform
