// The board's engine look: pairs of flames at its upper corners whose strength follows its sideways
// movement (the flame away from the movement burns harder, the other is throttled, and both settle
// back when the board stops), and one central particle system over the board's area. All settings
// come from Constants/board.
#pragma once

#include <vector>

#include "engine/base/vector.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CBoardParticleSystems {
public:
    struct Flame {
        brio::misc::Vector<float> offset{0, 0};
        float angle = 0;
        /// Signed; positive after moving left.
        float movement = 0;
        float sleepFactor = 1;
        float movementFactor = 1;
        float slowFactor = 1;
        float accelerationFactor = 1;
        float minimum = 1;
        float maximum = 1;
        float stopFactor = 1;
        CCompositeParticleSystem left;
        CCompositeParticleSystem right;
        /// The particle count scales of the last update.
        float leftScale = 1;
        float rightScale = 1;

        /// One "system" element; a missing attribute keeps the default.
        void Load(const brio::core::CSettingsGroup& group);
        /// Strength from the movement value, both systems placed at the corners (sunk by depth).
        void Update(const brio::misc::Vector<float>& corner, const brio::misc::Vector<float>& size, float depth);
    };

    CBoardParticleSystems();
    virtual ~CBoardParticleSystems();
    CBoardParticleSystems(const CBoardParticleSystems&) = delete;
    CBoardParticleSystems& operator=(const CBoardParticleSystems&) = delete;

    /// Per frame with the board's centre, box size and sink depth.
    void Update(float x, float y, float width, float height, float depth);
    /// One update of dt milliseconds.
    void AdvanceSystems(float dt, float x, float y, float width, float height, float depth);
    void DrawFlames(brio::graphics::CRenderer& renderer);
    void DrawCentral(brio::graphics::CRenderer& renderer) { m_Central.Draw(renderer); }

    std::vector<Flame>& GetFlames() { return m_Flames; }
    CCompositeParticleSystem& GetCentral() { return m_Central; }

private:
    std::vector<Flame> m_Flames;
    float m_CentralOffset[4] = {0, 0, 0, 0};
    CCompositeParticleSystem m_Central;
    brio::misc::Vector<float> m_LastPos{-1, -1};
    brio::core::CTimer* m_Timer = nullptr;
};

}  // namespace tarn
