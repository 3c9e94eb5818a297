// Effects a brick keeps so that something happens when it is destroyed: the held effect is placed at
// the brick's centre and handed to the brick's level ("brick_explosion_effect" sets off an explosion
// there; "brick_particle_effect" plays its sound there and shows its particles). A brick that no
// longer belongs to a level sets off nothing.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/vector.h"
#include "game/effects/effect.h"
#include "game/effects/explosion_effect.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

class CLevel;

/// Hands a copy of its particles, at its position, to the level it is attached to.
class CLevelParticleEffect : public CEffect {
public:
    static constexpr int ParticleLayer = 160;

    explicit CLevelParticleEffect(const std::wstring& name = std::wstring());

    /// The system from the group's `particle` children, then `name`.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The emitters get timers under `game`; on a level the copy goes there and the effect, whose work
    /// is done, finishes. True.
    bool OnAttach() override;

    void SetPos(const brio::misc::Vector<float>& position) { m_System.SetPosition(position); }
    const CCompositeParticleSystem& GetSystem() const { return m_System; }

private:
    CCompositeParticleSystem m_System;
};

/// Holds one effect of the kind, made and loaded from the brick's description, for the brick's end.
template <class Effect>
class CBrickDestructionEffect : public CEffect {
public:
    explicit CBrickDestructionEffect(const std::wstring& name = std::wstring()) : CEffect(name) {}

    /// Makes the held effect (unnamed) and answers its Load of the same group.
    bool Load(const brio::core::CSettingsGroup& group) override {
        CEffect::Load(group);
        m_Effect = new Effect(std::wstring());
        return m_Effect->Load(group);
    }
    /// Once: the held effect goes to the brick's level at the brick's centre.
    void OnOwnerDestroyed() override { HandOver(); }

    const boost::intrusive_ptr<Effect>& GetEffect() const { return m_Effect; }

protected:
    void HandOver();
    /// The owning brick's centre and level; false when the owner is no level object.
    bool OwnerPlace(brio::misc::Vector<float>& centre, CLevel*& level) const;

private:
    boost::intrusive_ptr<Effect> m_Effect;
};

/// "brick_particle_effect": also plays its sound at the brick's centre.
class CBrickParticleEffect : public CBrickDestructionEffect<CLevelParticleEffect> {
public:
    explicit CBrickParticleEffect(const std::wstring& name = std::wstring());

    /// `sound`, then the held particle effect's Load.
    bool Load(const brio::core::CSettingsGroup& group) override;
    void OnOwnerDestroyed() override;

    const std::wstring& GetSound() const { return m_Sound; }

private:
    std::wstring m_Sound;
};

extern template class CBrickDestructionEffect<CExplosionEffect>;
extern template class CBrickDestructionEffect<CLevelParticleEffect>;

}  // namespace tarn
