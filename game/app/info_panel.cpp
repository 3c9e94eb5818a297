#include "game/app/info_panel.h"

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/gui/base_window.h"
#include "engine/gui/label_widget.h"
#include "engine/misc/string_table.h"

namespace tarn {

namespace {

brio::gui::CBaseWindow* g_InfoPanelWindow = nullptr;

brio::graphics::Color TextColor() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return brio::graphics::Color(0, 0, 0, 0);
    return brio::graphics::StringToColor(
        app->GetSettings().GetChild(L"Constants").GetChild(L"info_panel").GetValue(L"text_color"));
}

}  // namespace

void SetInfoPanelWindow(brio::gui::CBaseWindow* window) { g_InfoPanelWindow = window; }

brio::gui::CBaseWindow* GetInfoPanelWindow() { return g_InfoPanelWindow; }

// The label shows the text at once; its fading comes with the game window's HUD.
void ShowInfoPanelText(const std::wstring& text, const brio::graphics::Color& color) {
    if (!g_InfoPanelWindow) return;
    auto* label = dynamic_cast<brio::gui::CLabelWidget*>(g_InfoPanelWindow->GetWidget(L"information_value", true).get());
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
    label->RemFlags(brio::gui::FlagHidden);
}

void ShowInfoPanelMessage(const std::wstring& key) {
    ShowInfoPanelText(brio::misc::CStringTable::Instance().FormatByStringsID(key), TextColor());
}

void ShowInfoPanelMessageWithValue(const std::wstring& key, const std::wstring& value) {
    std::wstring text = brio::misc::CStringTable::Instance().FormatByStringsID(key);
    if (const std::size_t at = text.find(L"%i"); at != std::wstring::npos) text.replace(at, 2, value);
    ShowInfoPanelMessage(text);
}

}  // namespace tarn
