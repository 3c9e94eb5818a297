// Bridge between SDL windows and the device layer: the application (and tests) create an SDL window
// with SDL_WINDOW_OPENGL and hand it to the renderer as a platform::WindowHandle.
#pragma once

#include <SDL2/SDL.h>

#include "platform/device.h"

namespace brio::platform::gl {

inline WindowHandle* ToWindowHandle(SDL_Window* window) { return reinterpret_cast<WindowHandle*>(window); }
inline SDL_Window* FromWindowHandle(WindowHandle* window) { return reinterpret_cast<SDL_Window*>(window); }

/// Window flags the device layer needs on every window it draws into.
constexpr Uint32 RequiredWindowFlags = SDL_WINDOW_OPENGL;

}  // namespace brio::platform::gl
