#include "game/effects/effect_timer.h"

#include "engine/base/number_text.h"
#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/effects/effect.h"

namespace tarn {

CEffectTimer::CEffectTimer(brio::core::CTimer* parent) {
    if (parent) {
        m_Timer = parent->AttachTimer(std::wstring());
    } else if (brio::core::CApplication* app = brio::core::GetApplication()) {
        m_Timer = app->GetTimeManager().AttachTimer(std::wstring(), nullptr);
    }
    if (m_Timer) m_Timer->Pause(true);
}

CEffectTimer::~CEffectTimer() {
    if (m_Timer) m_Timer->Destroy();
}

void CEffectTimer::Load(const brio::core::CSettingsGroup& group) {
    float time = 0;
    const std::wstring& text = group.GetValue(L"time");
    if (!text.empty() && !brio::misc::ParseWholeNumber(text, time)) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Effect \"%s\": attribute time \"%s\" is no number",
                                      brio::misc::ToNarrowString(group.GetValue(L"id")).c_str(),
                                      brio::misc::ToNarrowString(text).c_str());
        time = 0;
    }
    SetTime(time);
    if (m_Timer) m_Timer->SetK(-1.0f);
}

void CEffectTimer::Start() {
    if (m_Timer) m_Timer->Pause(false);
}

void CEffectTimer::CopyFrom(const CEffectTimer& other) {
    if (&other == this) return;
    if (m_Timer) m_Timer->Destroy();
    m_Timer = other.m_Timer ? other.m_Timer->Clone() : nullptr;
    m_Time = other.m_Time;
}

bool CEffectTimer::FinishIfElapsed(CEffect& effect) const {
    if (GetTime() > 0) return false;
    effect.SetFinished();
    return true;
}

float CEffectTimer::GetTime() const { return m_Timer ? m_Timer->GetTime() : m_Time; }

void CEffectTimer::SetTime(float ms) {
    if (m_Timer)
        m_Timer->SetTime(ms);
    else
        m_Time = ms;
}

}  // namespace tarn
