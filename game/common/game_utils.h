// game/common: the ground floor of the game, the helpers, timers, flags and registrations every floor uses.
// Small helpers the game layer shares: its settings groups, the "lua" log channel, the text forms of
// its value types as the save files and scripts write them, and the GUID texts that identify
// profiles and campaigns.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "game/common/system_time.h"

namespace brio::core {
class CSettingsGroup;
class CSubSystemLogClient;
}  // namespace brio::core
namespace brio::graphics {
class CRenderer;
}
namespace brio::gui {
class CBaseWindow;
class CWindow;
}  // namespace brio::gui

namespace tarn {

/// The application's settings root; the shared empty group when there is no application.
const brio::core::CSettingsGroup& GetSettingsRoot();
/// The group "Constants" of the root (direct child), or the empty group.
const brio::core::CSettingsGroup& GetConstantsSettings();
/// The group "gameplay" of the group "settings" of the root (values such as "cheats").
const brio::core::CSettingsGroup& GetGameplaySettings();
/// The groups "GUI" and "GUITemplates" of the root.
const brio::core::CSettingsGroup& GetGUISettings();
const brio::core::CSettingsGroup& GetGUITemplatesSettings();

/// The game's "lua" channel, where its file readers and writers report.
brio::core::CSubSystemLogClient& GetLuaLogChannel();

/// Leading blanks, an optional sign and decimal digits; 0 without digits, clamped to the int range.
int StringToInt(const std::wstring& text);
/// A decimal real with optional exponent after leading blanks; 0 without one.
float StringToFloat(const std::wstring& text);
/// "%f %f"; a missing number stays 0.
brio::misc::Vector<float> StringToFloatVector(const std::wstring& text);
/// "%i %i %i %i" as alpha, red, green, blue; missing channels stay 255.
brio::graphics::Color StringToColor(const std::wstring& text);
/// "%.2f".
std::string FloatToString(float value);
/// "%i".
std::string IntToString(int value);
/// "%i %i" (C "%i": sign, octal with a leading 0, hexadecimal with 0x); a missing number stays 0.
brio::misc::Vector<int> StringToIntVector(const std::wstring& text);
/// "x y".
std::string IntVectorToString(const brio::misc::Vector<int>& value);
/// "%i %i %i %i %i %i": year, month, day, hour, minute, second; a missing field, the day of week and
/// the milliseconds are 0.
SYSTEMTIME StringToTime(const std::wstring& text);
/// Year, month, day, hour, minute, second, blank-separated, without leading zeros.
std::string TimeToString(const SYSTEMTIME& time);
/// The local time now.
SYSTEMTIME GetCurrTime();

/// A new random GUID as hexadecimal text without separators or leading zeros: its 32-bit part, its
/// two 16-bit parts and its eight bytes run together (11 to 32 characters).
std::wstring NewGUIDString();

/// A circle outline of that many chords from (radius, 0) round the centre; nothing for a count of 0
/// or less (a step of 6.283 / max(count, 3), so 2 chords cover two thirds).
void DrawCircle(brio::graphics::CRenderer& renderer, float x, float y, float radius, int segments,
                const brio::graphics::Color& color);
/// Loads the window from the `window` of that id in `GUI` (templates from `GUITemplates`), lays it
/// out, centres it in the parent and runs it modally as the parent's child window; its result. An id
/// that names no window is logged on "lua" and gives 0 at once; so does a null parent.
int RunModalWindowFromGUI(brio::gui::CWindow& window, const std::wstring& id, brio::gui::CBaseWindow* parent);
/// The same with a plain window made for the call.
int ModalWindow(const std::wstring& id, brio::gui::CBaseWindow* parent);
/// The innermost open window of the running application: the main window's child window, its child
/// window and so on; null without an application or a main window.
boost::intrusive_ptr<brio::gui::CBaseWindow> GetTopWindow();

}  // namespace tarn
