// A shot: a box-shaped trigger that flies straight at the velocity it is given, turned along its
// flight, reports the bricks entering it and dies on a hit or when it leaves the field by more than
// 20 units. Each kind carries a trail that follows it and fades out in the level after it has gone.
// The firing code places it, gives it a velocity and hands it to the level:
//
//   boost::intrusive_ptr<CLaserBullet> shot(new CLaserBullet({4, 20}));
//   shot->SetPos(x, y);
//   shot->SetVelocity(0, -500);
//   level.AddBullet(shot);
#pragma once

#include <string>

#include "game/fx/composite_particle_system.h"
#include "game/world/trigger_object.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CImage;
}

namespace tarn {

class CBrick;

class CBullet : public CTriggerObject {
public:
    /// Margin around the field's rectangle beyond which a bullet dies.
    static constexpr float LeaveMargin = 20.0f;

    /// The trigger body without damping; kinds give it its box.
    CBullet();

    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    virtual void SetPos(float x, float y) { m_Body.SetPos(x, y); }
    brio::misc::Vector<float> GetVel() const { return m_Body.GetVelocity(); }
    /// The body's velocity; the body turns so that its axis (-1, 0) points along it.
    virtual void SetVelocity(float x, float y);
    /// The leaving check.
    void DoUpdate() override;
    /// A stopped copy of the trail fades out in the level.
    void OnRemove() override;

    const CCompositeParticleSystem& GetTrail() const { return m_Trail; }
    /// The body's rotation angle that SetVelocity gives a direction (radians).
    static float OrientationAngle(float x, float y);

protected:
    /// The trail from the Effects entry of that id, timed under bonus_main_timer; an id naming no
    /// entry is logged once and shows nothing.
    void LoadTrail(const std::wstring& id);
    /// The trail to the bullet's position (plus offset), then one step.
    void MoveTrail(const brio::misc::Vector<float>& offset = {});
    /// The body's box, turned with it, in opaque white, when debug drawing is on.
    void DrawDebugOutline(brio::graphics::CRenderer& renderer) const;
    /// A brick that entered the trigger, or null for another kind of owner.
    static CBrick* AsBrick(physics::IPhysicsOwner& owner);

    CCompositeParticleSystem m_Trail;
};

/// The group of that kind under Constants -> bullets ("laser_bullet", "rocket_bullet", ...).
const brio::core::CSettingsGroup& BulletSettings(const wchar_t* kind);
/// Gives a shared image the texture of that id while it has no width (or its texture is no longer
/// the resource manager's of that id); an id naming none is logged once. True when it loaded (or
/// tried to): the kind then reads the values that come with the image.
bool LoadSharedImage(brio::graphics::CImage& image, const std::wstring& textureId);
/// The image centred on the point, turned by the rotation part of the matrix about its centre.
void DrawCentred(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                 const brio::misc::Vector<float>& centre, const brio::misc::Matrix<float>& rotation);

}  // namespace tarn
