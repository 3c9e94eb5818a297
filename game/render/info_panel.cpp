#include "game/render/info_panel.h"

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/gui/base_window.h"
#include "engine/gui/label_widget.h"
#include "engine/misc/string_table.h"
#include "game/common/game_utils.h"
#include "game/common/gui_helpers.h"
#include "game/render/widget_effects.h"

namespace tarn {

namespace {

brio::gui::CBaseWindow* g_InfoPanelWindow = nullptr;

const brio::core::CSettingsGroup& InfoPanelSettings() {
    return GetConstantsSettings().GetChild(L"info_panel");
}

}  // namespace

void ReportMissingWidget(const std::wstring& id) {
    GetLuaLogChannel().LogString(brio::core::Error, L"Cannot found widget with id=\"" + id + L"\"");
}

void SetInfoPanelWindow(brio::gui::CBaseWindow* window) {
    g_InfoPanelWindow = window;
}

brio::gui::CBaseWindow* GetInfoPanelWindow() {
    return g_InfoPanelWindow;
}

void ShowInfoPanelText(const std::wstring& text, const brio::graphics::Color& color) {
    if (!g_InfoPanelWindow) return;
    boost::intrusive_ptr<brio::gui::CLabelWidget> label;
    GetChildWidget(label, *g_InfoPanelWindow, L"information_value", true);
    if (!label) return;
    const brio::core::CSettingsGroup& settings = InfoPanelSettings();
    const float appear = TemplateFloat(settings, L"text_show_alpha_time");
    const float show = TemplateFloat(settings, L"text_show_time");
    const float hide = TemplateFloat(settings, L"text_hide_alpha_time");
    label->RemoveAllEffects();
    label->SetText(text);
    const brio::graphics::Color clear(color.r, color.g, color.b, 0);
    // The fade-out is updated first but waits until the fade-in and the stay are over.
    label->SetColor(color);
    label->AddEffect(new CColorChangeEffect(clear, hide, show + appear));
    label->SetColor(clear);
    label->AddEffect(new CColorChangeEffect(color, appear, 0.0f));
}

void ClearInfoPanelText() {
    if (!g_InfoPanelWindow) return;
    auto label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
        g_InfoPanelWindow->GetWidget(L"information_value", true));
    if (!label) return;
    label->RemoveAllEffects();
    label->SetText(std::wstring());
}

void ShowInfoPanelMessage(const std::wstring& key) {
    ShowInfoPanelText(brio::misc::CStringTable::Instance().FormatByStringsID(key),
                      brio::graphics::StringToColor(InfoPanelSettings().GetValue(L"text_color")));
}

void ShowInfoPanelMessageWithValue(const std::wstring& key, const std::wstring& value) {
    std::wstring text = brio::misc::CStringTable::Instance().FormatByStringsID(key);
    if (const std::size_t at = text.find(L"%i"); at != std::wstring::npos) text.replace(at, 2, value);
    ShowInfoPanelMessage(text);
}

}  // namespace tarn
