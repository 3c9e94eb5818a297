// What the physics reports need of the object that owns a body. The level objects implement it;
// every member but the type key has an empty default, so each class overrides only what its role
// (its type key's ReportRole) is asked for. Calls arrive on the main thread inside
// CPhysicsManager::FetchResults, while CPhysicsManager::IsInsideStep is true.
#pragma once

#include "engine/base/vector.h"
#include "game/common/type_id.h"

namespace tarn::physics {

class IPhysicsOwner {
public:
    virtual const TypeId& GetTypeId() const = 0;
    /// Every object: a brick in the board's trigger is marked dead.
    virtual void SetDead(bool dead) = 0;
    /// The board: its stored position; others: their position.
    virtual brio::misc::Vector<float> GetPos() const { return {}; }

    // Ball.
    /// The ball's frozen flag (2): a frozen ball is not bounced by the board.
    virtual bool IsFrozen() const { return false; }
    /// New direction of flight; the speed stays the ball's.
    virtual void SetDirection(float /*x*/, float /*y*/) {}
    /// A brick was hit; point and normal are zero for a hit through the ball's sensor body.
    virtual void HitBrick(IPhysicsOwner& /*brick*/, const brio::misc::Vector<float>& /*point*/,
                          const brio::misc::Vector<float>& /*normal*/) {}
    virtual void SpawnSparks(const brio::misc::Vector<float>& /*point*/,
                             const brio::misc::Vector<float>& /*normal*/) {}

    // Board.
    virtual brio::misc::Vector<float> GetBounceDirection(const brio::misc::Vector<float>& /*ballPos*/,
                                                         const brio::misc::Vector<float>& /*boardPos*/) const {
        return {0, -1};
    }
    virtual void OnBallHit(IPhysicsOwner& /*ball*/) {}

    // Brick.
    virtual void OnBallCollision(IPhysicsOwner& /*ball*/) {}
    virtual void OnBrickCollision(IPhysicsOwner& /*other*/) {}
    virtual void OnWallCollision() {}

    // Bonus.
    virtual void OnCaught(IPhysicsOwner& /*board*/) {}

    // Trigger object: a shape started to overlap its trigger shape.
    virtual void OnBoardTrigger(IPhysicsOwner& /*board*/) {}
    virtual void OnBallTrigger(IPhysicsOwner& /*ball*/) {}
    virtual void OnBrickTrigger(IPhysicsOwner& /*brick*/) {}

protected:
    ~IPhysicsOwner() = default;
};

}  // namespace tarn::physics
