// The ball split bonus: the level effect ("ball_split_effect" in the effects factory) lives for one
// frame and gives the first ball, or every ball, a per-ball split; the per-ball split waits until its
// ball is visible, then clones it into directions spread evenly around the circle and ends. Splits
// that reach a ball before it has split merge into the one already there.
//
//   <effect id="split3" type="ball_split_effect" name="ball_split" new_balls_num="2"/>
#pragma once

#include <cstdint>
#include <string>

#include "game/effects/effect.h"

namespace tarn {

class CBall;
class CLevel;

class CLevelBallSplitEffect : public CEffect {
public:
    explicit CLevelBallSplitEffect(const std::wstring& name = std::wstring());

    /// `new_balls_num`, `new_direction_step_angle` and `apply_to_all_bals`, then the base's.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Only on a level: the first ball (a visible one first), or with apply-to-all every ball and
    /// every invisible ball, gets a split; then the effect is finished.
    bool OnAttach() override;

    int GetNewBalls() const { return m_NewBalls; }
    float GetStepAngle() const { return m_StepAngle; }
    bool IsApplyToAll() const { return m_ApplyToAll; }

private:
    std::int32_t m_NewBalls = 0;
    float m_StepAngle = 0;
    bool m_ApplyToAll = false;
};

class CBallSplitEffect : public CEffect {
public:
    static constexpr const wchar_t* Name = L"ball_split_effect";
    /// Render layer of the split's particles.
    static constexpr std::int32_t ParticleLayer = 227;

    /// multiply: a merged newcomer multiplies the counts (apply-to-all) instead of adding them.
    CBallSplitEffect(int newBalls, float stepAngle, bool multiply, const std::wstring& name = Name);

    /// Only on a ball of a level. A split already on the ball takes this one's count in and this one
    /// finishes.
    bool OnAttach() override;
    /// Once the ball is not among the level's invisible balls: splits it and finishes.
    void Update() override;

    int GetNewBalls() const { return m_NewBalls; }
    bool IsMultiply() const { return m_Multiply; }

    /// The ball limit (Constants/ball/max_balls) and the particle entry "BallSplitEffect" are read
    /// once and kept; this makes the next split read them again.
    static void ForgetSettings();

private:
    /// The ball and n new ones, n cut to the ball limit, spread evenly around its direction.
    void Split();

    std::int32_t m_NewBalls;
    float m_StepAngle;
    CBall* m_Ball = nullptr;
    CLevel* m_Level = nullptr;
    bool m_Multiply;
};

}  // namespace tarn
