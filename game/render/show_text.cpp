#include "game/render/show_text.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/gui/label_widget.h"
#include "game/fx/sound_player.h"
#include "game/common/game_timers.h"

namespace tarn {

namespace {

const wchar_t* const DurationKeys[4] = {L"before_show_text", L"go_to_visible", L"show_time", L"go_to_hide"};

std::wstring AppearSoundName() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return {};
    const brio::core::CSettingsGroup* group =
        app->GetSettings().GetChild(L"Constants").GetChildRef(L"text_appear", true);
    return group ? group->GetValue(L"text_appear") : std::wstring();
}

}  // namespace

CShowText::CShowText(brio::gui::CLabelWidget* label) : m_Label(label), m_Timer(AttachChildOf(L"game")) {
    if (m_Label) {
        const brio::graphics::Color& c = m_Label->GetColor();
        m_Color[0] = c.r, m_Color[1] = c.g, m_Color[2] = c.b, m_Color[3] = c.a;
    }
}

CShowText::~CShowText() {
    if (m_Timer) m_Timer->Destroy();
}

void CShowText::Load(const brio::core::CSettingsGroup* group) {
    if (!group) return;
    for (int i = 0; i < 4; ++i)
        if (group->IsValue(DurationKeys[i])) m_Durations[i] = group->GetFloatValue(DurationKeys[i]);
}

void CShowText::SetText(const std::wstring& text) {
    m_Text = text;
    if (m_Label) m_Label->SetText(text);
}

void CShowText::Show() {
    m_State = Waiting;
    SetLabelHidden(false);
    SetLabelAlpha(0);
    if (m_Timer) m_Timer->SetTime(0);
}

void CShowText::SkipToShown() {
    m_State = Shown;
    SetLabelHidden(false);
    if (m_Timer) m_Timer->SetTime(0);
}

void CShowText::Reset() {
    m_State = Idle;
    SetLabelHidden(true);
    if (m_Timer) m_Timer->SetTime(0);
}

void CShowText::Hide() {
    if (m_State == Idle || m_State == Hiding) return;
    m_State = Hiding;
    if (m_Timer) m_Timer->SetTime(0);
}

void CShowText::Update() {
    const float t = m_Timer ? m_Timer->GetTime() : 0.0f;
    auto fraction = [t](float duration) { return std::clamp(t / (duration > 0 ? duration : 1.0f), 0.0f, 1.0f); };
    float alpha = 0;
    switch (m_State) {
        case Appearing:
            alpha = fraction(m_Durations[1]) * 255;
            if (m_AppearSound == 0) CSoundPlayer::Instance().PlayWithHandle(m_AppearSound, AppearSoundName());
            break;
        case Shown:
            alpha = 255;
            m_AppearSound = 0;
            break;
        case Hiding:
            alpha = (1 - fraction(m_Durations[3])) * 255;
            break;
        default:
            break;
    }
    if (m_State != Idle && t > m_Durations[m_State - 1]) {
        if (m_State == Hiding) {
            m_State = Idle;
            SetLabelHidden(true);
        } else {
            m_State = static_cast<State>(m_State + 1);
        }
        if (m_Timer) m_Timer->SetTime(0);
    }
    SetLabelAlpha(static_cast<int>(alpha));
}

void CShowText::SetLabelHidden(bool hidden) {
    if (!m_Label) return;
    if (hidden)
        m_Label->AddFlags(brio::gui::FlagHidden);
    else
        m_Label->RemFlags(brio::gui::FlagHidden);
}

void CShowText::SetLabelAlpha(int alpha) {
    if (m_Label) m_Label->SetColor(brio::graphics::Color(m_Color[0], m_Color[1], m_Color[2], alpha));
}

}  // namespace tarn
