// Ball effects that steer the ball while they run, their `time` scaled by the difficulty's
// red_bonuses_koef: the crazy ball snakes, turning alternately left and right through 90 degrees
// per swing around the heading it had at the catch; the angry ball turns by a random angle at
// random intervals while it is within a band above the field's bottom edge.
#pragma once

#include <list>

#include "engine/base/vector.h"
#include "game/effects/ball_effect.h"

namespace tarn {

/// The direction turned by the angle (radians).
brio::misc::Vector<float> RotateDirection(const brio::misc::Vector<float>& direction, float angle);

class CCrazyBallEffect : public CBallEffect {
public:
    explicit CCrazyBallEffect(const std::wstring& name = std::wstring()) : CBallEffect(name) {}

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// A running one of the name takes the time; otherwise the ball turns by half a swing to start.
    bool OnAttach() override;
    void Update() override;
    /// The path, with debug drawing on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    BallEffectPtr Clone() const override;

    /// Turning direction and size of one swing (radians).
    float GetSwingAngle() const { return m_SwingAngle; }

private:
    float m_SwingLength = 20.0f;
    float m_SwingAngle = 1.57075f;
    float m_Turned = 0;
    std::list<brio::misc::Vector<float>> m_Path;
};

class CAngryBallEffect : public CBallEffect {
public:
    explicit CAngryBallEffect(const std::wstring& name = std::wstring()) : CBallEffect(name) {}

    /// min_change_direction_time, max_change_direction_time, change_direction_spread and
    /// effect_active_height (0 when missing), then the duration.
    bool Load(const brio::core::CSettingsGroup& group) override;
    bool OnAttach() override;
    void Update() override;
    /// The path and the band's upper edge, with debug drawing on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    BallEffectPtr Clone() const override;

private:
    float m_MinChangeTime = 200.0f;
    float m_MaxChangeTime = 200.0f;
    float m_Spread = 2.5f;
    float m_ActiveHeight = 100.0f;
    float m_TurnCountdown = 0;
    std::list<brio::misc::Vector<float>> m_Path;
};

/// The loaded duration times the difficulty value of the key.
void ScaleDuration(CTimerEffect& effect, const wchar_t* key);

}  // namespace tarn
