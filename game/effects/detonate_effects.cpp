#include "game/effects/detonate_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/base/matrix.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "game/effects/ball_state_kinds.h"
#include "game/effects/ball_steer_effects.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {

constexpr float SlopeTimeMin = 0.1f;
constexpr float CycleSlopeMin = 0.01f;
constexpr float ParticleWarmUp = 2000.0f;
constexpr float ParticleWarmUpStep = 100.0f;

float TimeOf(const brio::core::CTimer* timer) { return timer ? timer->GetTime() : 0.0f; }

void SetTimer(brio::core::CTimer* timer, float time, float k) {
    if (!timer) return;
    timer->SetTime(time);
    timer->SetK(k);
}

}  // namespace

// ---- level effect ----

CLevelDetonateEffect::CLevelDetonateEffect(const std::wstring& name)
    : CEffect(name),
      m_MainTimer(AttachChildOf(BonusMainTimerId)),
      m_BallTimer(AttachChildOf(BonusMainTimerId)),
      m_BlinkTimer(AttachChildOf(BonusMainTimerId)) {
    if (m_MainTimer) m_MainTimer->Pause(true);
}

CLevelDetonateEffect::~CLevelDetonateEffect() {
    for (brio::core::CTimer* timer : {m_MainTimer, m_BallTimer, m_BlinkTimer})
        if (timer) timer->Destroy();
}

float CLevelDetonateEffect::GetMainTime() const { return TimeOf(m_MainTimer); }
float CLevelDetonateEffect::GetBallTime() const { return TimeOf(m_BallTimer); }
float CLevelDetonateEffect::GetBlinkTime() const { return TimeOf(m_BlinkTimer); }
float CLevelDetonateEffect::GetBlinkK() const { return m_BlinkTimer ? m_BlinkTimer->GetK() : 0.0f; }
float CLevelDetonateEffect::GetAnimTime() const {
    return m_BombTexture ? m_BombTexture->GetTotalTime() : DefaultAnimTime;
}

bool CLevelDetonateEffect::Load(const brio::core::CSettingsGroup& group) {
    const std::wstring& particlesId = group.GetValue(L"brick_mine_particle_system");
    if (const brio::core::CSettingsGroup* entry = FindEffectEntry(particlesId)) {
        m_BombParticles.Load(*entry);
        m_BombParticles.AttachTimers(FindGameTimer(BonusMainTimerId));
        m_BombParticles.SetPosition({0, 0});
        m_BombParticles.Simulate(ParticleWarmUp, ParticleWarmUpStep);
    } else if (!particlesId.empty()) {
        LogMissingOnce("particle effect", particlesId);
    }
    m_Icon = new CIconObject();
    m_Icon->Load(group);
    ReadEffectNumber(group, L"detonate_time_light_speed", m_CycleAtDetonation);
    ReadEffectNumber(group, L"delta_time_light_speed", m_CycleSlope);
    ReadEffectNumber(group, L"delta_time", m_SlopeTime);
    ReadEffectNumber(group, L"time_after_end_ball_effect", m_DelayAfterBalls);
    group.ReadValue(L"set_bomb_sound", m_SetBombSound);
    group.ReadValue(L"work_bomb_sound", m_TickSound);
    group.ReadValue(L"explosion_effect", m_ExplosionEffect);
    if (group.IsValue(L"light_color")) m_LightColor = brio::graphics::StringToColor(group.GetValue(L"light_color"));
    group.ReadValue(L"ball_texture", m_BallTexture);
    m_Trail = FindEffectsChild(L"composite_particle", group.GetValue(L"trail_effect"));

    float time = 0;
    ReadEffectNumber(group, L"time", time);
    const float ballPhase = time * DifficultyFactor(L"green_bonuses_koef");
    SetTimer(m_MainTimer, m_DelayAfterBalls + ballPhase, -1);
    SetTimer(m_BallTimer, ballPhase, -1);

    const std::wstring& textureId = group.GetValue(L"texture_id");
    brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent();
    m_BombTexture = manager && !textureId.empty() ? manager->GetTexture(textureId) : nullptr;
    if (!m_BombTexture && !textureId.empty()) LogMissingOnce("texture", textureId);
    if (m_BombTexture) {
        const float anim = m_BombTexture->GetTotalTime();
        if (m_CycleSlope < CycleSlopeMin) m_CycleSlope = anim;
        float fast = -1;
        float slow = -1;
        ReadEffectNumber(group, L"fast_blink_ms", fast);
        ReadEffectNumber(group, L"slow_blink_ms", slow);
        if (fast > 0) m_FastestFactor = anim / fast;
        if (slow > 0) m_SlowestFactor = anim / slow;
    }
    return CEffect::Load(group);
}

