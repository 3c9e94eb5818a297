// The special objects that change the balls entering them: the generator adds a copy of the ball,
// the transformer gives it a ball effect for a time, and the direction changer turns it to the
// changer's angle and boosts its speed for a while.
#pragma once

#include <vector>

#include "game/world/ball.h"
#include "game/world/special_object.h"

namespace tarn {

class CLevel;

/// Collects the balls of the level's balls that entered since the last frame.
class CBallActingObject : public CSpecialObject {
public:
    using BallPtr = boost::intrusive_ptr<CBall>;

    void OnBallTrigger(physics::IPhysicsOwner& ball) override;
    /// Acts on each ball that entered, then forgets them.
    void UpdateFrame() override;

protected:
    virtual void ActOn(CLevel& level, const BallPtr& ball) = 0;

private:
    std::vector<BallPtr> m_Entered;
};

class CBallGenerator : public CBallActingObject {
protected:
    /// A clone of the ball enters the level at the ball's place; balls it made never trigger it.
    void ActOn(CLevel& level, const BallPtr& ball) override;

private:
    std::vector<BallPtr> m_Made;
};

class CBallTransformer : public CBallActingObject {
public:
    /// "ball_effect" (the effect entry is that name followed by "_impl") and "time" (ms).
    bool Load(const brio::core::CSettingsGroup& entry) override;

protected:
    /// Attaches a new ball effect of the entry with the transformer's time; an entry that makes no
    /// ball effect is dropped with a log line.
    void ActOn(CLevel& level, const BallPtr& ball) override;

private:
    std::wstring m_BallEffect;
    float m_Time = 0.0f;
};

class CBallDirectionChanger : public CBallActingObject {
public:
    /// "time", "speed_up_time", "speed_down_time" (ms) and "speed" (the boost is the ball's speed
    /// times it).
    bool Load(const brio::core::CSettingsGroup& entry) override;
    float GetAngle() const override { return m_Angle; }

protected:
    /// Turns the ball to the angle (0 straight up, clockwise on the screen), boosts it, or re-points
    /// a running boost of another changer to this one, and plays the sound at the ball.
    void ActOn(CLevel& level, const BallPtr& ball) override;

private:
    float m_Time = 0.0f;
    float m_SpeedUpTime = 0.0f;
    float m_SpeedDownTime = 0.0f;
    float m_Speed = 0.0f;
};

}  // namespace tarn
