// Message boxes with an OK button, for errors the user must see (script errors, fatal start-up
// failures). Boxes are off when TARN_NO_MESSAGE_BOXES is set or the video driver is headless
// ("offscreen", "dummy"); a test may route them to a handler instead. When the session ends
// (SIGTERM) an open box closes, so that the game can shut down, and no further box shows.
#pragma once

#include <functional>
#include <string>

namespace brio::platform {

using MessageBoxHandler = std::function<void(const std::wstring& title, const std::wstring& text)>;
/// Shows a box and returns when it is gone; any processes it starts are children of the calling thread.
using MessageBoxShower = void (*)(const char* utf8Title, const char* utf8Text);

/// Shows the box and waits for the user or the end of the session; also writes "title: text" to
/// standard error.
void ShowMessageBox(const std::wstring& title, const std::wstring& text);
/// Overrides the automatic choice; true shows boxes, false never does.
void SetMessageBoxesEnabled(bool enabled);
bool AreMessageBoxesEnabled();
/// Boxes go to the handler (whatever the enabled state) until it is replaced by an empty one.
/// Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
/// Replaces SDL's box (which shows itself in a child process); null restores it. Returns the previous one.
MessageBoxShower SetMessageBoxShower(MessageBoxShower shower);
/// The session ends: the open box's processes are ended and later boxes are not shown. Safe in a
/// signal handler.
void EndMessageBoxes();

}  // namespace brio::platform
