// A game object's rigid body: one shape (box, convex triangle or sphere) in the physics scene, owned
// by the object whose members the reports call. All quantities are in pixels (positions, sizes,
// velocities in pixels per second, forces in mass times pixels per second squared); angles in
// radians. Refused input (a size that is not positive, a degenerate shape) leaves the body as it was
// and logs one line on "physics". Main thread only; never inside a report's own Box2D callback.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "game/physics/collision_rules.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace tarn::physics {

class IPhysicsOwner;
class CPhysicsManager;

constexpr int ShapeNone = 0;
constexpr int ShapeBox = 1;
constexpr int ShapeTriangle = 2;
constexpr int ShapeSphere = 3;

/// No linear or angular damping (every other body has 0.8).
constexpr std::uint32_t FlagNoDamping = 1;
/// Moved only by SetPos; velocities and forces do nothing.
constexpr std::uint32_t FlagKinematic = 2;
/// Stored only: no meaning is given to these two.
constexpr std::uint32_t FlagActor4 = 4;
constexpr std::uint32_t FlagActor16 = 16;
/// The shape is a trigger: it overlaps and reports, but does not collide.
constexpr std::uint32_t FlagTrigger = 8;

constexpr int PlaneFree = 0;
constexpr int PlaneNoMovement = 1;
constexpr int PlaneNoRotation = 2;
constexpr int PlaneRestrained = 3;

/// (w/50, h/26) for a box, (w/50, w/50) otherwise: pictures are made at 50 by 26 (box) or 50.
brio::misc::Vector<float> ImageScaleOfShape(int kind, float width, float height);
/// From a picture's corner to the centre of mass of a shape of that size: (w/2, h/2), (w/2, h/1.5)
/// for the triangle.
brio::misc::Vector<float> CenterOffsetOfShape(int kind, float width, float height);

class CPhysicsBody {
public:
    /// Registers with CPhysicsManager::Instance(); owner may be null (no reports reach it). Past the
    /// scene's MaxBodies the body stays out of it: no shape, nothing moves it (logged once).
    explicit CPhysicsBody(IPhysicsOwner* owner);
    /// Frees the body and its joints; pending reports of it are dropped.
    ~CPhysicsBody();
    CPhysicsBody(const CPhysicsBody&) = delete;
    CPhysicsBody& operator=(const CPhysicsBody&) = delete;

    IPhysicsOwner* GetOwner() const { return m_Owner; }

    /// Replaces the shape, keeping pose and velocity: a box of size.x by size.y, the triangle with its
    /// apex up and its base below the centroid at the body's position, or a sphere of diameter
    /// size.x. False (logged) for a kind out of range or a size that is not at least MinShapeSize.
    bool CreateShape(int kind, const brio::misc::Vector<float>& size);
    int GetShapeKind() const { return m_ShapeKind; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    brio::misc::Vector<float> GetSize() const { return {m_Width, m_Height}; }

    /// Each sets or clears one flag once and applies it.
    void RaiseFlag(std::uint32_t flag);
    void ClearFlag(std::uint32_t flag);
    bool IsFlag(std::uint32_t flag) const { return (m_Flags & flag) != 0; }
    std::uint32_t GetFlags() const { return m_Flags; }
    bool IsKinematic() const { return IsFlag(FlagKinematic); }
    /// Taken out of the scene by its bound on moving bodies until there is room again: it neither
    /// moves nor meets anything meanwhile.
    bool IsHeld() const { return m_Held; }

    /// 0 free, 1 no movement, 2 no rotation, 3 movement along the restrain direction only.
    bool SetPlaneJointMode(int mode);
    int GetPlaneJointMode() const { return m_PlaneJointMode; }
    /// Normalised; false (logged) for a zero or non-finite direction.
    bool SetRestrainDirection(const brio::misc::Vector<float>& direction);
    const brio::misc::Vector<float>& GetRestrainDirection() const { return m_RestrainDirection; }

    /// Joins a collision group (0 to GroupCount - 1) under the rule table.
    bool SetGroup(int group);
    int GetGroup() const { return m_Group; }
    /// This body's mode against a group (GroupModeTable, GroupModeReport, GroupModeIgnore).
    int GetGroupMode(int group) const { return m_GroupModes[group]; }

    /// Ignored within 0.001 of the current mass; a mass that is not positive is refused (logged).
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    /// Ignored when both are within 0.1 of the current size; a sphere takes w as its diameter.
    void SetSize(float w, float h);

    /// Ignored within 0.1 of the current position. With kinematicMove a kinematic body is driven to
    /// the point over the next step (it pushes what it meets); otherwise the body is placed there.
    void SetPos(float x, float y, bool kinematicMove = false);
    brio::misc::Vector<float> GetPos() const;
    brio::misc::Vector<float> GetVelocity() const;
    /// Nothing for a kinematic body.
    void SetVelocity(float x, float y);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float w);

