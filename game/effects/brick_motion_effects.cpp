#include "game/effects/brick_motion_effects.h"

#include <algorithm>

#include "engine/base/matrix.h"
#include "engine/core/timer.h"
#include "game/effects/effect_owner.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"

namespace tarn {

CBrickMotionEffect::CBrickMotionEffect(const std::wstring& name)
    : CEffect(name), m_Timer(AttachChildOf(L"animation_timer")) {
    if (m_Timer) m_Timer->Pause(true);
}

CBrickMotionEffect::~CBrickMotionEffect() {
    if (m_Timer) m_Timer->Destroy();
}

CBrick* CBrickMotionEffect::GetBrick() const {
    CEffectOwner* owner = GetOwner();
    return owner && &owner->GetTypeId() == &CBrick::ClassTypeId ? static_cast<CBrick*>(owner) : nullptr;
}

bool CBrickMotionEffect::OnAttach() {
    if (CEffect* running = GetOwner()->FindEffect(GetName())) running->SetFinished();
    CBrick* brick = GetBrick();
    if (!brick) return false;
    brick->StopAnimation();
    if (m_Timer) m_Timer->Pause(false);
    OnStart(*brick);
    return true;
}

float CBrickMotionEffect::GetElapsed() const { return m_Timer ? m_Timer->GetTime() : 0.0f; }

namespace {

/// The part of the duration that has passed, 0 to 1; all of it for a duration of 0 or less.
float Progress(float elapsed, float duration) {
    return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

CBrickMoveEffect::CBrickMoveEffect(const std::wstring& name, float targetX, float targetY, float duration)
    : CBrickMotionEffect(name), m_Target(targetX, targetY), m_Duration(duration) {}

void CBrickMoveEffect::OnStart(CBrick& brick) { m_Start = brick.GetPos(); }

void CBrickMoveEffect::Update() {
    CBrick* brick = GetBrick();
    if (!brick) return;
    const float t = GetElapsed();
    if (m_Duration <= t) SetFinished();
    const float k = Progress(t, m_Duration);
    brick->SetPos(m_Start.x + (m_Target.x - m_Start.x) * k, m_Start.y + (m_Target.y - m_Start.y) * k);
}

CBrickRotateEffect::CBrickRotateEffect(const std::wstring& name, float centreX, float centreY, float angle,
                                       float duration, bool turnBody)
    : CBrickMotionEffect(name), m_Centre(centreX, centreY), m_Angle(angle), m_Duration(duration),
      m_TurnBody(turnBody) {}

void CBrickRotateEffect::OnStart(CBrick& brick) {
    m_Start = brick.GetPos();
    if (m_TurnBody) m_StartAngle = brick.GetAngle();
}

void CBrickRotateEffect::Update() {
    CBrick* brick = GetBrick();
    if (!brick) return;
    const float t = GetElapsed();
    if (m_Duration <= t) SetFinished();
    const float a = Progress(t, m_Duration) * m_Angle;
    const brio::misc::Vector<float> at = m_Start * brio::misc::MatrixRotation(a, m_Centre.x, m_Centre.y);
    brick->SetPos(at.x, at.y);
    if (m_TurnBody) brick->SetRotationAngle(m_StartAngle + a);
}

CBrickApplyForceOverTimeEffect::CBrickApplyForceOverTimeEffect(const std::wstring& name, float forceX,
                                                               float forceY, int step, float duration)
    : CBrickMotionEffect(name), m_Force(forceX, forceY), m_Step(step == 0 ? 5 : step), m_Duration(duration) {
    if (m_Timer) {
        m_Timer->SetTime(duration);
        m_Timer->SetK(-1.0f);
    }
}

void CBrickApplyForceOverTimeEffect::Update() {
    CBrick* brick = GetBrick();
    if (!brick) return;
    float left = m_Timer ? m_Timer->GetTime() : 0.0f;
    if (left <= 0) {
        left = 0;
        SetFinished();
    }
    // Whole milliseconds elapsed, kept in the int range (the duration comes from scripts).
    const float elapsed = std::clamp(m_Duration - left, -2.0e9f, 2.0e9f);
    const int steps = (elapsed == elapsed ? static_cast<int>(elapsed) : 0) / m_Step;
    if (steps == 0) return;
    brick->AddContinuousForce(m_Force * static_cast<float>(steps * m_Step) / 1000.0f);
}

}  // namespace tarn
