// The level object that balls break (declared here with its type key, its body and the force
// forwarders; hits, scripts, templates and drawing come with the brick's own work).
#pragma once

#include "engine/graphics/color.h"
#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace tarn {

class CBrick : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    /// A box of 50 by 26 in the bricks' group.
    explicit CBrick(CLevel* level = nullptr);

    /// A brick the level need not see broken to be won.
    static constexpr std::uint32_t FlagNotNeedToWin = 1;

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }

    physics::CPhysicsBody& GetBody() { return m_Body; }
    const physics::CPhysicsBody& GetBody() const { return m_Body; }
    void AddContinuousForceAtPos(const brio::misc::Vector<float>& force, const brio::misc::Vector<float>& point) {
        m_Body.AddContinuousForceAtPos(force, point);
    }
    void AddContinuousForce(const brio::misc::Vector<float>& force) { AddContinuousForceAtPos(force, {0, 0}); }

    // The least placement and colour a group moves bricks by; the brick's own work completes them.
    void SetPos(float x, float y) { m_Body.SetPos(x, y); }
    /// Radians.
    void SetRotationAngle(float angle);
    float GetAngle() const;
    const brio::graphics::Color& GetColor() const { return m_Color; }
    void SetColor(const brio::graphics::Color& color) { m_Color = color; }

    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }
    /// The level's per-frame step: the animation, then the effects.
    virtual void UpdateFrame() { Update(); }
    /// A dead brick goes once its hit feedback has ended.
    virtual bool IsReadyToDestroy() const { return true; }
    /// The brick's end: its score, destroy script and dropped bonus.
    virtual void Destroy() {}

private:
    physics::CPhysicsBody m_Body;
    std::uint32_t m_Flags = 0;
    brio::graphics::Color m_Color{255, 255, 255, 255};
};

}  // namespace tarn
