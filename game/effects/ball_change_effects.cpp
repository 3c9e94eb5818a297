#include "game/effects/ball_change_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/player/difficulty.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {
constexpr int SmallestSize = 0;
constexpr int LargestSize = 4;
constexpr int MediumSize = 2;
constexpr float SpeedTolerance = 0.01f;
constexpr float MaxSpeedMargin = 0.1f;
}  // namespace

float RemainingShare(float time, float duration) {
    return duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 0.0f;
}

// ---- size ----

CBallChangeSizeEffect::CBallChangeSizeEffect(const std::wstring& name)
    : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

bool CBallChangeSizeEffect::Load(const brio::core::CSettingsGroup& group) {
    if (!CTimerEffect::Load(group)) return false;
    if (group.IsValue(L"grow")) m_Grow = group.GetValue(L"grow") == L"true";
    m_Duration = GetTime();
    return m_Duration > 0;
}

bool CBallChangeSizeEffect::OnAttach() {
    auto* ball = dynamic_cast<CBall*>(GetOwner());
    if (!ball) return false;
    const int index = ball->GetSizeIndex();
    if ((m_Grow && index >= LargestSize) || (!m_Grow && index <= SmallestSize)) return false;
    const int next = m_Grow ? index + 1 : index - 1;
    ball->SetSizeIndex(next, false);
    m_StartDiameter = ball->GetBody().GetWidth();
    m_TargetDiameter = CBall::GetSizeValue(next);
    m_StartMass = ball->GetMass();
    m_TargetMass = CBall::GetMassValue(next);
    return CTimerEffect::OnAttach();
}

void CBallChangeSizeEffect::Update() {
    CTimerEffect::Update();
    auto* ball = dynamic_cast<CBall*>(GetOwner());
    if (!ball) return;
    const float k = RemainingShare(GetTime(), m_Duration);
    const float d = m_TargetDiameter + (m_StartDiameter - m_TargetDiameter) * k;
    ball->SetDiameter(d);
    ball->SetMass(m_TargetMass + k * (m_StartMass - m_TargetMass));
    const float medium = CBall::GetSizeValue(MediumSize);
    if (medium > 0) ball->SetParticleScale(d / medium);
}

// ---- speed ----

CBallChangeSpeedEffect::CBallChangeSpeedEffect(const std::wstring& name)
    : CBallEffect(name),
      m_MinSpeed(CDifficulty::Instance().GetFloatValue(L"ball_min_speed")),
      m_MaxSpeed(CDifficulty::Instance().GetFloatValue(L"ball_max_speed")) {}

float CBallChangeSpeedEffect::ClampSpeed(float speed) const {
    if (speed < m_MinSpeed) return m_MinSpeed;
    if (speed > m_MaxSpeed) return m_MaxSpeed;
    return speed;
}

bool CBallChangeSpeedEffect::Load(const brio::core::CSettingsGroup& group) {
    if (!CBallEffect::Load(group)) return false;
    ReadEffectNumber(group, L"delta_speed", m_DeltaSpeed);
    m_Duration = GetTime();
    return m_Duration > 0;
}

bool CBallChangeSpeedEffect::OnAttach() {
    CBallEffect::OnAttach();
    CBall* ball = GetBall();
    if (!ball) return false;
    const float s = ball->GetSpeed();
    CEffect* found = GetOwner()->FindEffect(GetName());
    if (!found) {
        const float t = m_TargetSpeed;
        if (std::fabs(ClampSpeed(m_DeltaSpeed + t) - t) > SpeedTolerance) {
            m_TargetSpeed = ClampSpeed(s + m_DeltaSpeed);
            m_StartSpeed = s;
        }
        return true;
    }
    if (auto* running = dynamic_cast<CBallChangeSpeedEffect*>(found)) {
        const float target = running->ClampSpeed(m_DeltaSpeed + running->m_TargetSpeed);
        if (std::fabs(target - running->m_TargetSpeed) > SpeedTolerance) {
            running->m_TargetSpeed = target;
            running->m_Duration = m_Duration;
            running->m_StartSpeed = s;
            running->SetTime(m_Duration);
        }
    }
    SetFinished();
    return false;
}

void CBallChangeSpeedEffect::Update() {
    CBallEffect::Update();
    CBall* ball = GetBall();
    if (!ball) return;
    const float k = RemainingShare(GetTime(), m_Duration);
    const float v = ClampSpeed(m_TargetSpeed + (m_StartSpeed - m_TargetSpeed) * k);
    ball->SetSpeed(v);
    if (v > m_MaxSpeed - MaxSpeedMargin)
        if (CLevel* level = ball->GetLevel()) level->GrantMaxSpeedReward();
}

BallEffectPtr CBallChangeSpeedEffect::Clone() const {
    boost::intrusive_ptr<CBallChangeSpeedEffect> copy(new CBallChangeSpeedEffect(GetName()));
    copy->CopyFrom(*this);
    copy->m_StartSpeed = m_StartSpeed;
    copy->m_TargetSpeed = m_TargetSpeed;
    copy->m_Duration = m_Duration;
    copy->m_DeltaSpeed = m_DeltaSpeed;
    return copy;
}

}  // namespace tarn
