// A black hole: every ball within its radius is pulled towards its centre by a force of its mass over
// the squared distance, with a tangential part in its spin direction. The pull turns the ball's own
// velocity (the ball keeps its speed within its bounds). Inside a tenth of the radius the
// pull stays at its value there, so a ball is never flung away. A ball crossing the hole's own
// area plays its sound.
#pragma once

#include "game/world/special_object.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBlackHole : public CSpecialObject {
public:
    /// Share of the pull that turns the ball along the spin.
    static constexpr float SpinShare = 0.5f;

    /// Takes its frame time from a child of `bonus_main_timer`, the balls' clock.
    CBlackHole();
    ~CBlackHole() override;
    CBlackHole(const CBlackHole&) = delete;
    CBlackHole& operator=(const CBlackHole&) = delete;

    /// False, logged, for parameters that are not a black hole's; a radius or mass of 0 is kept (the
    /// hole then pulls nothing) and logged.
    bool InitFromRecord(const le::CSpecialObject& record) override;
    /// Turns each ball within the radius to its velocity plus the pull per unit mass over the frame.
    void UpdateFrame() override;
    /// A ball of the level's balls crossing the hole: its sound at the ball.
    void OnBallTrigger(physics::IPhysicsOwner& ball) override;

    /// The force on a ball of that mass at that point; (0, 0) outside the radius.
    brio::misc::Vector<float> GetPull(const brio::misc::Vector<float>& point, float ballMass) const;

private:
    float m_Radius = 0.0f;
    float m_Mass = 0.0f;
    bool m_Clockwise = false;
    brio::core::CTimer* m_Timer;
};

}  // namespace tarn