void CLevelDetonateEffect::AttachToBalls(CLevelDetonateEffect& target) {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        if (ball->FindEffect(BallEffectName)) continue;
        ball->AddBallEffect(new CDetonateBallEffect(&target));
        ball->RaiseFlag(CBall::FlagNoDamage);
    }
}

bool CLevelDetonateEffect::OnAttach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return false;
    if (auto* running = dynamic_cast<CLevelDetonateEffect*>(level->FindEffect(GetName()))) {
        const float left = std::max(running->GetBallTime(), 0.0f);
        float phase = GetBallTime();
        if (running->m_DelayAfterBalls < running->GetMainTime()) phase += left;
        SetTimer(running->m_BallTimer, phase, -1);
        SetTimer(running->m_MainTimer, phase + m_DelayAfterBalls, -1);
        if (!running->m_Icon && m_Icon) {
            running->m_Icon = m_Icon;
            level->GetIconsPanel().AddIcon(m_Icon);
        }
        AttachToBalls(*running);
        SetFinished();
        return false;
    }
    AttachToBalls(*this);
    if (m_Icon) level->GetIconsPanel().AddIcon(m_Icon);
    for (brio::core::CTimer* timer : {m_MainTimer, m_BallTimer, m_BlinkTimer})
        if (timer && timer->IsPaused()) timer->Pause(false);
    return true;
}

float CLevelDetonateEffect::ClampBlinkFactor(float f) const {
    const float sign = f < 0 ? -1.0f : 1.0f;
    const float size = std::fabs(f);
    if (size > m_FastestFactor) return m_FastestFactor * sign;
    if (size < m_SlowestFactor) return m_SlowestFactor * sign;
    return f;
}

void CLevelDetonateEffect::Update() {
    m_BombParticles.Update();
    const float anim = GetAnimTime();
    const float main = GetMainTime();
    if (m_Icon) m_Icon->SetValue(GetBallTime() / 1000);
    const float d = m_SlopeTime > SlopeTimeMin ? main / m_SlopeTime : 0.0f;
    m_BlinkCycle = m_CycleAtDetonation + (m_CycleAtDetonation - m_CycleSlope) * d;
    const float f = m_BlinkCycle != 0 ? anim / m_BlinkCycle : 0.0f;
    if (m_BlinkTimer) m_BlinkTimer->SetK(ClampBlinkFactor(f));
    if (main <= 0) SetFinished();
}

void CLevelDetonateEffect::DropIcon() {
    if (!m_Icon) return;
    if (auto* level = dynamic_cast<CLevel*>(GetOwner())) level->GetIconsPanel().RemoveIcon(m_Icon);
    m_Icon = nullptr;
}

void CLevelDetonateEffect::OnDetach() { DropIcon(); }

void CLevelDetonateEffect::BallEffectEnded() {
    if (--m_BallEffects > 0) return;
    SetTimer(m_MainTimer, m_DelayAfterBalls, -1);
    DropIcon();
}

// ---- ball effect ----

CDetonateBallEffect::CDetonateBallEffect(const LevelDetonatePtr& level)
    : CBallStateEffect(CLevelDetonateEffect::BallEffectName, false, false, level->GetLightColor(),
                       level->GetBallTexture(), level->GetTrail()),
      m_Level(level) {}

