// The capsule a broken brick drops and the board catches (declared here with its type key and its
// body; its flight and catch come with the bonus's own work).
#pragma once

#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace tarn {

class CBonus : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    /// A sphere in the bonuses' group.
    explicit CBonus(CLevel* level = nullptr);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    physics::CPhysicsBody& GetBody() { return m_Body; }

private:
    physics::CPhysicsBody m_Body;
};

}  // namespace tarn
