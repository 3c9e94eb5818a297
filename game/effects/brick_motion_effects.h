// Effects that move a brick over time for the scripts: a slide to a point, a swing about a centre
// (optionally turning the brick with it) and a push whose force grows in whole steps. Each runs on a
// timer of its own under "animation_timer", so pausing or slowing that timer pauses or slows it. A new
// effect of the same name finishes the running one; only bricks take them.
//
//   brick->AddEffect(new CBrickMoveEffect(L"brick_move_effect_from_script", 100, 50, 1000));
#pragma once

#include "engine/base/vector.h"
#include "game/effects/effect.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBrick;

/// What the three share: the own timer and the attachment rules.
class CBrickMotionEffect : public CEffect {
public:
    /// The timer is made paused under "animation_timer" (the root without it).
    explicit CBrickMotionEffect(const std::wstring& name);
    ~CBrickMotionEffect() override;

    /// Finishes the owner's effect of the same name; refuses an owner that is not a brick; otherwise
    /// stops the brick's key-frame animation, starts the timer and records the start (OnStart).
    bool OnAttach() override;

    brio::core::CTimer* GetTimer() const { return m_Timer; }

protected:
    CBrick* GetBrick() const;
    /// The brick being attached to: record where the motion starts.
    virtual void OnStart(CBrick& /*brick*/) {}
    /// The timer's time, milliseconds (0 without a timer).
    float GetElapsed() const;

    brio::core::CTimer* m_Timer;  // owned
};

class CBrickMoveEffect : public CBrickMotionEffect {
public:
    /// Milliseconds; a duration of 0 or less puts the brick at the target on the first update.
    CBrickMoveEffect(const std::wstring& name, float targetX, float targetY, float duration);

    void Update() override;

private:
    void OnStart(CBrick& brick) override;

    brio::misc::Vector<float> m_Start;
    brio::misc::Vector<float> m_Target;
    float m_Duration;
};

class CBrickRotateEffect : public CBrickMotionEffect {
public:
    /// The whole turn in radians about (centreX, centreY); turnBody turns the brick's own angle alike.
    /// A duration of 0 or less applies the whole turn on the first update.
    CBrickRotateEffect(const std::wstring& name, float centreX, float centreY, float angle, float duration,
                       bool turnBody);

    void Update() override;

private:
    void OnStart(CBrick& brick) override;

    brio::misc::Vector<float> m_Start;
    brio::misc::Vector<float> m_Centre;
    float m_Angle;
    float m_Duration;
    bool m_TurnBody;
    float m_StartAngle = 0.0f;
};

class CBrickApplyForceOverTimeEffect : public CBrickMotionEffect {
public:
    /// Each update pushes with force * (whole steps elapsed) * step / 1000 through the next physics
    /// step; a step of 0 is 5 ms. The timer counts the duration down.
    CBrickApplyForceOverTimeEffect(const std::wstring& name, float forceX, float forceY, int step,
                                   float duration);

    void Update() override;

private:
    brio::misc::Vector<float> m_Force;
    int m_Step;
    float m_Duration;
};

}  // namespace tarn
