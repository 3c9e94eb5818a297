#include "game/effects/ball_state_kinds.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <memory>

#include "engine/base/number_text.h"
#include "engine/core/settings_group.h"
#include "game/effects/ball_steer_effects.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/brick_feedback_strategy.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/plasma_bullet.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {

const brio::graphics::Color OwnLight(0, 0, 0, 0);
constexpr int RailParticleLayer = 190;
constexpr float CloseDistance = 0.001f;
constexpr float PlasmaCloseDistance = 0.0001f;

/// A copy of the burst's description, made by the first rail effect that finds it; kept for the run.
std::shared_ptr<brio::core::CSettingsGroup>& RailParticles() {
    static auto* particles = new std::shared_ptr<brio::core::CSettingsGroup>();
    return *particles;
}

template <class Kind>
boost::intrusive_ptr<Kind> CopyState(const Kind& from) {
    boost::intrusive_ptr<Kind> copy(new Kind(from.GetName()));
    copy->CBallStateEffect::CopyFrom(from);
    return copy;
}

}  // namespace

void KillBrick(CBrick& brick) {
    if (brick.IsPhysicalBrick())
        brick.SetDead(true);
    else
        brick.SetHp(0);
}

// ---- rail ----

CRailBallEffect::CRailBallEffect(const std::wstring& name) : CBallStateEffect(name, true, false, OwnLight, {}, nullptr) {
    if (RailParticles()) return;
    if (const brio::core::CSettingsGroup* found = FindEffectEntry(L"RailBallBrickDestructionEffect")) {
        RailParticles() = std::make_shared<brio::core::CSettingsGroup>();
        found->CopyTo(*RailParticles());
    }
}

bool CRailBallEffect::Load(const brio::core::CSettingsGroup& group) {
    const bool loaded = CBallStateEffect::Load(group);
    ScaleDuration(*this, L"green_bonuses_koef");
    return loaded;
}

void CRailBallEffect::OnHit(CBrick& brick, const Vector<float>& /*point*/) {
    if (brick.IsDead()) return;
    if (brick.IsFlag(CBrick::FlagImmortal)) {
        if (brick.GetFeedback()) brick.GetFeedback()->Start();
        return;
    }
    if (const CBall* ball = GetBall()) {
        const Vector<float> p = ball->GetPos();
        const Vector<float> q = brick.GetPos();
        const float d = std::sqrt((q - p).ModSqr());
        const Vector<float> at = d > CloseDistance ? p + (q - p) * (ball->GetBody().GetWidth() / 2 / d) : q;
        if (CLevel* level = brick.GetLevel(); level && RailParticles()) {
            boost::intrusive_ptr<CCompositeParticleSystem> burst(new CCompositeParticleSystem());
            burst->Load(*RailParticles());
            burst->AttachTimers(FindGameTimer(VisualEffectsTimerId));
            burst->SetPosition(at);
            burst->SetRenderLayer(RailParticleLayer);
            level->AddParticleSystem(burst);
        }
    }
    KillBrick(brick);
}

BallEffectPtr CRailBallEffect::Clone() const { return CopyState(*this); }

// ---- explosive ----

CExplosiveBallEffect::CExplosiveBallEffect(const std::wstring& name)
    : CBallStateEffect(name, false, false, OwnLight, {}, nullptr) {}

bool CExplosiveBallEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"explosion_effect", m_ExplosionEffect);
    const bool loaded = CBallStateEffect::Load(group);
    ScaleDuration(*this, L"green_bonuses_koef");
    return loaded;
}

void CExplosiveBallEffect::OnHit(CBrick& brick, const Vector<float>& /*point*/) {
    if (brick.IsFlag(CBrick::FlagImmortal)) return;
    brick.SetDestructionEffect(MakeEffectById(m_ExplosionEffect));
    brick.SetDead(true);
}

BallEffectPtr CExplosiveBallEffect::Clone() const {
    auto copy = CopyState(*this);
    copy->m_ExplosionEffect = m_ExplosionEffect;
    return copy;
}

// ---- air ----

CAirBallEffect::CAirBallEffect(const std::wstring& name) : CBallStateEffect(name, false, true, OwnLight, {}, nullptr) {}

bool CAirBallEffect::Load(const brio::core::CSettingsGroup& group) {
    m_Force.Load(group);
    return CBallStateEffect::Load(group);
}

