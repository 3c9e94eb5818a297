// Message boxes with an OK button, for errors the user must see (script errors, fatal start-up
// failures). Boxes are off when TARN_NO_MESSAGE_BOXES is set or the video driver is headless
// ("offscreen", "dummy"); a test may route them to a handler instead.
#pragma once

#include <functional>
#include <string>

namespace brio::platform {

using MessageBoxHandler = std::function<void(const std::wstring& title, const std::wstring& text)>;

/// Shows the box and waits for the user; also writes "title: text" to standard error.
void ShowMessageBox(const std::wstring& title, const std::wstring& text);
/// Overrides the automatic choice; true shows boxes, false never does.
void SetMessageBoxesEnabled(bool enabled);
bool AreMessageBoxesEnabled();
/// Boxes go to the handler (whatever the enabled state) until it is replaced by an empty one.
/// Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace brio::platform
