// game/fx: particle systems, the sound player and the music player.
// A composite particle system: a group of engine emitters loaded from the "particle" children of a
// description (an Effects entry or a widget element), each naming a particle description by its id.
// Emitters marked static_draw stay at the origin and are drawn moved to the system's position, so
// their particles travel with it; the others are moved there and leave their particles behind (trails).
// Counted: the level keeps free systems (left behind by balls, bullets, bricks) until they have ended.
//
//   <effect id="spark_trail"><particle id="sparks"/><particle id="glow" static_draw="true"/></effect>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "engine/graphics/particle_system.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/common/renderable.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

using brio::misc::Vector;

// Marks in the system's flag word.
constexpr std::uint32_t ParticleSystemStarted = 1;
constexpr std::uint32_t ParticleSystemFinished = 2;

/// The description of that id among the children "particle" of the application's settings group
/// "Particles"; null when there is none (or no application).
const brio::core::CSettingsGroup* FindParticleDescription(const std::wstring& id);

/// Left, top, width and height of the live particles' positions; all 0 without particles.
brio::misc::Rect<float> GetParticleBounds(const brio::graphics::CParticleSystem& emitter);

class CCompositeParticleSystem : public CRenderable, public brio::misc::CRefCountedObj {
public:
    /// No emitters, marked started, scale 1.
    CCompositeParticleSystem();
    /// Layer, flags, position, emitters with their particles (each on a clone of its timer) and
    /// scale; the reference count starts afresh.
    CCompositeParticleSystem(const CCompositeParticleSystem& other) = default;
    CCompositeParticleSystem& operator=(const CCompositeParticleSystem&) = delete;

    /// Replaces the emitters by one per child "particle" whose id names a particle description (an
    /// unknown id is logged and gets none). The new emitters stand still until AttachTimers.
    void Load(const brio::core::CSettingsGroup& description);
    /// Every emitter gets a new timer under parent (under the root timer when null).
    void AttachTimers(brio::core::CTimer* parent);
    void SetPosition(const Vector<float>& position);
    const Vector<float>& GetPosition() const { return m_Position; }

    /// Steps every emitter; true when all have finished and no particle is left.
    bool Update();
    void Draw(brio::graphics::CRenderer& renderer) override;
    std::uint32_t GetParticleCount() const;

    /// Every emitter back to time 0 without particles.
    void Restart();
    /// A burst on every emitter.
    void TriggerEmission();
    void SetEmissionStopped(bool stopped);
    /// The same for the emitters that are not static_draw.
    void StopNonStaticEmission(bool stopped);
    /// Hides (true) or shows the static_draw emitters.
    void SetStaticEmittersHidden(bool hidden);
    /// Sets or clears ParticleFlagEndless on every emitter.
    void SetEndless(bool endless);

    void SetEmitterSize(float width, float height);
    /// Each emitter's emission becomes its loaded emission times factor.
    void SetCountScale(float factor);
    /// Every emitter's angle, radians.
    void SetAnchor(float angle);
    void SetDirection(float angle) { SetAnchor(angle); }
    /// Size factor of the particles born afterwards.
    void SetScale(float factor);
    float GetScale() const { return m_Scale; }
    /// Runs every emitter ahead by total milliseconds in steps of step.
    void Simulate(float total, float step);
    /// Particles per second on every emitter.
    void SetEmission(float rate);
    void SetStartSpeed(float speed);

    /// The first emitter loaded from that particle id; null when none.
    brio::graphics::CParticleSystem* FindEmitter(const std::wstring& particleId);
    int GetEmitterCount() const { return static_cast<int>(m_Emitters.size()); }
    /// Null outside 0 .. count - 1.
    brio::graphics::CParticleSystem* GetEmitter(int index);
    bool IsStaticDraw(int index) const;
    bool IsEmitterEnabled(int index) const;

    std::uint32_t GetFlags() const { return m_Flags; }
    bool IsStarted() const { return (m_Flags & ParticleSystemStarted) != 0; }
    bool IsFinished() const { return (m_Flags & ParticleSystemFinished) != 0; }

private:
    struct Emitter {
        brio::graphics::CParticleSystem system{nullptr};
        std::wstring particleId;
        bool staticDraw = false;
        bool enabled = true;
        /// The emission as loaded, which SetCountScale scales.
        float savedEmission = 0.0f;
    };

    void SetEmitterFlag(Emitter& emitter, std::uint32_t flag, bool on);

    std::vector<Emitter> m_Emitters;
    Vector<float> m_Position;
    float m_Scale = 1.0f;
    std::uint32_t m_Flags = ParticleSystemStarted;
};

}  // namespace tarn
