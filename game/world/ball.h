// The level object that breaks bricks. The ball holds its own motion: a stored velocity and squared
// speed, raised every frame by the difficulty's acceleration within its minimum and maximum, and given
// to the body whenever it changes (outside the physics step; inside it the next update gives it).
// The physics reports turn it with SetDirection and hand it brick hits; it tells its ball effects of
// every brick hit, notices by itself when it has fallen below the level and can be cloned with its
// effects. A light and a particle trail travel with it.
//
//   boost::intrusive_ptr<CBall> ball(new CBall(&level));
//   ball->Load(templateGroup);
//   ball->SetDirection(0, -1);
//   level.AddBall(ball);
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include <boost/intrusive_ptr.hpp>

#include "engine/base/matrix.h"
#include "engine/graphics/image.h"
#include "engine/base/color.h"
#include "game/fx/composite_particle_system.h"
#include "game/physics/physics_body.h"
#include "game/world/level_object.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CBallEffect;
class CPointLight;
using BallEffectPtr = boost::intrusive_ptr<CBallEffect>;

/// A copy of the system with its emission stopped (and its static_draw emitters hidden, when asked)
/// is handed to the level on the layer, where its particles fade out.
void LeaveParticlesInLevel(CLevel& level, const CCompositeParticleSystem& system, std::int32_t layer,
                           bool hideStatic);

class CBall : public CLevelObject {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 200;

    // Flag bits (RaiseFlag, ClearFlag).
    /// The picture is not drawn (the trail still is).
    static constexpr std::uint32_t FlagHidden = 1;
    /// Held still and kinematic; no acceleration and no loss; the velocity comes back on clearing.
    static constexpr std::uint32_t FlagFrozen = 2;
    /// Brick hits do no damage.
    static constexpr std::uint32_t FlagNoDamage = 4;
    /// The trail is not drawn.
    static constexpr std::uint32_t FlagNoTrail = 8;
    /// A trigger copy of the body reports brick overlaps; the main body ignores bricks.
    static constexpr std::uint32_t FlagSensor = 16;
    /// Both bodies ignore bricks.
    static constexpr std::uint32_t FlagPassBricks = 32;

    /// A sphere of 50 without damping, turning no more, in the balls' group, of the mass of size 2;
    /// the difficulty's speed rules; a light that joins the level when one is given.
    explicit CBall(CLevel* level = nullptr);
    /// Marks the light dead (the level drops it) and leaves the timer tree.
    ~CBall() override;

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Body.GetPos(); }
    void DoUpdate() override;
    /// The trail unless flag 8, then the picture turned to the flight direction unless flag 1.
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    /// The picture's shadow, not turned.
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;
    /// Hands the trail's particles to the level to fade out.
    void OnRemove() override { ReleaseCompositeParticle(); }

    /// Reads a ball template; missing keys leave the fields as they are. Always true.
    bool Load(const brio::core::CSettingsGroup& group);
    /// A new ball of the same level with copies of this one's state and ball effects; always moving.
    boost::intrusive_ptr<CBall> Clone() const;

    // ---- motion ----
    physics::CPhysicsBody& GetBody() { return m_Body; }
    const physics::CPhysicsBody& GetBody() const { return m_Body; }
    physics::CPhysicsBody* GetSensorBody() const { return m_Sensor.get(); }
    /// The length of the stored velocity.
    float GetSpeed() const;
    /// The stored velocity (the body's is derived from it).
    const brio::misc::Vector<float>& GetVel() const { return m_Velocity; }
    /// The body's velocity.
    brio::misc::Vector<float> GetVelocity() const { return m_Body.GetVelocity(); }
    /// Unit vector of the velocity; (0, 0) at a speed of at most 0.0001.
    brio::misc::Vector<float> GetDirection() const;
    /// New direction at the same speed; ignored when shorter than 0.1.
    void SetDirection(float x, float y) override;
    /// New speed in the same direction; (s, 0) for a ball nearly at rest.
    void SetSpeed(float speed);
    /// Stored until the next velocity given to the body.
    virtual void SetSpeedFactor(float factor) { m_SpeedFactor = factor; }
    /// The value SetSpeedFactor last set; 1 at start.
    float GetSpeedFactor() const { return m_SpeedFactor; }
    /// Lengthens the body's velocity by this much; negative values store 0.
    void SetExtraSpeed(float value) { m_ExtraSpeed = value > 0 ? value : 0; }
    float GetExtraSpeed() const { return m_ExtraSpeed; }
    void SetPos(float x, float y);
    void SetMass(float mass);
    float GetMass() const { return m_Body.GetMass(); }
    float GetAcceleration() const { return m_Acceleration; }
    float GetMinSpeed() const { return m_MinSpeed; }
    float GetMaxSpeed() const { return m_MaxSpeed; }

    // ---- size ----
    /// Body (d, d), the sensor body too, then the light circles.
    void SetDiameter(float d);
    float GetDiameter() const { return m_Body.GetWidth(); }
    /// Stores the index (0 to 4; another is logged and ignored) and, with apply, takes its diameter.
    void SetSizeIndex(int index, bool apply);
    int GetSizeIndex() const { return m_SizeIndex; }
    /// Constants -> ball -> sizes, resp. mass, attribute "tiny", "small", "medium", "big" or "giant"
    /// for index 0 to 4; 0 when missing, empty or out of range.
    static float GetSizeValue(int index);
    static float GetMassValue(int index);

    // ---- flags ----
    void RaiseFlag(std::uint32_t bit);
    void ClearFlag(std::uint32_t bit);
    bool IsFlag(std::uint32_t bit) const { return (m_Flags & bit) != 0; }
    std::uint32_t GetFlags() const { return m_Flags; }
    bool IsFrozen() const override { return IsFlag(FlagFrozen); }

    // ---- hits ----
    /// Tells the ball effects; then, unless a sensor hit, the brick's sound, its damage and sparks.
    void HitBrick(physics::IPhysicsOwner& brick, const brio::misc::Vector<float>& point,
                  const brio::misc::Vector<float>& normal) override;
    /// Sparks of the spark definition at the point, turned to the normal; none for an empty one.
    void SpawnSparks(const brio::misc::Vector<float>& point, const brio::misc::Vector<float>& normal) override;

    // ---- effects ----
    /// AddEffect of the base; an accepted effect is also listed for hits and cloning.
    bool AddBallEffect(const BallEffectPtr& effect);
    const std::list<BallEffectPtr>& GetBallEffects() const { return m_BallEffects; }

    // ---- visuals ----
    /// The picture takes the texture, or the template's when null; its animation runs under
    /// `bonus_main_timer`.
    void SetTexture(const brio::graphics::CAnimatedTexture* texture);
    const brio::graphics::CImage& GetPicture() const { return m_Picture; }
    /// The picture's animation speed: the smaller of the value and the current size's limit.
    void SetRotationSpeed(float value);
    /// The rotation limit of a size index: anim_k_max_limit_by_size of the size (1 when missing, 0
    /// when empty) times the full rotation time / 1000, read once; 0 outside 0 to 4.
    static float GetRotationLimit(int index);
    /// Rows (vy, -vx, 0), (vx, vy, 0), (0, 0, 1) of the flight direction.
    const brio::misc::Matrix<float>& GetOrientation() const { return m_Orientation; }
    /// The light takes the colour, or the template's light colour when all four channels are 0.
    void SetLightColor(const brio::graphics::Color& color);
    const brio::graphics::Color& GetOwnLightColor() const { return m_LightColor; }
    CPointLight& GetLight() const { return *m_Light; }
    /// inner = d + inner circle × s, outer = max(inner, d + outer circle × s), s = d / medium size.
    void UpdateLightCircles();
    void SetLightCircles(float inner, float outer) {
        m_LightInner = inner;
        m_LightOuter = outer;
    }
    /// Loads the trail from the definition, or from the template's trail when null.
    void SetCompositeParticle(const brio::core::CSettingsGroup* definition);
    /// With a level: a stopped copy of the trail fades out in the level; the own trail restarts.
    void ReleaseCompositeParticle();
    /// Every emitter of the trail.
    void SetEmissionStopped(bool stop) { m_Trail.SetEmissionStopped(stop); }
    /// The emitters of the trail that are not static_draw.
    virtual void StopParticleEmission(bool stop) { m_Trail.StopNonStaticEmission(stop); }
    void SetParticleScale(float scale) { m_Trail.SetScale(scale); }
    const CCompositeParticleSystem& GetTrail() const { return m_Trail; }

