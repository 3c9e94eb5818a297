#include "editors/brick/light_window.h"

#include <algorithm>

#include "editors/brick/image_change_window.h"
#include "editors/common/widget_helpers.h"
#include "engine/base/text_conversion.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/render/info_panel.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::be {

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int HiddenAndDisabled = brio::gui::FlagHidden | brio::gui::FlagDisabled;
constexpr const wchar_t* EditIds[] = {L"light_big_radius_edit",  L"light_small_radius_edit",
                                      L"light_color_alpha_edit", L"light_color_red_edit",
                                      L"light_color_green_edit", L"light_color_blue_edit"};
constexpr const wchar_t* SliderIds[] = {L"light_color_alpha_slider", L"light_color_red_slider",
                                        L"light_color_green_slider", L"light_color_blue_slider"};

}  // namespace

CLightWindow::CLightWindow(LightPtr& light, std::vector<const CLight*>& previewLights, int& lightKind,
                           const PreviewPtr& preview, const WidgetPtr& marker)
    : m_Light(light),
      m_PreviewLights(previewLights),
      m_LightKind(lightKind),
      m_SavedKind(lightKind),
      m_Preview(preview),
      m_Marker(marker) {
    if (m_Light) {
        m_SavedLight = new CPointLight();
        const brio::misc::Vector<float> pos = m_Light->GetPos();
        m_SavedLight->SetPos(pos.x, pos.y);
        m_SavedLight->SetCircles(m_Light->GetInnerCircle(),
                                 std::max(m_Light->GetInnerCircle(), m_Light->GetOuterCircle()));
        m_SavedLight->SetColor(m_Light->GetColor());
    }
}

CLightWindow::~CLightWindow() = default;

void CLightWindow::Load(const brio::core::CSettingsGroup& description,
                        const brio::core::CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    for (const WidgetPtr& child : GetChildren()) {
        const std::wstring& id = child->GetId();
        if (id.compare(0, 6, L"light_") == 0 && id.find(L"light_type_") == std::wstring::npos)
            m_LightWidgets.insert(child);
    }
    GetChildWidget(m_KindCombo, *this, L"light_type_combobox", false);
    for (int i = 0; i < EditCount; ++i) GetChildWidget(m_Edits[i], *this, EditIds[i], false);
    for (int i = 0; i < 4; ++i) GetChildWidget(m_Sliders[i], *this, SliderIds[i], false);
    if (m_KindCombo) m_KindCombo->SelectLine(m_SavedKind, true);
    UpdateControls();
}

void CLightWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (!sender || IsClosed()) return;
    if (event == L"pressed") {
        if (sender->GetId() == L"ok_button") OnOk();
        if (sender->GetId() == L"cancel_button") Cancel();
    } else if (event == L"lost_focus") {
        for (int i = 0; i < EditCount; ++i)
            if (sender == m_Edits[i].get()) ApplyEdit(i);
    } else if (event == L"line_selected" && sender == m_KindCombo.get()) {
        OnLightKindSelected();
    } else if (event == L"value_changed") {
        for (int i = 0; i < 4; ++i)
            if (sender == m_Sliders[i].get()) OnColorSliderChanged(i);
    }
}

bool CLightWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (IsClosed()) return false;
    if (GetChildWindow()) return CWindow::OnKeyDown(key, keys, data, broadcast);  // a message answers first
    if (key == KeyEscape) {
        Cancel();
        return true;
    }
    if (key == KeyEnter)
        for (int i = 0; i < EditCount; ++i)
            if (m_Edits[i] && m_Edits[i]->IsFocused()) ApplyEdit(i);
    return CWindow::OnKeyDown(key, keys, data, broadcast);
}

void CLightWindow::OnOk() {
    m_SavedLight.reset();
    EndModal(1);
}

void CLightWindow::HandPreviewLights() {
    if (m_Preview) m_Preview->SetEffectRenderArgs(m_PreviewLights);
}

void CLightWindow::Cancel() {
    m_Light = m_SavedLight;
    m_SavedLight.reset();
    m_PreviewLights.clear();
    if (m_Light) m_PreviewLights.push_back(m_Light.get());
    // The preview never draws with a released light.
    HandPreviewLights();
    if (m_KindCombo) m_KindCombo->SelectLine(m_SavedKind, true);
    if (m_LightKind != m_SavedKind) {
        // Without the combo (or its line) the kind comes back all the same.
        m_LightKind = m_SavedKind;
        UpdateControls();
    }
    EndModal(0);
}