void CAirBallEffect::Update() {
    CBallStateEffect::Update();
    CBall* ball = GetBall();
    if (IsFinished() || !ball || !m_Countdown.GetTimer()) return;
    if (m_Force.Tick(*m_Countdown.GetTimer()) && ball->GetLevel())
        m_Force.Apply(*ball, ball->GetLevel()->GetBricks().begin(), ball->GetLevel()->GetBricks().end());
}

void CAirBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (const CBall* ball = GetBall(); ball && IsDebugRender()) m_Force.DrawRadii(renderer, *ball);
}

BallEffectPtr CAirBallEffect::Clone() const {
    auto copy = CopyState(*this);
    copy->m_Force = m_Force;
    return copy;
}

// ---- plasma ----

CPlasmaBallEffect::CPlasmaBallEffect(const std::wstring& name)
    : CBallStateEffect(name, false, false, OwnLight, {}, nullptr) {}

bool CPlasmaBallEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"bullets_speed", m_BulletSpeed);
    ReadEffectNumber(group, L"child_bullets_count", m_ChildBullets);
    if (group.IsValue(L"bullet_size")) {
        float size[2] = {0, 0};
        brio::misc::ScanFloats(group.GetValue(L"bullet_size").c_str(), size, 2);
        m_BulletSize = {size[0], size[1]};
    }
    ReadEffectNumber(group, L"plasma_tree_deep", m_TreeDepth);
    ReadEffectNumber(group, L"tree_life_time", m_TreeLifeTime);
    group.ReadValue(L"brick_explosion_effect", m_DestructionEffect);
    group.ReadValue(L"sound", m_Sound);
    const bool loaded = CBallStateEffect::Load(group);
    ScaleDuration(*this, L"green_bonuses_koef");
    return loaded;
}

void CPlasmaBallEffect::OnHit(CBrick& brick, const Vector<float>& /*point*/) {
    const CBall* ball = GetBall();
    const CLevel* level = ball ? ball->GetLevel() : nullptr;
    if (!level) return;
    m_Hit = false;
    for (const CLevel::BrickPtr& listed : level->GetBricks())
        if (listed.get() == &brick) {
            m_HitBrick = &brick;
            m_Hit = true;
        }
}

void CPlasmaBallEffect::Update() {
    CBallStateEffect::Update();
    CBall* ball = GetBall();
    if (IsFinished() || !m_Hit || !ball || !ball->GetLevel()) return;
    for (const CLevel::BrickPtr& listed : ball->GetLevel()->GetBricks())
        if (listed.get() == m_HitBrick) {
            m_Hit = false;
            Fire(*listed);
            return;
        }
}

void CPlasmaBallEffect::Fire(CBrick& from) {
    CLevel* level = from.GetLevel();
    if (!level) return;
    const Vector<float> q = from.GetPos();
    const CBrick* nearest = nullptr;
    float best = 0;
    for (const CLevel::BrickPtr& brick : level->GetBricks()) {
        if (brick.get() == &from) continue;
        const float d = std::sqrt((brick->GetPos() - q).ModSqr());
        if (!nearest || d < best) {
            nearest = brick.get();
            best = d;
        }
    }
    if (!nearest) return;
    const Vector<float> u = best > PlasmaCloseDistance ? (nearest->GetPos() - q) * (1.0f / best) : Vector<float>(0, -1);
    boost::intrusive_ptr<CPlasmaBullet> bullet(new CPlasmaBullet(m_TreeDepth, &from, m_BulletSize,
                                                                 boost::make_shared<BrickVisitList>(),
                                                                 CPlasmaBullet::MakeTreeTimer(m_TreeLifeTime),
                                                                 m_ChildBullets, nullptr, m_Sound, m_DestructionEffect));
    bullet->SetPos(q.x, q.y);
    bullet->SetVelocity(u.x * m_BulletSpeed, u.y * m_BulletSpeed);
    level->AddBullet(bullet);
    CSoundPlayer::Instance().PlayAt(m_Sound, q);
}

BallEffectPtr CPlasmaBallEffect::Clone() const {
    auto copy = CopyState(*this);
    copy->m_DestructionEffect = m_DestructionEffect;
    return copy;
}

}  // namespace tarn