    /// An impulse at a point of the scene; nothing for a kinematic body.
    void AddForceAtPos(const brio::misc::Vector<float>& force, const brio::misc::Vector<float>& point);
    /// A force acting through the next step; nothing for a kinematic body.
    void AddContinuousForceAtPos(const brio::misc::Vector<float>& force, const brio::misc::Vector<float>& point);

    /// Becomes a copy of other owned by owner: shape, size, mass, group, plane-joint mode, pose,
    /// velocities and flags.
    void CopyFrom(IPhysicsOwner* owner, const CPhysicsBody& other);

    /// The rotation of the body, no translation.
    brio::misc::Matrix<float> GetTransform() const;
    /// Takes the rotation part of a 2-D matrix.
    void SetOrientation(const brio::misc::Matrix<float>& m);
    float GetAngle() const;

    /// Places a picture of the body's size on the body: translation by (-w/2, -h/2) (-h/1.5 for the
    /// triangle), the body's rotation, translation to its position.
    brio::misc::Matrix<float> GetDrawTransform() const;
    /// (w/50, h/26) for a box, (w/50, w/50) otherwise: pictures are made at 50 by 26 (box) or 50.
    brio::misc::Vector<float> GetImageScale() const;
    /// From the picture's corner to the body's centre of mass: (w/2, h/2), (w/2, h/1.5) for the
    /// triangle. Scale, then this, then GetDrawTransform puts a point given about the centre on the body.
    brio::misc::Vector<float> GetCenterOffset() const;

    bool IntersectsCircle(const brio::misc::Vector<float>& centre, float radius) const;

    /// Smallest width or height a shape may have, in pixels.
    static constexpr float MinShapeSize = 0.5f;

private:
    friend class CPhysicsManager;

    void CreateBody();
    /// The scene is going: forget the Box2D objects without destroying them.
    void DetachFromScene();
    bool BuildFixture(int kind, float w, float h);
    void ApplyFlags(std::uint32_t changed);
    void ApplyType();
    void ApplyDamping();
    void ApplyMass();
    void ApplyGroup();
    void ApplyPlaneJoint();
    void DestroyPlaneJoint();

    IPhysicsOwner* m_Owner;
    bool m_Registered = false;
    bool m_Held = false;
    b2Body* m_Body = nullptr;
    b2Fixture* m_Fixture = nullptr;
    b2Joint* m_PlaneJoint = nullptr;
    int m_ShapeKind = ShapeNone;
    float m_Width = 0;
    float m_Height = 0;
    float m_Mass = 1;
    std::uint32_t m_Flags = 0;
    int m_PlaneJointMode = PlaneFree;
    brio::misc::Vector<float> m_RestrainDirection{1, 0};
    int m_Group = GroupNone;
    std::array<std::uint8_t, GroupCount> m_GroupModes{};
    // A kinematic move waiting for the next step (pixels).
    bool m_MovePending = false;
    brio::misc::Vector<float> m_MoveTarget;
};

}  // namespace tarn::physics
