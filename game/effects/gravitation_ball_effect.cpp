#include "game/effects/gravitation_ball_effect.h"

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/effects/balloons_effect.h"
#include "game/effects/effect_owner.h"
#include "game/world/brick.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

CGravitationBallEffect::CGravitationBallEffect(const std::wstring& name)
    : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

bool CGravitationBallEffect::Load(const brio::core::CSettingsGroup& group) {
    const std::wstring& particlesId = group.GetValue(L"ball_particle_system");
    if (const brio::core::CSettingsGroup* particles = FindEffectEntry(particlesId)) {
        m_Particles.Load(*particles);
        m_Particles.AttachTimers(FindGameTimer(BonusMainTimerId));
        m_Particles.SetPosition({0, 0});
        m_Particles.Simulate(2000, 100);
    } else if (!particlesId.empty()) {
        LogMissingOnce("particle effect", particlesId);
    }
    const std::wstring& kind = group.GetValue(L"bonus_type");
    m_BonusKind = kind == L"red" ? KindRed : kind == L"green" ? KindGreen : KindPlain;
    m_Force.Load(group);
    m_Icon.Load(group);
    return CTimerEffect::Load(group);
}

bool CGravitationBallEffect::OnAttach() {
    if (m_BonusKind == KindRed) ScaleByDifficulty(*this, L"red_bonuses_koef");
    if (m_BonusKind == KindGreen) ScaleByDifficulty(*this, L"green_bonuses_koef");
    CTimerEffect::OnAttach();
    if (ExtendExisting()) return false;
    const wchar_t* const rivals[] = {GravitationName, AntiGravitationName};
    FinishOwnerEffects(rivals, 2);
    m_Icon.Show(*this);
    return true;
}

void CGravitationBallEffect::OnDetach() { m_Icon.Hide(*this); }

void CGravitationBallEffect::Update() {
    CTimerEffect::Update();
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    const brio::core::CTimer* timer = m_Countdown.GetTimer();
    if (IsFinished() || !level || !timer || !m_Force.Tick(*timer)) return;
    if (level->IsBallLost()) {
        SetFinished();
        return;
    }
    m_Icon.SetValue(GetTime() / 1000);
    const CLevel::Balls balls = level->GetBalls();
    const CLevel::Bricks bricks = level->GetBricks();
    for (const CLevel::BallPtr& ball : balls) m_Force.Apply(*ball, bricks.begin(), bricks.end());
    m_Particles.Update();
}

void CGravitationBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    const bool debug = IsDebugRender();
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        renderer.PushState();
        renderer.ApplyMatrix(brio::misc::MatrixTranslation(ball->GetPos().x, ball->GetPos().y));
        m_Particles.Draw(renderer);
        renderer.PopState();
        if (debug) m_Force.DrawRadii(renderer, *ball);
    }
}

}  // namespace tarn
