// An explosion: a timed level effect that shows its particles and plays its sound when attached and,
// once its delay (`time`, on bonus_main_timer) has run out, destroys the mortal bricks inside its
// explosion radius and pushes every brick within its affect radius away from its centre, hardest
// inside the explosion radius and weakest at the affect radius.
//
//   boost::intrusive_ptr<CExplosionEffect> blast(new CExplosionEffect(std::wstring()));
//   blast->Load(*FindEffectEntry(L"rocket_explosion"));
//   blast->SetPos(rocket->GetPos());
//   level->AddEffect(blast);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/vector.h"
#include "game/effects/timer_effect.h"

namespace tarn {

class CCompositeParticleSystem;

class CExplosionEffect : public CTimerEffect {
public:
    /// Layer of the particles of an explosion without radii, and of one with a radius.
    static constexpr int PlainParticleLayer = 160;
    static constexpr int BlastParticleLayer = 170;

    explicit CExplosionEffect(const std::wstring& name = std::wstring());
    ~CExplosionEffect() override;

    /// `time` (the delay before the blast) and `name`, then explosion_radius, affect_radius,
    /// min_affect_impulse, max_affect_impulse, particle_effect (an Effects entry id; an unknown one is
    /// logged and shows nothing) and sound; true.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The two radii as circles, with debug drawing on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// Blasts once, on the update that finishes the effect.
    void Update() override;
    /// On a level: the particles go to the level at the centre and the sound plays there; then the
    /// countdown starts. True, but false on a level that holds its most explosions (level_script_bounds.h).
    bool OnAttach() override;

    /// The centre; set before attaching.
    void SetPos(const brio::misc::Vector<float>& centre) { m_Centre = centre; }
    const brio::misc::Vector<float>& GetPos() const { return m_Centre; }
    /// Above -1: the particles' render layer (truncated) in place of 160 or 170. -1 by default.
    void SetParticleLayer(float layer) { m_ParticleLayer = layer; }

    float GetExplosionRadius() const { return m_ExplosionRadius; }
    float GetAffectRadius() const { return m_AffectRadius; }
    float GetMinImpulse() const { return m_MinImpulse; }
    float GetMaxImpulse() const { return m_MaxImpulse; }
    const std::wstring& GetSound() const { return m_Sound; }
    /// The particles made by Load; null without a particle entry.
    CCompositeParticleSystem* GetParticles() const { return m_Particles.get(); }

    /// The impulse at distance d from the centre: the maximum up to the explosion radius, falling
    /// linearly to the minimum at the affect radius.
    float ImpulseAt(float d) const;

private:
    void Blast();

    brio::misc::Vector<float> m_Centre;
    float m_ExplosionRadius = 0;
    float m_AffectRadius = 0;
    float m_MinImpulse = 0;
    float m_MaxImpulse = 0;
    std::wstring m_Sound;
    boost::intrusive_ptr<CCompositeParticleSystem> m_Particles;
    float m_ParticleLayer = -1;
};

}  // namespace tarn