void CLightWindow::OnLightKindSelected() {
    const int kind = m_KindCombo ? m_KindCombo->GetSelectedLine() : m_LightKind;
    if (kind == m_LightKind) return;
    if (m_LightKind == 0 && !m_Light) {
        m_Light = new CPointLight();
        m_PreviewLights.push_back(m_Light.get());
        const brio::misc::Vector<float> previewSize =
            m_Preview ? m_Preview->GetSize() : brio::misc::Vector<float>();
        m_Light->SetColor(m_SavedLight ? m_SavedLight->GetColor()
                                       : brio::graphics::Color(255, 255, 255, 255));
        const brio::misc::Vector<float> pos =
            m_SavedLight ? m_SavedLight->GetPos()
                         : brio::misc::Vector<float>(previewSize.x * 0.25f, previewSize.y * 0.25f);
        m_Light->SetPos(pos.x, pos.y);
        if (m_Marker && m_Preview) {
            const brio::misc::Vector<float>& at = m_Preview->GetOffset();
            const brio::misc::Vector<float>& size = m_Marker->GetSize();
            m_Marker->SetOffset(at.x + pos.x - size.x * 0.5f, at.y + pos.y - size.y * 0.5f);
        }
        if (m_SavedLight)
            m_Light->SetCircles(m_SavedLight->GetInnerCircle(), m_SavedLight->GetOuterCircle());
        else
            m_Light->SetCircles(
                m_Edits[EditSmallRadius] ? StringToFloat(m_Edits[EditSmallRadius]->GetText()) : 0.0f,
                m_Edits[EditBigRadius] ? StringToFloat(m_Edits[EditBigRadius]->GetText()) : 0.0f);
    }
    m_LightKind = kind;
    if (m_LightKind == 0 && !m_PreviewLights.empty()) {
        m_Light.reset();
        m_PreviewLights.clear();
    }
    HandPreviewLights();
    UpdateControls();
}

void CLightWindow::ApplyEdit(int edit) {
    if (!m_Light) return;
    TypedNumber typed = TypedNumber::Same;
    if (edit == EditSmallRadius || edit == EditBigRadius) {
        // Each circle stays on its side of the other.
        const float small = m_Light->GetInnerCircle(), big = m_Light->GetOuterCircle();
        float value = edit == EditSmallRadius ? small : big;
        if (edit == EditSmallRadius)
            typed = UpdateFloatInRange(value, m_Edits[edit], 1.0f, 0.0, big, this);
        else
            typed = UpdateFloatInRange(value, m_Edits[edit], 1.0f, small, MaxPlacement, this);
        if (typed == TypedNumber::Stored)
            m_Light->SetCircles(edit == EditSmallRadius ? value : small, edit == EditBigRadius ? value : big);
    } else {
        brio::graphics::Color color = m_Light->GetColor();
        int& channel = color.Channel(edit - EditAlpha);
        std::int32_t value = channel;
        typed = UpdateIntInRange(value, m_Edits[edit], 0.0, 255.0, this);
        channel = value;
        if (typed == TypedNumber::Stored) m_Light->SetColor(color);
    }
    if (typed != TypedNumber::Same) UpdateControls();
}

void CLightWindow::OnColorSliderChanged(int channel) {
    if (m_UpdatingControls || !m_Light) return;
    brio::graphics::Color color = m_Light->GetColor();
    if (!UpdateColorChannelFromSlider(color.Channel(channel), m_Sliders[channel])) return;
    m_Light->SetColor(color);
    UpdateControls();
}

void CLightWindow::UpdateControls() {
    for (const WidgetPtr& widget : m_LightWidgets) {
        if (m_LightKind != 0)
            widget->RemFlags(HiddenAndDisabled);
        else
            widget->AddFlags(HiddenAndDisabled);
    }
    if (!m_Light) return;
    const auto set = [this](int edit, const std::string& text) {
        if (m_Edits[edit]) m_Edits[edit]->SetText(brio::misc::Utf8ToWide(text));
    };
    set(EditSmallRadius, FloatToString(m_Light->GetInnerCircle()));
    set(EditBigRadius, FloatToString(m_Light->GetOuterCircle()));
    brio::graphics::Color color = m_Light->GetColor();
    // The sliders' own events would read back channel / 255 x 255, which truncation can lower by one.
    m_UpdatingControls = true;
    for (int i = 0; i < 4; ++i) {
        set(EditAlpha + i, IntToString(color.Channel(i)));
        if (m_Sliders[i]) m_Sliders[i]->SetValue(static_cast<float>(color.Channel(i)) / 255.0f, true);
    }
    m_UpdatingControls = false;
}

}  // namespace tarn::be
