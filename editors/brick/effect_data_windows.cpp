#include "editors/brick/effect_data_windows.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "editors/common/widget_helpers.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/render/info_panel.h"
#include "platform/events.h"

namespace tarn::be {

namespace {

constexpr const wchar_t* Pressed = L"pressed";
constexpr const wchar_t* LostFocus = L"lost_focus";
constexpr const wchar_t* CheckChanged = L"check_changed";
constexpr const wchar_t* ValueChanged = L"value_changed";
constexpr int ChannelMax = 255;
/// The longest period or time of an effect, in milliseconds (an hour).
constexpr double MaxEffectTime = 3600000.0;

std::wstring FormatFloat(const wchar_t* format, float value) {
    wchar_t text[512];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), format, static_cast<double>(value));
    return text;
}

std::wstring FormatInt(int value) {
    return std::to_wstring(value);
}

template <class Widget>
void Fetch(boost::intrusive_ptr<Widget>& widget, brio::gui::CWindow& window, const wchar_t* id) {
    GetChildWidget(widget, window, id, false);
}

template <class Widget>
bool Is(const boost::intrusive_ptr<Widget>& widget, const brio::gui::CWidget* sender) {
    return widget && widget.get() == sender;
}

void SetEditText(const boost::intrusive_ptr<brio::gui::CEditWidget>& edit, const std::wstring& text) {
    if (edit) edit->SetText(text);
}

/// Loads the window from its description in "GUI"; null, logged, when there is none.
template <class Window, class Data>
ChangeWindowPtr MakeWindow(CBaseEffectData& data, const wchar_t* id) {
    const brio::core::CSettingsGroup* description =
        GetGUISettings().GetChildByAttributeRef(L"window", L"id", id, true);
    if (!description) {
        GetLuaLogChannel().LogString(brio::core::Error,
                                     std::wstring(L"Cannot find window with id=\"") + id + L"\"");
        return nullptr;
    }
    const boost::intrusive_ptr<Window> window(
        new Window(boost::intrusive_ptr<Data>(static_cast<Data*>(&data))));
    window->Load(*description, GetGUITemplatesSettings());
    return window;
}

ChangeWindowPtr MakeFloatWindow(CBaseEffectData& data) {
    return MakeWindow<CFloatChangeWindow, CFloatEffectData>(data, L"float_change_window");
}

ChangeWindowPtr MakeLightWindow(CBaseEffectData& data) {
    return MakeWindow<CLightEffectChangeWindow, CLightEffectData>(data, L"light_effect_change_window");
}

ChangeWindowPtr MakePhasingWindow(CBaseEffectData& data) {
    return MakeWindow<CPhasingChangeWindow, CPhasingEffectData>(data, L"phasing_change_window");
}

}  // namespace

void InstallEffectDataWindowMakers() {
    SetChangeWindowMaker(FloatEffectType, &MakeFloatWindow);
    SetChangeWindowMaker(LightEffectType, &MakeLightWindow);
    SetChangeWindowMaker(PhasingEffectType, &MakePhasingWindow);
}

// ---- shared part ----

template <class Data>
CEffectDataChangeWindow<Data>::CEffectDataChangeWindow(const boost::intrusive_ptr<Data>& data)
    : m_Data(data), m_Saved(new Data(*data)) {}

template <class Data>
CEffectDataChangeWindow<Data>::~CEffectDataChangeWindow() = default;

template <class Data>
bool CEffectDataChangeWindow<Data>::HandleButtons(const std::wstring& event, brio::gui::CWidget* sender) {
    if (event != Pressed) return false;
    if (Is(m_Ok, sender)) {
        Accept();
        return true;
    }
    if (Is(m_Cancel, sender)) {
        Reject();
        return true;
    }
    return false;
}

template <class Data>
void CEffectDataChangeWindow<Data>::Accept() {
    if (CommitFocusedChild()) EndModal(1);
}

template <class Data>
void CEffectDataChangeWindow<Data>::Reject() {
    *m_Data = *m_Saved;
    EndModal(0);
}

template <class Data>
bool CEffectDataChangeWindow<Data>::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (broadcast || GetChildWindow() || IsClosed())
        return CCommittingWindow::OnKeyDown(key, keys, data, broadcast);  // a message first
    if (key == brio::platform::VK_ESCAPE && CloseOpenDropDowns(*this)) return true;
    if (CCommittingWindow::OnKeyDown(key, keys, data, broadcast)) return true;
    if (key == brio::platform::VK_ESCAPE) {
        Reject();
        return true;
    }
    if (key == brio::platform::VK_RETURN) {
        Accept();
        return true;
    }
    return false;
}

template class CEffectDataChangeWindow<CFloatEffectData>;
template class CEffectDataChangeWindow<CLightEffectData>;
template class CEffectDataChangeWindow<CPhasingEffectData>;

// ---- floating ----

