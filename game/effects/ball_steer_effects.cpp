#include "game/effects/ball_steer_effects.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effect_values.h"
#include "game/world/ball.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/world/world_random.h"

namespace tarn {

using brio::misc::Vector;

namespace {

constexpr float Pi = 3.1415f;
const brio::graphics::Color White(255, 255, 255, 255);

float FrameDelta(const CEffectTimer& countdown) {
    return countdown.GetTimer() ? std::fabs(countdown.GetTimer()->GetFrameDelta()) : 0.0f;
}

void DrawPath(brio::graphics::CRenderer& renderer, const std::list<Vector<float>>& path) {
    if (path.empty()) return;
    for (auto from = path.begin(), to = std::next(from); to != path.end(); ++from, ++to)
        renderer.RenderLine(*from, *to, White);
}

}  // namespace

Vector<float> RotateDirection(const Vector<float>& d, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}

void ScaleDuration(CTimerEffect& effect, const wchar_t* key) {
    effect.SetTime(effect.GetTime() * DifficultyFactor(key));
}

// ---- crazy ----

bool CCrazyBallEffect::Load(const brio::core::CSettingsGroup& group) {
    const bool loaded = CBallEffect::Load(group);
    ScaleDuration(*this, L"red_bonuses_koef");
    return loaded;
}

bool CCrazyBallEffect::OnAttach() {
    CBallEffect::OnAttach();
    if (ExtendExisting()) return false;
    CBall* ball = GetBall();
    if (!ball) return false;
    const Vector<float> v = ball->GetVel();
    const float speed = ball->GetSpeed();
    if (speed > 0) {
        const Vector<float> turned = RotateDirection(v * (1.0f / speed), -m_SwingAngle / 2);
        ball->SetDirection(turned.x, turned.y);
    }
    return true;
}

void CCrazyBallEffect::Update() {
    CBallEffect::Update();
    CBall* ball = GetBall();
    if (IsFinished() || !ball) return;
    m_Path.push_back(ball->GetPos());
    const float s = ball->GetSpeed();
    if (s <= 0) return;
    const float swingTime = m_SwingLength * Pi / (s / 1000);
    float w = m_SwingAngle / swingTime;
    const float dt = FrameDelta(m_Countdown);
    m_Turned += std::fabs(w) * dt;
    if (m_Turned > std::fabs(m_SwingAngle)) {
        m_Turned -= std::fabs(m_SwingAngle);
        m_SwingAngle = -m_SwingAngle;
        w = -w;
    }
    const Vector<float> d = RotateDirection(ball->GetDirection(), w * dt);
    ball->SetDirection(d.x, d.y);
}

void CCrazyBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (IsDebugRender()) DrawPath(renderer, m_Path);
}

BallEffectPtr CCrazyBallEffect::Clone() const {
    boost::intrusive_ptr<CCrazyBallEffect> copy(new CCrazyBallEffect(GetName()));
    copy->CopyFrom(*this);
    copy->m_SwingLength = m_SwingLength;
    copy->m_SwingAngle = m_SwingAngle;
    copy->m_Turned = m_Turned;
    return copy;
}

// ---- angry ----

bool CAngryBallEffect::Load(const brio::core::CSettingsGroup& group) {
    for (auto [key, value] : {std::pair{L"min_change_direction_time", &m_MinChangeTime},
                              std::pair{L"max_change_direction_time", &m_MaxChangeTime},
                              std::pair{L"change_direction_spread", &m_Spread},
                              std::pair{L"effect_active_height", &m_ActiveHeight}}) {
        *value = 0;
        ReadEffectNumber(group, key, *value);
    }
    const bool loaded = CBallEffect::Load(group);
    ScaleDuration(*this, L"red_bonuses_koef");
    return loaded;
}

bool CAngryBallEffect::OnAttach() {
    CBallEffect::OnAttach();
    return !ExtendExisting() && GetBall();
}

void CAngryBallEffect::Update() {
    CBallEffect::Update();
    CBall* ball = GetBall();
    if (IsFinished() || !ball || !ball->GetLevel()) return;
    const brio::misc::Rect<float>& field = ball->GetLevel()->GetRect();
    const Vector<float> p = ball->GetPos();
    m_Path.push_back(p);
    if (!(m_ActiveHeight > field.height - p.y)) return;
    const float a = m_Spread / 2 - DrawUnit() * m_Spread;
    m_TurnCountdown -= FrameDelta(m_Countdown);
    if (m_TurnCountdown < 0) {
        const Vector<float> d = RotateDirection(ball->GetDirection(), -a);
        ball->SetDirection(d.x, d.y);
        m_TurnCountdown = m_MinChangeTime + DrawUnit() * (m_MaxChangeTime - m_MinChangeTime);
    }
}

void CAngryBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (!IsDebugRender()) return;
    DrawPath(renderer, m_Path);
    const CBall* ball = GetBall();
    if (!ball || !ball->GetLevel()) return;
    const brio::misc::Rect<float>& field = ball->GetLevel()->GetRect();
    const float y = field.height - m_ActiveHeight;
    renderer.RenderLine({0, y}, {field.width, y}, White);
}

BallEffectPtr CAngryBallEffect::Clone() const {
    boost::intrusive_ptr<CAngryBallEffect> copy(new CAngryBallEffect(GetName()));
    copy->CopyFrom(*this);
    copy->m_MinChangeTime = m_MinChangeTime;
    copy->m_MaxChangeTime = m_MaxChangeTime;
    copy->m_Spread = m_Spread;
    copy->m_ActiveHeight = m_ActiveHeight;
    return copy;
}

}  // namespace tarn
