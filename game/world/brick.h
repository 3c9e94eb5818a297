// The level object that balls break (declared here with its type key, its body and the force
// forwarders; hits, scripts, templates and drawing come with the brick's own work).
#pragma once

#include <string>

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

    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }
    /// The level's per-frame step: the animation, then the effects.
    virtual void UpdateFrame() { Update(); }
    /// A dead brick goes once its hit feedback has ended.
    virtual bool IsReadyToDestroy() const { return true; }
    /// The brick's end: its score, destroy script and dropped bonus.
    virtual void Destroy() {}

    // Ball hits (the least forms the ball calls; the brick's hit rules replace them).
    /// One hit at a contact point.
    virtual void Hit(const brio::misc::Vector<float>& /*point*/) {}
    /// Whether the hit at the point lands on a hard side that resists it.
    virtual bool IsHardSideHit(const brio::misc::Vector<float>& /*point*/) const { return false; }
    /// Sound ids a ball plays on the brick.
    virtual std::wstring GetHitSound() const { return {}; }
    virtual std::wstring GetInvulnerableSound() const { return {}; }

private:
    physics::CPhysicsBody m_Body;
    std::uint32_t m_Flags = 0;
};

}  // namespace tarn
