#include "game/physics/physics_body.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/physics/convex_cooker.h"
#include "game/physics/memory_stream.h"
#include "game/physics/physics_manager.h"
#include "game/physics/physics_units.h"

namespace tarn::physics {

using brio::misc::Matrix;
using brio::misc::Vector;

namespace {

constexpr float Damping = 0.8f;
constexpr float Friction = 0.3f;
// A cooked hull must be well clear of what Box2D takes for a degenerate polygon (square metres).
constexpr float MinHullArea = 1e-6f;
// Pictures are drawn at these sizes and scaled to the body.
constexpr float PictureWidth = 50.0f;
constexpr float BoxPictureHeight = 26.0f;

bool IsValidSize(float v) { return std::isfinite(v) && v >= CPhysicsBody::MinShapeSize; }

}  // namespace

CPhysicsBody::CPhysicsBody(IPhysicsOwner* owner) : m_Owner(owner) {
    CPhysicsManager& manager = CPhysicsManager::Instance();
    if (!manager.HasRoomForBody()) return;  // out of the scene, as after DetachFromScene
    manager.m_Bodies.push_back(this);
    m_Registered = true;
    CreateBody();
}

CPhysicsBody::~CPhysicsBody() {
    if (!m_Registered) return;
    CPhysicsManager& manager = CPhysicsManager::Instance();
    manager.OnBodyDestroyed(*this);
    DestroyPlaneJoint();
    if (m_Body) manager.GetWorld().DestroyBody(m_Body);
}

void CPhysicsBody::CreateBody() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.allowSleep = false;
    def.linearDamping = Damping;
    def.angularDamping = Damping;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = CPhysicsManager::Instance().GetWorld().CreateBody(&def);
}

void CPhysicsBody::DetachFromScene() {
    m_Body = nullptr;
    m_Fixture = nullptr;
    m_PlaneJoint = nullptr;
    m_ShapeKind = ShapeNone;
    m_MovePending = false;
    m_Registered = false;
    m_Held = false;
}

bool CPhysicsBody::CreateShape(int kind, const Vector<float>& size) {
    if (kind != ShapeBox && kind != ShapeTriangle && kind != ShapeSphere) {
        GetLog().LogFormat(brio::core::Warning, "CreateShape: unknown shape kind %d", kind);
        return false;
    }
    const float w = size.x;
    const float h = kind == ShapeSphere ? size.x : size.y;
    if (!IsValidSize(w) || !IsValidSize(h)) {
        GetLog().LogFormat(brio::core::Warning, "CreateShape: size %g by %g refused for shape kind %d", w, h,
                           kind);
        return false;
    }
    if (!m_Body || !BuildFixture(kind, w, h)) return false;
    m_ShapeKind = kind;
    m_Width = w;
    m_Height = h;
    ApplyGroup();
    ApplyMass();
    return true;
}

bool CPhysicsBody::BuildFixture(int kind, float w, float h) {
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    if (kind == ShapeBox) {
        polygon.SetAsBox(w / 2 / PixelsPerMetre, h / 2 / PixelsPerMetre);
        def.shape = &polygon;
    } else if (kind == ShapeTriangle) {
        // Apex up, base down, the centroid on the body's position.
        const Vector<float> points[3] = {{0, -h * 2 / 3 / PixelsPerMetre},
                                         {-w / 2 / PixelsPerMetre, h / 3 / PixelsPerMetre},
                                         {w / 2 / PixelsPerMetre, h / 3 / PixelsPerMetre}};
        MemoryWriteBuffer writer;
        Vector<float> hull[MaxHullPoints];
        int count = 0;
        if (CookConvexHull(points, 3, b2_linearSlop, MinHullArea, writer)) {
            MemoryReadBuffer reader(writer.GetData(), writer.GetSize());
            count = ReadConvexHull(reader, hull);
        }
        if (count == 0) {
            GetLog().LogFormat(brio::core::Warning, "CreateShape: triangle %g by %g is degenerate", w, h);
            return false;
        }
        b2Vec2 vertices[MaxHullPoints];
        for (int i = 0; i < count; ++i) vertices[i].Set(hull[i].x, hull[i].y);
        polygon.Set(vertices, count);
        def.shape = &polygon;
    } else {
        circle.m_radius = w / 2 / PixelsPerMetre;
        def.shape = &circle;
    }
    def.density = 1.0f;
    def.friction = Friction;
    def.isSensor = IsFlag(FlagTrigger);
    if (m_Fixture) m_Body->DestroyFixture(m_Fixture);
    m_Fixture = m_Body->CreateFixture(&def);
    return true;
}

void CPhysicsBody::RaiseFlag(std::uint32_t flag) {
    const std::uint32_t changed = flag & ~m_Flags;
    m_Flags |= flag;
    ApplyFlags(changed);
}

void CPhysicsBody::ClearFlag(std::uint32_t flag) {
    const std::uint32_t changed = flag & m_Flags;
    m_Flags &= ~flag;
    ApplyFlags(changed);
}

