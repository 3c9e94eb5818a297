// Bridge between SDL windows and the device layer: the application (and tests) create an SDL window
// with SDL_WINDOW_OPENGL and hand it to the renderer as a platform::WindowHandle.
#pragma once

#include <SDL2/SDL.h>

#include "platform/device.h"

namespace brio::platform::gl {

inline WindowHandle* ToWindowHandle(SDL_Window* window) {
    return reinterpret_cast<WindowHandle*>(window);
}
inline SDL_Window* FromWindowHandle(WindowHandle* window) {
    return reinterpret_cast<SDL_Window*>(window);
}

/// How much of each frame a context rasterizes: the whole frame, or one pixel for test runs that read
/// no pixels. A frame keeps everything it does up to the pixels either way (textures bound and uploaded,
/// every draw call handed to OpenGL with its state, the clear and the presentation); only the scissor box
/// is then a single pixel, with two clip planes at its corner, so the driver sets up and fills almost
/// nothing.
enum class RasterArea { WholeFrame, OnePixel };
/// Taken by each frame when it begins (the device's BeginScene); WholeFrame until set. Set by the test
/// support, never by the game.
void SetRasterArea(RasterArea area);
RasterArea GetRasterArea();

/// Window flags the device layer needs on every window it draws into.
constexpr Uint32 RequiredWindowFlags = SDL_WINDOW_OPENGL;

/// The OpenGL attributes of the device layer; call before SDL_CreateWindow (some video drivers choose
/// the window's pixel format when it is created).
inline void SetWindowGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace brio::platform::gl
