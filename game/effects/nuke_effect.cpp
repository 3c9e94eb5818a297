#include "game/effects/nuke_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/matrix.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/effects/explosion_effect.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

namespace {

/// Render layer of the explosions' particles.
constexpr float ExplosionParticleLayer = 240;

}  // namespace

CNukeEffect::CNukeEffect(const std::wstring& name) : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

bool CNukeEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"pre_time", m_PreTime);
    ReadEffectNumber(group, L"after_time", m_AfterTime);
    ReadEffectNumber(group, L"nuke_time", m_NukeTime);
    ReadEffectNumber(group, L"sin_period", m_ShakePeriod);
    ReadEffectNumber(group, L"sin_radius", m_ShakeRadius);
    ReadEffectNumber(group, L"shake_time", m_ShakeTime);
    if (group.IsValue(L"random_offset_interval"))
        m_RandomOffset = StringToFloatVector(group.GetValue(L"random_offset_interval"));
    m_ExplosionId = group.GetValue(L"explosion_effect");
    m_ExplosionSound = group.GetValue(L"explosion_sound_name");
    // The stopwatch counts up: the timer effect's duration is not loaded.
    return CEffect::Load(group) && m_PreTime > 0;
}

bool CNukeEffect::OnAttach() {
    if (CEffect* running = GetOwner()->FindEffect(GetName())) {
        const auto* nuke = dynamic_cast<const CNukeEffect*>(running);
        if (!nuke || nuke->m_Phase != PhaseSpeeding) {
            SetFinished();
            return false;
        }
        running->SetFinished();
    }
    SetTime(0);
    m_Countdown.Start();
    return true;
}

void CNukeEffect::SetSpeedFactors(float factor) const {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    for (const CLevel::Balls* balls : {&level->GetBalls(), &level->GetInvisibleBalls()})
        for (const CLevel::BallPtr& ball : *balls) ball->SetSpeedFactor(factor);
}

void CNukeEffect::Explode() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    level->AddEffect(new CShakeLevelEffect(m_ShakeTime, m_ShakeRadius, m_ShakePeriod, m_RandomOffset.x,
                                           m_RandomOffset.y));
    if (m_ExplosionId.empty()) return;
    const brio::core::CSettingsGroup* entry = FindEffectEntry(m_ExplosionId);
    if (!entry) {
        LogMissingOnce("explosion", m_ExplosionId);
        return;
    }
    const CLevel::Balls balls = level->GetBalls();
    for (const CLevel::BallPtr& ball : balls) {
        boost::intrusive_ptr<CExplosionEffect> explosion(new CExplosionEffect);
        explosion->Load(*entry);
        explosion->SetPos(ball->GetPos());
        explosion->SetParticleLayer(ExplosionParticleLayer);
        level->AddEffect(explosion);
        CSoundPlayer::Instance().PlayAt(m_ExplosionSound, ball->GetPos());
    }
}

void CNukeEffect::Update() {
    const float t = GetTime();
    switch (m_Phase) {
        case PhaseSlowing:
            SetSpeedFactors(m_PreTime > 0.001f ? std::max((m_PreTime - t) / m_PreTime, 0.0f) : 0.0f);
            if (t >= m_PreTime) {
                SetTime(0);
                m_Phase = PhaseExploding;
                Explode();
            }
            break;
        case PhaseExploding:
            if (t >= m_NukeTime) {
                SetTime(0);
                m_Phase = PhaseSpeeding;
            }
            break;
        default:
            SetSpeedFactors(m_AfterTime > 0.001f ? std::min(t / m_AfterTime, 1.0f) : 1.0f);
            if (t >= m_AfterTime) SetFinished();
            break;
    }
}

CShakeLevelEffect::CShakeLevelEffect(float duration, float radius, float period, float randomX, float randomY,
                                     const std::wstring& name)
    : CEffect(name), m_Timer(AttachChildOf(std::wstring())), m_Period(period), m_Radius(radius),
      m_RandomX(randomX), m_RandomY(randomY), m_Duration(duration) {
    if (m_Timer) m_Timer->Pause(true);
}

CShakeLevelEffect::~CShakeLevelEffect() {
    if (m_Timer) m_Timer->Destroy();
}

bool CShakeLevelEffect::OnAttach() {
    if (m_Timer) {
        m_Timer->SetTime(m_Duration);
        m_Timer->SetK(-1.0f);
        m_Timer->Pause(false);
    }
    return true;
}

void CShakeLevelEffect::Update() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    const float left = m_Timer ? m_Timer->GetTime() : 0.0f;
    if (left <= 0) {
        if (level) level->SetTransform(brio::misc::MatrixIdentity());
        SetFinished();
        return;
    }
    const float a = m_Period > 0 ? std::fmod(left, m_Period) / m_Period * 6.28f : 0.0f;
    const float x = std::cos(a) * m_Radius + m_RandomX / 2 - DrawUnit() * m_RandomX;
    const float y = std::sin(a) * m_Radius + m_RandomY / 2 - DrawUnit() * m_RandomY;
    if (level) level->SetTransform(brio::misc::MatrixTranslation(x, y));
}

}  // namespace tarn