protected:
    /// Gives the body (and the sensor body) the velocity, times the speed factor and lengthened by
    /// the extra speed; nothing for a kinematic body.
    void ApplyVelocity(float vx, float vy);

private:
    /// The stored velocity to the body, unless inside the physics step or kinematic.
    void PushVelocity();
    /// Both bodies' modes against the brick groups for the current flags.
    void ApplyBrickModes();
    void DropFinishedEffects();
    /// The picture's animation timer becomes a copy under the named timer.
    void RehangPictureTimer(const wchar_t* parentId);
    /// Scale of the picture's own size to the body's.
    brio::misc::Matrix<float> PictureScale() const;

    brio::graphics::CImage m_Picture;
    physics::CPhysicsBody m_Body;
    float m_SquaredSpeed = 10.0f;
    brio::misc::Vector<float> m_Velocity;
    brio::misc::Matrix<float> m_Orientation = brio::misc::MatrixIdentity();
    int m_SizeIndex = 2;
    std::unique_ptr<physics::CPhysicsBody> m_Sensor;
    std::list<BallEffectPtr> m_BallEffects;
    boost::intrusive_ptr<CPointLight> m_Light;
    float m_LightInner = 0;
    float m_LightOuter = 0;
    CCompositeParticleSystem m_Trail;
    brio::graphics::Color m_LightColor{0, 0, 0, 0};
    const brio::graphics::CAnimatedTexture* m_OwnTexture = nullptr;
    // Copies of the template's descriptions, shared with clones; null for none.
    std::shared_ptr<const brio::core::CSettingsGroup> m_TrailDefinition;
    std::shared_ptr<const brio::core::CSettingsGroup> m_SparkDefinition;
    float m_SpeedFactor = 1.0f;
    float m_ExtraSpeed = 0;
    std::uint32_t m_Flags = 0;
    brio::core::CTimer* m_Timer = nullptr;
    float m_Acceleration = 0;
    float m_MaxSpeed = 0;
    float m_MinSpeed = 0;
    float m_FullRotationTime = 1000;
    float m_StopRotationTime = 500;
    float m_RotationMultiplier = 1;
    float m_RotationAddend = 0;
};

}  // namespace tarn
