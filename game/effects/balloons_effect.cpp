#include "game/effects/balloons_effect.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

void ScaleByDifficulty(CTimerEffect& effect, const std::wstring& key) {
    effect.SetTime(effect.GetTime() * DifficultyFactor(key));
}

CBalloonsEffect::CBalloonsEffect(const std::wstring& name) : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

bool CBalloonsEffect::Load(const brio::core::CSettingsGroup& group) {
    m_Image = brio::graphics::CImage(group.GetValue(L"effect_image"));
    m_ImageWidth = m_Image.GetRect().width;
    m_ImageHeight = m_Image.GetRect().height;
    if (group.IsValue(L"effect_image_offset"))
        m_ImageOffset = StringToFloatVector(group.GetValue(L"effect_image_offset"));
    m_ReferenceBallSize = CBall::GetSizeValue(2);
    ReadEffectNumber(group, L"up_rotation_speed", m_UpRotationSpeed);
    m_Icon.Load(group);
    const std::wstring& particlesId = group.GetValue(L"effect_system");
    if (const brio::core::CSettingsGroup* particles = FindEffectEntry(particlesId)) {
        m_Particles.Load(*particles);
        m_Particles.AttachTimers(FindGameTimer(BonusMainTimerId));
        m_Particles.Simulate(2000, 20);
        m_Particles.SetPosition({0, 0});
    } else if (!particlesId.empty()) {
        LogMissingOnce("particle effect", particlesId);
    }
    return CTimerEffect::Load(group);
}

bool CBalloonsEffect::OnAttach() {
    ScaleByDifficulty(*this, L"green_bonuses_koef");
    CTimerEffect::OnAttach();
    if (ExtendExisting()) return false;
    m_Icon.Show(*this);
    return true;
}

void CBalloonsEffect::OnDetach() { m_Icon.Hide(*this); }

void CBalloonsEffect::Update() {
    CTimerEffect::Update();
    m_Particles.Update();
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (IsFinished() || !level) return;
    if (level->IsBallLost()) {
        SetFinished();
        return;
    }
    m_Icon.SetValue(GetTime() / 1000);
    const brio::core::CTimer* timer = m_Countdown.GetTimer();
    const float c = std::fabs(timer ? timer->GetFrameDelta() : 0.0f) / 1000 * m_UpRotationSpeed;
    const float cosC = std::cos(c), sinC = std::sin(c);
    const CLevel::Balls balls = level->GetBalls();
    for (const CLevel::BallPtr& ball : balls) {
        if (c > 3.1415f) {
            ball->SetDirection(0, -1);
            continue;
        }
        const brio::misc::Vector<float> v = ball->GetVel();
        const float length = std::sqrt(v.ModSqr());
        if (length < 0.0001f) continue;
        const float x = v.x / length, y = v.y / length;
        if (x > 0)
            ball->SetDirection(x * cosC + y * sinC, y * cosC - x * sinC);
        else
            ball->SetDirection(x * cosC - y * sinC, x * sinC + y * cosC);
    }
}

void CBalloonsEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        const float k =
            m_ReferenceBallSize > 0 ? CBall::GetSizeValue(ball->GetSizeIndex()) / m_ReferenceBallSize : 1.0f;
        const brio::misc::Vector<float> pos = ball->GetPos();
        renderer.PushState();
        renderer.ApplyMatrix(brio::misc::MatrixScale(k, k) *
                             brio::misc::MatrixTranslation(pos.x + m_ImageOffset.x * k, pos.y + m_ImageOffset.y * k));
        m_Particles.Draw(renderer);
        renderer.PopState();
    }
}

}  // namespace tarn
