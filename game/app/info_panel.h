// The info panel: short messages shown on the label "information_value" of the window that holds
// it (the game window). Without a registered window nothing is shown.
#pragma once

#include <string>

#include "engine/graphics/color.h"

namespace brio::gui {
class CBaseWindow;
}

namespace tarn {

/// Not counted; null when the window goes.
void SetInfoPanelWindow(brio::gui::CBaseWindow* window);
brio::gui::CBaseWindow* GetInfoPanelWindow();
void ShowInfoPanelText(const std::wstring& text, const brio::graphics::Color& color);
/// The key's string references resolved, in the colour Constants/info_panel/text_color.
void ShowInfoPanelMessage(const std::wstring& key);
/// The resolved key with its first "%i" replaced by the value.
void ShowInfoPanelMessageWithValue(const std::wstring& key, const std::wstring& value);

}  // namespace tarn
