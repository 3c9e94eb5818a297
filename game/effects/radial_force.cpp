#include "game/effects/radial_force.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/world/ball.h"
#include "game/world/brick.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr float MinPeriod = 0.1f;
constexpr int CircleSegments = 100;
}  // namespace

void CRadialForce::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"max_effect_radius", maxEffectRadius);
    group.ReadValue(L"min_effect_radius", minEffectRadius);
    group.ReadValue(L"apply_force_period", applyForcePeriod);
    group.ReadValue(L"mass_coeficient", massCoefficient);
    group.ReadValue(L"max_radius_force", maxRadiusForce);
    group.ReadValue(L"min_radius_force", minRadiusForce);
    group.ReadValue(L"max_mass_apply_koef", maxMassApplyCoefficient);
    if (!(applyForcePeriod >= MinPeriod)) applyForcePeriod = MinPeriod;
}

bool CRadialForce::Tick(const brio::core::CTimer& timer) {
    const double t = std::fabs(timer.GetFrameDelta()) + accumulatedTime;
    periodsDue = static_cast<std::int32_t>(t / static_cast<double>(applyForcePeriod));
    accumulatedTime = static_cast<float>(t - static_cast<double>(applyForcePeriod) * periodsDue);
    return periodsDue != 0;
}

float CRadialForce::MassFactor(const CBall& ball) const {
    const float m = ball.GetMass();
    const float m2 = CBall::GetMassValue(2);
    const float d = m - m2;
    const float span = d >= 0 ? std::fabs(CBall::GetMassValue(4) - m2) : std::fabs(CBall::GetMassValue(0) - m2);
    return span > 0.001f ? 1 + d / span * maxMassApplyCoefficient : 1.0f;
}

void CRadialForce::ApplyTo(const CBall& ball, CBrick& brick) const {
    const float width = std::fabs(maxEffectRadius - minEffectRadius);
    if (periodsDue == 0 || width < 0.0001f) return;
    const float r0 = ball.GetBody().GetWidth() / 2;
    const Vector<float> p = brick.GetPos();
    const Vector<float> v = ball.GetPos() - p;
    const float dist = std::sqrt(v.ModSqr());
    if (dist < minEffectRadius + r0 || dist > maxEffectRadius + r0 || dist < 1) return;
    const float f = minRadiusForce + (dist - minEffectRadius - r0) / width * (maxRadiusForce - minRadiusForce);
    const Vector<float> force = v * (static_cast<float>(periodsDue) * f * MassFactor(ball) / dist);
    brick.AddContinuousForceAtPos(force, p);
}

void CRadialForce::DrawRadii(brio::graphics::CRenderer& renderer, const CLevelObject& centre) const {
    const Vector<float> c = centre.GetPos();
    const brio::graphics::Color white(255, 255, 255, 255);
    for (float radius : {maxEffectRadius, minEffectRadius}) {
        for (int i = 0; i < CircleSegments; ++i) {
            const float a0 = 6.2831853f * i / CircleSegments;
            const float a1 = 6.2831853f * (i + 1) / CircleSegments;
            renderer.RenderLine(c + Vector<float>(std::cos(a0), std::sin(a0)) * radius,
                                c + Vector<float>(std::cos(a1), std::sin(a1)) * radius, white);
        }
    }
}

}  // namespace tarn
