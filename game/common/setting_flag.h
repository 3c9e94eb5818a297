// Yes-or-no values of the game's XML files, which are written as "1"/"0" by the editors and as
// "true"/"false" by hand.
#pragma once

#include <string>

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// "true" or a number other than 0; missing, empty, "false" and 0 are false (a text that is no number
/// reads as 0, with a log line).
bool ReadFlag(const brio::core::CSettingsGroup& group, const std::wstring& name);

/// The application's settings group "settings" has the value "true" under name.
bool IsSettingOn(const std::wstring& name);
/// Debug drawing: the setting "debug_render", read on the first call while an application exists and
/// does not load (false until then), and kept for the process.
bool IsDebugRender();

}  // namespace tarn
