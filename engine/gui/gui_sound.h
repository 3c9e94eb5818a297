// Sounds of the GUI (a window opening or closing, a button press): played through the application's
// audio manager with the sound definition's own settings.
#pragma once

#include <string>

namespace brio::gui {

/// Nothing for an empty id or without an audio manager.
void PlayGuiSound(const std::wstring& id);

}  // namespace brio::gui
