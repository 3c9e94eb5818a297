// The level object that breaks bricks (declared here with its type key, its body and the size and mass
// values; its flight, flags and visuals come with the ball's own work).
#pragma once

#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace tarn {

class CBall : public CLevelObject {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 200;

    /// A sphere of 50 without damping, turning no more, in the balls' group, of the mass of size 2.
    explicit CBall(CLevel* level = nullptr);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }

    physics::CPhysicsBody& GetBody() { return m_Body; }
    const physics::CPhysicsBody& GetBody() const { return m_Body; }
    float GetMass() const { return m_Body.GetMass(); }
    brio::misc::Vector<float> GetVelocity() const { return m_Body.GetVelocity(); }

    /// The factor on the ball's speed (the level slows the balls with it after a win).
    virtual void SetSpeedFactor(float factor) { m_SpeedFactor = factor; }
    /// The value SetSpeedFactor last set; 1 at start.
    float GetSpeedFactor() const { return m_SpeedFactor; }
    /// Stops (true) or resumes the ball's particle trails.
    virtual void StopParticleEmission(bool /*stop*/) {}

    /// Constants -> ball -> sizes, resp. mass, attribute "tiny", "small", "medium", "big" or "giant"
    /// for index 0 to 4; 0 when missing, empty or out of range.
    static float GetSizeValue(int index);
    static float GetMassValue(int index);

private:
    physics::CPhysicsBody m_Body;
    float m_SpeedFactor = 1.0f;
};

}  // namespace tarn
