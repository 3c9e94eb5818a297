// The application frame's platform layer: the window class and the main window, the message loops
// (the main one and the nested loops of modal windows) and default message handling.
// CStandaloneApplication is the layer for a program with one top-level window of its own.
#pragma once

#include <cstdint>

#include "platform/events.h"

namespace brio::core {

/// Name of the main window's class.
constexpr const wchar_t* MainWindowClassName = L"BRIOMainWindow";

class CSystemIntegration {
public:
    virtual ~CSystemIntegration() = default;

    /// Prepares the platform (registers the window class); false on failure.
    virtual bool Init() = 0;
    /// Runs the main message loop until quit.
    virtual void Run() = 0;
    /// Ends every running loop for good.
    virtual void RequestQuit() = 0;
    /// Destroys the window and unregisters the class.
    virtual void Shutdown() = 0;
    /// Null before the window is made and after shutdown.
    virtual platform::HWindow GetWindow() const = 0;
    /// A nested message loop running the same passes as the main one, until ExitLoop.
    virtual void RunModalLoop() = 0;
    /// Ends the innermost running loop.
    virtual void ExitLoop() = 0;
    virtual bool CreateOrResizeWindow(bool fullscreen, bool colour32, unsigned int width,
                                      unsigned int height) = 0;
    /// Default handling of a message of the window.
    virtual platform::LResult WindowProc(platform::HWindow window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam) = 0;
    /// The loop itself: drain the queue, then one update and one render step, until quit or exit.
    virtual void MessageLoop() = 0;
};

class CStandaloneApplication : public CSystemIntegration {
public:
    /// resizable: the windowed frame has a sizing border and follows client-size changes;
    /// keepResolution: a resize does not change the screen mode and the virtual resolution.
    CStandaloneApplication(bool resizable, bool keepResolution);
    ~CStandaloneApplication() override;

    bool Init() override;
    void Run() override { MessageLoop(); }
    void RequestQuit() override { m_Quit = true; }
    void Shutdown() override;
    platform::HWindow GetWindow() const override { return m_Window; }
    void RunModalLoop() override { MessageLoop(); }
    void ExitLoop() override { m_ExitLoop = true; }
    bool CreateOrResizeWindow(bool fullscreen, bool colour32, unsigned int width,
                              unsigned int height) override;
    platform::LResult WindowProc(platform::HWindow window, std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam) override;
    void MessageLoop() override;

    bool IsQuitRequested() const { return m_Quit; }
    /// The window is made with an OpenGL context (set by the renderer before the first mode change).
    void SetOpenGLWindow(bool opengl) { m_OpenGL = opengl; }
    /// Set before the window is made: it stays hidden until the loop has drawn its first frame, so a
    /// start that loads before that frame shows no empty window meanwhile.
    void SetShownAfterFirstFrame(bool deferred) { m_HiddenUntilFrame = deferred; }

    /// The registered window procedure: hands every message to the application frame.
    static platform::LResult StaticWindowProc(platform::HWindow window, std::uint32_t message,
                                              platform::WParam wParam, platform::LParam lParam);

private:
    platform::HWindow m_Window = nullptr;
    bool m_Quit = false;
    bool m_ExitLoop = false;
    bool m_Resizable;
    bool m_KeepResolution;
    bool m_OpenGL = false;
    bool m_Registered = false;
    bool m_HiddenUntilFrame = false;
};

}  // namespace brio::core
