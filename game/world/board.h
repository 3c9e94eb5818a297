// The player's board (declared here with its type key and its trigger body; steering, bounce and
// effects come with the board's own work).
#pragma once

#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace tarn {

class CBoard : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    /// A box of 50 by 50, a trigger in the board's group.
    explicit CBoard(CLevel* level = nullptr);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    physics::CPhysicsBody& GetBody() { return m_Body; }

    /// The level has been won: the board tells its effects.
    virtual void OnLevelFinished() {}
    // Mouse input the level passes on, in level coordinates.
    virtual void OnMouseMove(const brio::misc::Vector<float>& /*position*/) {}
    virtual void OnMouseDown(const brio::misc::Vector<float>& /*position*/) {}
    virtual void OnMouseUp(const brio::misc::Vector<float>& /*position*/) {}

private:
    physics::CPhysicsBody m_Body;
};

}  // namespace tarn