void CPhysicsBody::ApplyFlags(std::uint32_t changed) {
    if (!m_Body) return;
    if (changed & FlagNoDamping) ApplyDamping();
    if (changed & FlagKinematic) {
        m_MovePending = false;
        ApplyType();
    }
    if ((changed & FlagTrigger) && m_ShapeKind != ShapeNone) {
        // A new fixture, so that overlaps begin afresh as contacts or as trigger overlaps.
        BuildFixture(m_ShapeKind, m_Width, m_Height);
        ApplyGroup();
        ApplyMass();
    }
}

void CPhysicsBody::ApplyDamping() {
    const float damping = IsFlag(FlagNoDamping) ? 0.0f : Damping;
    m_Body->SetLinearDamping(damping);
    m_Body->SetAngularDamping(damping);
}

void CPhysicsBody::ApplyType() {
    const b2BodyType type = IsKinematic()                          ? b2_kinematicBody
                            : m_PlaneJointMode == PlaneNoMovement ? b2_staticBody
                                                                  : b2_dynamicBody;
    if (m_Body->GetType() == type) return;
    m_Body->SetType(type);
    if (type != b2_dynamicBody) {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0);
    }
    ApplyMass();
}

void CPhysicsBody::ApplyMass() {
    if (!m_Fixture || m_Body->GetType() != b2_dynamicBody) return;
    b2MassData data;
    m_Fixture->GetMassData(&data);
    if (!(data.mass > 0)) return;
    const float k = m_Mass / data.mass;
    data.mass = m_Mass;
    data.I *= k;
    m_Body->SetMassData(&data);
}

void CPhysicsBody::ApplyGroup() {
    if (!m_Body) return;
    const bool ball = m_Group == GroupBalls;
    m_Body->SetBullet(ball);
    if (!m_Fixture) return;
    // Balls bounce off everything without losing speed; the reports decide their direction.
    m_Fixture->SetFriction(ball ? 0.0f : Friction);
    m_Fixture->SetRestitution(ball ? 1.0f : 0.0f);
    m_Fixture->Refilter();
}

void CPhysicsBody::DestroyPlaneJoint() {
    if (m_PlaneJoint && m_Body) CPhysicsManager::Instance().GetWorld().DestroyJoint(m_PlaneJoint);
    m_PlaneJoint = nullptr;
}

void CPhysicsBody::ApplyPlaneJoint() {
    if (!m_Body) return;
    DestroyPlaneJoint();
    ApplyType();
    m_Body->SetFixedRotation(m_PlaneJointMode == PlaneNoRotation);
    if (m_PlaneJointMode == PlaneRestrained) {
        CPhysicsManager& manager = CPhysicsManager::Instance();
        b2PrismaticJointDef def;
        def.Initialize(manager.GetGround(), m_Body, m_Body->GetPosition(),
                       b2Vec2(m_RestrainDirection.x, m_RestrainDirection.y));
        m_PlaneJoint = manager.GetWorld().CreateJoint(&def);
    }
    ApplyMass();
}

bool CPhysicsBody::SetPlaneJointMode(int mode) {
    if (mode < PlaneFree || mode > PlaneRestrained) {
        GetLog().LogFormat(brio::core::Warning, "SetPlaneJointMode: unknown mode %d", mode);
        return false;
    }
    m_PlaneJointMode = mode;
    ApplyPlaneJoint();
    return true;
}

bool CPhysicsBody::SetRestrainDirection(const Vector<float>& direction) {
    const float length = std::sqrt(direction.ModSqr());
    if (!std::isfinite(length) || length < 1e-6f) {
        GetLog().LogFormat(brio::core::Warning, "SetRestrainDirection: direction (%g, %g) refused", direction.x,
                           direction.y);
        return false;
    }
    m_RestrainDirection = direction / length;
    if (m_PlaneJointMode == PlaneRestrained) ApplyPlaneJoint();
    return true;
}

bool CPhysicsBody::SetGroup(int group) {
    if (group < 0 || group >= GroupCount) {
        GetLog().LogFormat(brio::core::Warning, "SetGroup: unknown group %d", group);
        return false;
    }
    m_Group = group;
    ApplyGroup();
    return true;
}

void CPhysicsBody::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) {
        GetLog().LogFormat(brio::core::Warning, "SetMass: mass %g refused", mass);
        return;
    }
    if (std::fabs(mass - m_Mass) < 0.001f) return;
    m_Mass = mass;
    ApplyMass();
}

void CPhysicsBody::SetSize(float w, float h) {
    if (m_ShapeKind == ShapeSphere) h = w;
    if (std::fabs(w - m_Width) < 0.1f && std::fabs(h - m_Height) < 0.1f) return;
    if (m_ShapeKind == ShapeNone) {
        GetLog().LogString(brio::core::Warning, "SetSize: the body has no shape");
        return;
    }
    CreateShape(m_ShapeKind, Vector<float>(w, h));
}

