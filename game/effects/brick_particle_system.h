// A particle system shown at a brick (a plasma hit): it follows the brick, ends when its particles
// have, and leaves the ones still in flight to the level when it goes.
#pragma once

#include <string>

#include "game/effects/effect.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

class CBrickParticleSystem : public CEffect {
public:
    /// The system of the Effects entry "effect" with that id; without one the effect is finished at once.
    CBrickParticleSystem(const std::wstring& effectId, const std::wstring& name);

    void PostDraw(brio::graphics::CRenderer& renderer) override;
    void Update() override;
    void OnDetach() override;

    const CCompositeParticleSystem& GetSystem() const { return m_System; }
    CCompositeParticleSystem& GetSystem() { return m_System; }

private:
    CCompositeParticleSystem m_System;
};

}  // namespace tarn
