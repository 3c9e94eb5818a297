#include "game/effects/explosion_effect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/sound_player.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr int DebugCircleSegments = 8;
constexpr float DebugCircleStep = 0.785375f;
}  // namespace

CExplosionEffect::CExplosionEffect(const std::wstring& name)
    : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

CExplosionEffect::~CExplosionEffect() = default;

bool CExplosionEffect::Load(const brio::core::CSettingsGroup& group) {
    if (!CTimerEffect::Load(group)) return false;
    ReadEffectNumber(group, L"explosion_radius", m_ExplosionRadius);
    ReadEffectNumber(group, L"affect_radius", m_AffectRadius);
    ReadEffectNumber(group, L"min_affect_impulse", m_MinImpulse);
    ReadEffectNumber(group, L"max_affect_impulse", m_MaxImpulse);
    m_Particles = nullptr;
    const std::wstring& particleId = group.GetValue(L"particle_effect");
    if (!particleId.empty()) {
        if (const brio::core::CSettingsGroup* entry = FindEffectEntry(particleId)) {
            m_Particles = new CCompositeParticleSystem();
            m_Particles->Load(*entry);
        } else {
            LogMissingOnce("particle effect", particleId);
        }
    }
    group.ReadValue(L"sound", m_Sound);
    return true;
}

bool CExplosionEffect::OnAttach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (level && !HasRoomForExplosion(*level)) return false;  // logged once
    if (m_Particles && level) {
        m_Particles->AttachTimers(FindGameTimer(VisualEffectsTimerId));
        m_Particles->SetPosition(m_Centre);
        int layer = m_ExplosionRadius > 0 || m_AffectRadius > 0 ? BlastParticleLayer : PlainParticleLayer;
        if (m_ParticleLayer > -1) layer = static_cast<int>(m_ParticleLayer);
        m_Particles->SetRenderLayer(layer);
        level->AddParticleSystem(m_Particles);
    }
    CSoundPlayer::Instance().PlayAt(m_Sound, m_Centre);
    return CTimerEffect::OnAttach();
}

void CExplosionEffect::Update() {
    CTimerEffect::Update();
    if (IsFinished()) Blast();
}

float CExplosionEffect::ImpulseAt(float d) const {
    const float span = m_AffectRadius - m_ExplosionRadius;
    // Radii that leave no band between them: the maximum inside the explosion radius, else the minimum.
    float f = span > 0 ? (d - m_ExplosionRadius) / span : (d < m_ExplosionRadius ? 0.0f : 1.0f);
    f = std::clamp(f, 0.0f, 1.0f);
    return m_MaxImpulse + f * (m_MinImpulse - m_MaxImpulse);
}

void CExplosionEffect::Blast() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    const std::vector<CLevel::BrickPtr> bricks(level->GetBricks().begin(), level->GetBricks().end());
    for (const CLevel::BrickPtr& brick : bricks) {
        if (!brick->IntersectsCircle(m_Centre, m_AffectRadius)) continue;
        const Vector<float> centre = brick->GetPos();
        const Vector<float> offset = centre - m_Centre;
        const float d = std::sqrt(offset.ModSqr());
        if (d > m_AffectRadius) continue;
        if (d < m_ExplosionRadius && !brick->IsFlag(CBrick::FlagImmortal)) brick->SetHp(0);
        // A brick centred on the blast has no direction to be pushed in.
        if (d > 0) brick->AddImpulseAtPos(offset * (ImpulseAt(d) / d), centre);
    }
}

void CExplosionEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (!IsDebugRender()) return;
    const struct {
        float radius;
        brio::graphics::Color color;
    } circles[] = {{m_AffectRadius, {255, 255, 255, 255}}, {m_ExplosionRadius, {255, 0, 0, 255}}};
    for (const auto& circle : circles) {
        Vector<float> from = m_Centre + Vector<float>(circle.radius, 0);
        for (int i = 1; i <= DebugCircleSegments; ++i) {
            const float a = DebugCircleStep * static_cast<float>(i);
            const Vector<float> to = m_Centre + Vector<float>(std::cos(a), std::sin(a)) * circle.radius;
            renderer.RenderLine(from, to, circle.color);
            from = to;
        }
    }
}

}  // namespace tarn