CFloatChangeWindow::~CFloatChangeWindow() = default;

void CFloatChangeWindow::Load(const brio::core::CSettingsGroup& description,
                              const brio::core::CSettingsGroup& templates) {
    brio::gui::CWindow::Load(description, templates);
    Fetch(m_Ok, *this, L"float_ok_button");
    Fetch(m_Cancel, *this, L"float_cancel_button");
    Fetch(m_Period, *this, L"float_period_edit");
    Fetch(m_Amplitude, *this, L"float_amplitude_edit");
    Fetch(m_Clockwise, *this, L"float_clockwise_checkbox");
    UpdateControls();
}

void CFloatChangeWindow::UpdateControls() {
    SetEditText(m_Period, FormatInt(m_Data->GetPeriod()));
    SetEditText(m_Amplitude, FormatFloat(L"%.0f", m_Data->GetAmplitude()));
    if (m_Clockwise) m_Clockwise->Check(m_Data->GetClockwise(), true);
}

void CFloatChangeWindow::CommitPeriod() {
    std::int32_t period = m_Data->GetPeriod();
    const TypedNumber typed = UpdateIntInRange(period, m_Period, 1.0, MaxEffectTime, this);
    if (typed == TypedNumber::Stored) m_Data->SetPeriod(period);
    if (typed != TypedNumber::Same) UpdateControls();
}

void CFloatChangeWindow::CommitAmplitude() {
    float amplitude = m_Data->GetAmplitude();
    const TypedNumber typed = UpdateFloatInRange(amplitude, m_Amplitude, 1.0f, 0.0, MaxPlacement, this);
    if (typed == TypedNumber::Stored) m_Data->SetAmplitude(amplitude);
    if (typed != TypedNumber::Same) UpdateControls();
}

void CFloatChangeWindow::CommitClockwise() {
    if (!m_Clockwise || m_Clockwise->IsChecked() == m_Data->GetClockwise()) return;
    m_Data->SetClockwise(m_Clockwise->IsChecked());
    UpdateControls();
}

void CFloatChangeWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (HandleButtons(event, sender)) return;
    if (event == LostFocus) {
        if (Is(m_Period, sender)) CommitPeriod();
        if (Is(m_Amplitude, sender)) CommitAmplitude();
    } else if (event == CheckChanged && Is(m_Clockwise, sender)) {
        CommitClockwise();
    }
}


// ---- light ----

CLightEffectChangeWindow::~CLightEffectChangeWindow() = default;

void CLightEffectChangeWindow::Load(const brio::core::CSettingsGroup& description,
                                    const brio::core::CSettingsGroup& templates) {
    static const wchar_t* const EditIds[Channels] = {L"alpha_edit", L"red_edit", L"green_edit", L"blue_edit"};
    static const wchar_t* const SliderIds[Channels] = {L"alpha_slider", L"red_slider", L"green_slider",
                                                       L"blue_slider"};
    brio::gui::CWindow::Load(description, templates);
    Fetch(m_Ok, *this, L"ok");
    Fetch(m_Cancel, *this, L"cancel");
    Fetch(m_BigRadius, *this, L"big_radius");
    Fetch(m_SmallRadius, *this, L"small_radius");
    for (int i = 0; i < Channels; ++i) Fetch(m_ChannelEdits[i], *this, EditIds[i]);
    for (int i = 0; i < Channels; ++i) Fetch(m_ChannelSliders[i], *this, SliderIds[i]);
    UpdateControls();
}

void CLightEffectChangeWindow::UpdateControls() {
    SetEditText(m_BigRadius, FormatFloat(L"%.2f", m_Data->GetBigRadius()));
    SetEditText(m_SmallRadius, FormatFloat(L"%.2f", m_Data->GetSmallRadius()));
    brio::graphics::Color color = m_Data->GetColor();
    for (int i = 0; i < Channels; ++i) {
        SetEditText(m_ChannelEdits[i], FormatInt(color.Channel(i)));
        if (m_ChannelSliders[i])
            m_ChannelSliders[i]->SetValue(static_cast<float>(color.Channel(i)) / ChannelMax, false);
    }
}

void CLightEffectChangeWindow::CommitBigRadius() {
    float radius = m_Data->GetBigRadius();
    const double small = m_Data->GetSmallRadius();
    const TypedNumber typed = UpdateFloatInRange(radius, m_BigRadius, 1.0f, small, MaxPlacement, this);
    if (typed == TypedNumber::Stored) m_Data->SetBigRadius(radius);
    if (typed != TypedNumber::Same) UpdateControls();
}

void CLightEffectChangeWindow::CommitSmallRadius() {
    float radius = m_Data->GetSmallRadius();
    const double big = std::max(m_Data->GetBigRadius(), 0.0f);
    const TypedNumber typed = UpdateFloatInRange(radius, m_SmallRadius, 1.0f, 0.0, big, this);
    if (typed == TypedNumber::Stored) m_Data->SetSmallRadius(radius);
    if (typed != TypedNumber::Same) UpdateControls();
}

