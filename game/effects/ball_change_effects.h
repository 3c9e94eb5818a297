// Ball effects that move a ball smoothly to a new size or speed over their `time` and leave it there:
// the size effect steps one of the five sizes up ("grow" "true", the default) or down, interpolating
// diameter, mass and trail scale; the speed effect moves the speed by `delta_speed` within the
// difficulty's bounds, and a second one of its name retargets the running one. A duration of 0
// jumps to the target at once.
#pragma once

#include "game/effects/ball_effect.h"
#include "game/effects/timer_effect.h"

namespace tarn {

/// Attached with AddEffect (not a ball effect: neither told of hits nor cloned).
class CBallChangeSizeEffect : public CTimerEffect {
public:
    explicit CBallChangeSizeEffect(const std::wstring& name = std::wstring());

    /// `time` and `grow`; false for a duration of 0 or less.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused on a ball already at the end of the sizes it steps towards (or on no ball).
    bool OnAttach() override;
    void Update() override;

    bool IsGrowing() const { return m_Grow; }

private:
    float m_StartDiameter = 0;
    float m_TargetDiameter = 0;
    float m_Duration = 0;
    bool m_Grow = true;
    float m_StartMass = 0;
    float m_TargetMass = 0;
};

class CBallChangeSpeedEffect : public CBallEffect {
public:
    /// The bounds are the difficulty's ball_min_speed and ball_max_speed.
    explicit CBallChangeSpeedEffect(const std::wstring& name = std::wstring());

    /// `time` and `delta_speed`; false for a duration of 0 or less.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// A running effect of the name takes the change and restarts from the current speed (within the
    /// bounds); this one is then refused.
    bool OnAttach() override;
    void Update() override;
    BallEffectPtr Clone() const override;

    float ClampSpeed(float speed) const;
    float GetTargetSpeed() const { return m_TargetSpeed; }

private:
    float m_StartSpeed = 0;
    float m_TargetSpeed = 0;
    float m_Duration = 0;
    float m_DeltaSpeed = 0;
    float m_MinSpeed;
    float m_MaxSpeed;
};

/// The share of the duration left, 1 at the start and 0 at the end; 0 for no duration.
float RemainingShare(float time, float duration);

}  // namespace tarn