bool CDetonateBallEffect::OnAttach() {
    if (!CBallStateEffect::OnAttach()) return false;
    m_Level->BallEffectStarted();
    m_Counted = true;
    return true;
}

void CDetonateBallEffect::Update() {
    if (m_Level->GetBallTime() > 0) return;
    SetFinished();
    RestoreBall();
}

void CDetonateBallEffect::OnDetach() {
    if (CBall* ball = GetBall()) ball->ClearFlag(CBall::FlagNoDamage);
    if (m_Counted) m_Level->BallEffectEnded();
    m_Counted = false;
}

void CDetonateBallEffect::OnHit(CBrick& brick, const Vector<float>& /*point*/) {
    if (brick.IsFlag(CBrick::FlagImmortal)) return;
    brick.AddEffect(new CBrickDetonateEffect(m_Level, CLevelDetonateEffect::BombName));
}

BallEffectPtr CDetonateBallEffect::Clone() const {
    boost::intrusive_ptr<CDetonateBallEffect> copy(new CDetonateBallEffect(m_Level));
    copy->CopyFrom(*this);
    return copy;
}

// ---- bomb ----

CBrickDetonateEffect::CBrickDetonateEffect(const LevelDetonatePtr& level, const std::wstring& name)
    : CEffect(name), m_Level(level), m_Cycle(level->GetAnimTime()), m_PreviousPhase(m_Cycle * m_Cycle) {
    if (const brio::graphics::CAnimatedTexture* texture = level->GetBombTexture()) {
        m_Width = static_cast<float>(texture->GetWidth());
        m_Height = static_cast<float>(texture->GetHeight());
    }
}

bool CBrickDetonateEffect::OnAttach() {
    auto* brick = dynamic_cast<CBrick*>(GetOwner());
    if (!brick || brick->FindEffect(GetName())) {
        SetFinished();
        return false;
    }
    CSoundPlayer::Instance().PlayAt(m_Level->GetSetBombSound(), brick->GetPos());
    return true;
}

void CBrickDetonateEffect::Update() {
    auto* brick = dynamic_cast<CBrick*>(GetOwner());
    if (!brick) return;
    if (m_Level->GetMainTime() <= 0) {
        SetFinished();
        brick->SetDestructionEffect(MakeEffectById(m_Level->GetExplosionEffect()));
        KillBrick(*brick);
    }
    const float t = std::fabs(m_Level->GetBlinkTime());
    const float phase = m_Cycle > 0 ? t - std::trunc(t / m_Cycle) * m_Cycle : 0.0f;
    if (phase < m_PreviousPhase) CSoundPlayer::Instance().PlayAt(m_Level->GetTickSound(), brick->GetPos());
    m_PreviousPhase = phase;
}

void CBrickDetonateEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const auto* brick = dynamic_cast<const CBrick*>(GetOwner());
    if (!brick) return;
    const float t = std::fabs(m_Level->GetBlinkTime());
    renderer.SetColor(brick->GetColor());
    const Vector<float> p = brick->GetPos();
    const brio::graphics::Color white(255, 255, 255, 255);
    if (const brio::graphics::CAnimatedTexture* texture = m_Level->GetBombTexture()) {
        if (const brio::graphics::CTexture* frame = texture->GetTexture(t))
            renderer.RenderTexture(frame, p.x - m_Width / 2, p.y - m_Height / 2, white);
    } else {
        const bool odd = static_cast<long long>(std::trunc(t / 500)) % 2 != 0;
        renderer.RenderLine(p + Vector<float>(-25, -25), p + Vector<float>(25, 25),
                            odd ? white : brio::graphics::Color(255, 0, 0, 255));
    }
    if (m_Level->GetBombParticles().GetEmitterCount() > 0) {
        renderer.PushState();
        renderer.ApplyMatrix(brio::misc::MatrixTranslation(p.x, p.y));
        m_Level->GetBombParticles().Draw(renderer);
        renderer.PopState();
    }
}

}  // namespace tarn
