// Portals: a ball entering an entrance portal is hidden for a frame, frozen where it meets nothing,
// and shown again at the exit portal its parameters name, keeping its speed and direction. Each
// portal plays its sound where the ball goes in or comes out. The exit portal is only a target.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <vector>

#include "game/world/ball.h"
#include "game/world/special_object.h"

namespace tarn {

class CExitPortal : public CSpecialObject {
public:
    /// A ball comes out here: the portal's sound at its place.
    void OnBallLeaving() const { PlaySoundAt(GetPos()); }
};

class CEntrancePortal : public CSpecialObject {
public:
    /// False, logged, for parameters that are not a portal's.
    bool InitFromRecord(const le::CSpecialObject& record) override;
    /// Notes a ball of the level's balls for the next frame.
    void OnBallTrigger(physics::IPhysicsOwner& ball) override;
    /// Shows the balls that went through last frame at the exit, then hides the ones that entered.
    void UpdateFrame() override;

    /// The level's exit portal whose record id the parameters name; null when there is none.
    CExitPortal* FindExit() const;

private:
    struct Transit {
        boost::intrusive_ptr<CBall> ball;
        /// The stored velocity on entering, and its length.
        brio::misc::Vector<float> direction;
        float speed;
        /// The portal froze it, so it thaws it.
        bool froze;
    };

    std::vector<boost::intrusive_ptr<CBall>> m_Entered;
    std::vector<Transit> m_InTransit;
    bool m_ReportedNoExit = false;
};

}  // namespace tarn
