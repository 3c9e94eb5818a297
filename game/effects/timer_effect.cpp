#include "game/effects/timer_effect.h"

#include "game/effects/effect_owner.h"

namespace tarn {

CTimerEffect::CTimerEffect(const std::wstring& name, brio::core::CTimer* parent)
    : CEffect(name), m_Countdown(parent) {}

bool CTimerEffect::Load(const brio::core::CSettingsGroup& group) {
    m_Countdown.Load(group);
    return CEffect::Load(group);
}

void CTimerEffect::Update() { m_Countdown.FinishIfElapsed(*this); }

bool CTimerEffect::OnAttach() {
    m_Countdown.Start();
    return true;
}

CEffect* CTimerEffect::ExtendExisting() {
    if (!GetOwner()) return nullptr;
    CEffect* found = GetOwner()->FindEffect(GetName());
    auto* running = dynamic_cast<CTimerEffect*>(found);
    if (!running) return nullptr;
    running->SetTime(running->GetTime() + GetTime());
    SetFinished();
    return running;
}

}  // namespace tarn
