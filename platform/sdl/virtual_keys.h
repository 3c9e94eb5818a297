// SDL keys to virtual-key codes: letters, digits, F1 to F12, arrows and the editing block, the
// numpad and the OEM punctuation keys (by their US-layout position when the key has no ASCII code).
#pragma once

#include <SDL.h>

namespace brio::platform::sdl {

/// 0 for a key without a virtual-key code. Both Shift, Control and Alt keys give VK_SHIFT, VK_CONTROL
/// and VK_MENU, as the key messages carry them.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);
/// The keys that set the extended bit of a key message (arrows, editing block, right Ctrl and Alt,
/// numpad Enter and divide).
bool IsExtendedKey(SDL_Scancode scancode);

}  // namespace brio::platform::sdl
