// The board's and the level effects' shots: the laser bullet destroys the brick it enters, the
// rocket speeds up and explodes on the first brick, the cannon bullet pushes its brick and hits it
// once. Their images and values are shared by every bullet of a kind and read from Constants ->
// bullets by the first construction that finds them missing.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>

#include "game/world/bullet.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CLaserBullet : public CBullet {
public:
    /// A box of the size; counted among the live laser bullets until destroyed.
    explicit CLaserBullet(const brio::misc::Vector<float>& size);
    ~CLaserBullet() override;

    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    /// A live brick loses all its hit points unless immortal (flag 32 does not spare it); the
    /// bullet dies. Every brick reported in one step is treated so, dead bullet or not.
    void OnBrickTrigger(physics::IPhysicsOwner& owner) override;

    /// The laser bullets alive now.
    static std::int32_t GetLiveCount() { return s_LiveCount; }

private:
    static std::int32_t s_LiveCount;
};

class CRocket : public CBullet {
public:
    /// explosion: the description of the explosion a hit sets off (copied; null for none);
    /// sound: the flight sound's handle, stopped on a hit.
    CRocket(const brio::misc::Vector<float>& size, const brio::core::CSettingsGroup* explosion, std::uint32_t sound);
    ~CRocket() override;

    /// Units per second per second, on the rocket's own timer under bonus_main_timer.
    void SetAcceleration(float acceleration) { m_Acceleration = acceleration; }
    float GetAcceleration() const { return m_Acceleration; }

    /// Speeds up along its direction (a rocket at rest stays at rest), the leaving check, the flame.
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    /// Passes dead and flag-32 bricks. With a description: a mortal brick loses all its hit points
    /// and an explosion joins the level at the rocket. Then the flight sound stops and the rocket dies.
    void OnBrickTrigger(physics::IPhysicsOwner& owner) override;

private:
    brio::core::CTimer* m_Timer = nullptr;
    float m_Acceleration = 0;
    std::uint32_t m_Sound;
    std::shared_ptr<const brio::core::CSettingsGroup> m_Explosion;
};

class CCannonBullet : public CBullet {
public:
    /// hitDamage: the ordinary hits a mortal brick takes from this bullet.
    explicit CCannonBullet(const brio::misc::Vector<float>& size, std::int32_t hitDamage = 1);

    /// A recorded hit first: the brick is pushed up by hit_impulse at the bullet, the impact sound
    /// plays, a mortal brick takes the hit damage in hits (fewer when it dies first), the bullet
    /// dies and the hit particles join the level. Then the leaving check and the trail.
    void DoUpdate() override;
    /// Nothing once a brick is recorded.
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    /// Records a live brick without flag 32 and the bullet's position (the last one of a step wins).
    void OnBrickTrigger(physics::IPhysicsOwner& owner) override;

    const boost::intrusive_ptr<CBrick>& GetHitBrick() const { return m_HitBrick; }

private:
    boost::intrusive_ptr<CBrick> m_HitBrick;
    brio::misc::Vector<float> m_HitPoint;
    bool m_HitPending = false;
    std::int32_t m_HitDamage;
};

}  // namespace tarn