void CLightEffectChangeWindow::CommitChannelEdit(int channel) {
    brio::graphics::Color color = m_Data->GetColor();
    std::int32_t value = color.Channel(channel);
    const TypedNumber typed = UpdateIntInRange(value, m_ChannelEdits[channel], 0.0, ChannelMax, this);
    color.Channel(channel) = value;
    if (typed == TypedNumber::Stored) m_Data->SetColor(color);
    if (typed != TypedNumber::Same) UpdateControls();
}

void CLightEffectChangeWindow::CommitChannelSlider(int channel) {
    brio::graphics::Color color = m_Data->GetColor();
    std::int32_t value = color.Channel(channel);
    if (!UpdateIntFromSlider(value, m_ChannelSliders[channel], ChannelMax)) return;
    color.Channel(channel) = value;
    m_Data->SetColor(color);
    UpdateControls();
}

void CLightEffectChangeWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (HandleButtons(event, sender)) return;
    if (event == ValueChanged) {
        for (int i = 0; i < Channels; ++i)
            if (Is(m_ChannelSliders[i], sender)) CommitChannelSlider(i);
    } else if (event == LostFocus) {
        for (int i = 0; i < Channels; ++i)
            if (Is(m_ChannelEdits[i], sender)) CommitChannelEdit(i);
        if (Is(m_BigRadius, sender)) CommitBigRadius();
        if (Is(m_SmallRadius, sender)) CommitSmallRadius();
    }
}


// ---- phasing ----

CPhasingChangeWindow::~CPhasingChangeWindow() = default;

void CPhasingChangeWindow::Load(const brio::core::CSettingsGroup& description,
                                const brio::core::CSettingsGroup& templates) {
    brio::gui::CWindow::Load(description, templates);
    Fetch(m_Ok, *this, L"phasing_ok_button");
    Fetch(m_Cancel, *this, L"phasing_cancel_button");
    Fetch(m_TimeOffset, *this, L"phasing_time_offset_edit");
    Fetch(m_Period, *this, L"phasing_period_edit");
    Fetch(m_Alpha, *this, L"phasing_alpha_edit");
    Fetch(m_AlphaChangeTime, *this, L"phasing_alpha_change_time_edit");
    UpdateControls();
}

void CPhasingChangeWindow::UpdateControls() {
    SetEditText(m_TimeOffset, FormatFloat(L"%.0f", m_Data->GetTimeOffset()));
    SetEditText(m_Period, FormatFloat(L"%.0f", m_Data->GetPeriod()));
    SetEditText(m_Alpha, FormatInt(m_Data->GetAlpha()));
    SetEditText(m_AlphaChangeTime, FormatFloat(L"%.0f", m_Data->GetAlphaChangeTime()));
}

bool CPhasingChangeWindow::CommitEdit(const brio::gui::CWidget* sender) {
    using Getter = float (CPhasingEffectData::*)() const;
    using Setter = void (CPhasingEffectData::*)(float);
    // The change time lies within the period, as the loader keeps it.
    const double period = m_Data->GetPeriod(), change = m_Data->GetAlphaChangeTime();
    const struct {
        const boost::intrusive_ptr<brio::gui::CEditWidget>& edit;
        Getter get;
        Setter set;
        double low, high;
    } floats[] = {
        {m_TimeOffset, &CPhasingEffectData::GetTimeOffset, &CPhasingEffectData::SetTimeOffset, 0.0,
         MaxEffectTime},
        {m_Period, &CPhasingEffectData::GetPeriod, &CPhasingEffectData::SetPeriod, std::max(change, 0.0),
         MaxEffectTime},
        {m_AlphaChangeTime, &CPhasingEffectData::GetAlphaChangeTime, &CPhasingEffectData::SetAlphaChangeTime,
         0.0, std::max(period, 0.0)},
    };
    TypedNumber typed = TypedNumber::Same;
    bool found = false;
    for (const auto& field : floats) {
        if (!Is(field.edit, sender)) continue;
        float value = ((*m_Data).*field.get)();
        typed = UpdateFloatInRange(value, field.edit, 1.0f, field.low, field.high, this);
        if (typed == TypedNumber::Stored) ((*m_Data).*field.set)(value);
        found = true;
    }
    if (!found && Is(m_Alpha, sender)) {
        std::int32_t alpha = m_Data->GetAlpha();
        typed = UpdateIntInRange(alpha, m_Alpha, 0.0, ChannelMax, this);
        if (typed == TypedNumber::Stored) m_Data->SetAlpha(alpha);
        found = true;
    }
    if (typed != TypedNumber::Same) UpdateControls();
    return found;
}

void CPhasingChangeWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (HandleButtons(event, sender)) return;
    if (event == LostFocus) CommitEdit(sender);
}


}  // namespace tarn::be
