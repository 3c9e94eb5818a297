// A ring-shaped force field around a ball that pushes or pulls bricks (the air-ball and gravitation
// effects). The force runs from min_radius_force at the inner edge to max_radius_force at the outer
// edge, is applied once per elapsed period (times the periods that passed) and grows with the
// ball's mass. Positive forces pull bricks towards the ball.
#pragma once

#include <cstdint>


namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CBall;
class CBrick;
class CLevelObject;

class CRadialForce {
public:
    /// Reads max_effect_radius, min_effect_radius, apply_force_period, mass_coeficient,
    /// max_radius_force, min_radius_force and max_mass_apply_koef where present; the period is at
    /// least 0.1 ms afterwards.
    void Load(const brio::core::CSettingsGroup& group);
    /// Adds the timer's frame time; true when at least one whole period has passed since the last one.
    bool Tick(const brio::core::CTimer& timer);
    /// Pushes each brick in [first, end) that lies within the ring around the ball.
    template <typename Iterator>
    void Apply(const CBall& ball, Iterator first, Iterator end) {
        for (; first != end; ++first) ApplyTo(ball, **first);
    }
    /// The two circles of the ring around the object, opaque white.
    void DrawRadii(brio::graphics::CRenderer& renderer, const CLevelObject& centre) const;

    float maxEffectRadius = 0;
    float minEffectRadius = 0;
    float minRadiusForce = 0;
    float maxRadiusForce = 0;
    float applyForcePeriod = 1.0f;
    float accumulatedTime = 0;
    std::int32_t periodsDue = 0;
    float massCoefficient = 1.0f;
    float maxMassApplyCoefficient = 0;

private:
    void ApplyTo(const CBall& ball, CBrick& brick) const;
    float MassFactor(const CBall& ball) const;
};

}  // namespace tarn
