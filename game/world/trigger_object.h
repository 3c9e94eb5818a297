// A level object whose physics body is a trigger shape: the physics reports tell it when the board, a
// ball or a brick starts to overlap it (special objects, bullets, gems, the droid).
#pragma once

#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace tarn {

class CTriggerObject : public CLevelObject {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 250;

    /// No level; a body owned by this object with its trigger flag raised; render layer 250.
    CTriggerObject();

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    void OnBoardTrigger(physics::IPhysicsOwner& /*board*/) override {}
    void OnBallTrigger(physics::IPhysicsOwner& /*ball*/) override {}
    void OnBrickTrigger(physics::IPhysicsOwner& /*brick*/) override {}

    physics::CPhysicsBody& GetBody() { return m_Body; }
    const physics::CPhysicsBody& GetBody() const { return m_Body; }

protected:
    physics::CPhysicsBody m_Body;
};

}  // namespace tarn