void CPhysicsBody::SetPos(float x, float y, bool kinematicMove) {
    if (!m_Body) return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        GetLog().LogFormat(brio::core::Warning, "SetPos: position (%g, %g) refused", x, y);
        return;
    }
    const Vector<float> current = m_MovePending ? m_MoveTarget : GetPos();
    if (std::fabs(x - current.x) < 0.1f && std::fabs(y - current.y) < 0.1f) return;
    if (kinematicMove && IsKinematic()) {
        m_MoveTarget = Vector<float>(x, y);
        m_MovePending = true;
        CPhysicsManager::Instance().QueueMove(*this);
        return;
    }
    m_MovePending = false;
    m_Body->SetTransform(ToMetres(Vector<float>(x, y)), m_Body->GetAngle());
    if (m_PlaneJointMode == PlaneRestrained) ApplyPlaneJoint();
}

Vector<float> CPhysicsBody::GetPos() const { return m_Body ? ToPixels(m_Body->GetPosition()) : Vector<float>(); }

Vector<float> CPhysicsBody::GetVelocity() const {
    return m_Body ? ToPixels(m_Body->GetLinearVelocity()) : Vector<float>();
}

void CPhysicsBody::SetVelocity(float x, float y) {
    if (!m_Body || IsKinematic()) return;
    m_Body->SetLinearVelocity(ToMetres(Vector<float>(x, y)));
}

float CPhysicsBody::GetAngularVelocity() const { return m_Body ? m_Body->GetAngularVelocity() : 0.0f; }

void CPhysicsBody::SetAngularVelocity(float w) {
    if (!m_Body || IsKinematic()) return;
    m_Body->SetAngularVelocity(w);
}

void CPhysicsBody::AddForceAtPos(const Vector<float>& force, const Vector<float>& point) {
    if (!m_Body || IsKinematic()) return;
    m_Body->ApplyLinearImpulse(ToMetres(force), ToMetres(point), true);
}

void CPhysicsBody::AddContinuousForceAtPos(const Vector<float>& force, const Vector<float>& point) {
    if (!m_Body || IsKinematic()) return;
    m_Body->ApplyForce(ToMetres(force), ToMetres(point), true);
}

void CPhysicsBody::CopyFrom(IPhysicsOwner* owner, const CPhysicsBody& other) {
    m_Owner = owner;
    m_Flags = other.m_Flags;
    m_Mass = other.m_Mass;
    m_Group = other.m_Group;
    m_PlaneJointMode = other.m_PlaneJointMode;
    m_RestrainDirection = other.m_RestrainDirection;
    if (!m_Body || !other.m_Body) return;
    m_MovePending = false;
    ApplyDamping();
    if (other.m_ShapeKind != ShapeNone && BuildFixture(other.m_ShapeKind, other.m_Width, other.m_Height)) {
        m_ShapeKind = other.m_ShapeKind;
        m_Width = other.m_Width;
        m_Height = other.m_Height;
    }
    m_Body->SetTransform(other.m_Body->GetPosition(), other.m_Body->GetAngle());
    ApplyPlaneJoint();
    ApplyGroup();
    m_Body->SetLinearVelocity(other.m_Body->GetLinearVelocity());
    m_Body->SetAngularVelocity(other.m_Body->GetAngularVelocity());
}

float CPhysicsBody::GetAngle() const { return m_Body ? m_Body->GetAngle() : 0.0f; }

Matrix<float> CPhysicsBody::GetTransform() const { return brio::misc::MatrixRotation(GetAngle()); }

void CPhysicsBody::SetOrientation(const Matrix<float>& m) {
    const float angle = std::atan2(m(0, 1), m(0, 0));
    if (!m_Body || !std::isfinite(angle)) return;
    m_Body->SetTransform(m_Body->GetPosition(), angle);
    if (m_PlaneJointMode == PlaneRestrained) ApplyPlaneJoint();
}

Matrix<float> CPhysicsBody::GetDrawTransform() const {
    const Vector<float> pos = GetPos();
    const Vector<float> centre = GetCenterOffset();
    return brio::misc::MatrixTranslation(-centre.x, -centre.y) * brio::misc::MatrixRotation(GetAngle()) *
           brio::misc::MatrixTranslation(pos.x, pos.y);
}

Vector<float> ImageScaleOfShape(int kind, float width, float height) {
    if (kind == ShapeBox) return {width / PictureWidth, height / BoxPictureHeight};
    return {width / PictureWidth, width / PictureWidth};
}

Vector<float> CenterOffsetOfShape(int kind, float width, float height) {
    return {width / 2, kind == ShapeTriangle ? height / 1.5f : height / 2};
}

Vector<float> CPhysicsBody::GetImageScale() const {
    return ImageScaleOfShape(m_ShapeKind, m_Width, m_Height);
}

Vector<float> CPhysicsBody::GetCenterOffset() const {
    return CenterOffsetOfShape(m_ShapeKind, m_Width, m_Height);
}

bool CPhysicsBody::IntersectsCircle(const Vector<float>& centre, float radius) const {
    if (!m_Fixture || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return false;
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f) / PixelsPerMetre;
    const b2Transform at(ToMetres(centre), b2Rot(0));
    return b2TestOverlap(m_Fixture->GetShape(), 0, &circle, 0, m_Body->GetTransform(), at);
}

}  // namespace tarn::physics
