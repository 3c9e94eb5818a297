// A hidden OpenGL window for tests and benchmarks that draw on the real device layer (Mesa's software
// OpenGL under SDL_VIDEODRIVER=offscreen). It is the renderer's host: CRenderer renderer(&window).
// Header-only, so the benchmarks can use it as "tests/support/gl_window.h".
#pragma once

#include <SDL2/SDL.h>

#include "engine/graphics/renderer.h"
#include "platform/gl/gl_window.h"

namespace brio::test {

class CGlWindow : public graphics::IRendererHost {
public:
    CGlWindow(int width, int height) {
        // Video and the GL library stay up for the rest of the process: shutting them down would leave
        // the driver's own leftovers, which the leak checker cannot tell apart from ours.
        static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        if (!video) return;
        platform::gl::SetWindowGlAttributes();
        m_Window = SDL_CreateWindow("test", 0, 0, width, height,
                                    SDL_WINDOW_HIDDEN | platform::gl::RequiredWindowFlags);
    }
    ~CGlWindow() override {
        if (m_Window) SDL_DestroyWindow(m_Window);
    }
    CGlWindow(const CGlWindow&) = delete;
    CGlWindow& operator=(const CGlWindow&) = delete;

    /// False when no window could be made (SDL_GetError says why).
    bool IsOpen() const { return m_Window != nullptr; }
    SDL_Window* Get() const { return m_Window; }

    platform::WindowHandle* GetWindowHandle() override { return platform::gl::ToWindowHandle(m_Window); }
    bool IsShutDown() const override { return false; }

private:
    SDL_Window* m_Window = nullptr;
};

}  // namespace brio::test
