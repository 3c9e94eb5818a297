#include "game/physics/physics_manager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/log_client.h"
#include "engine/graphics/renderer.h"
#include "game/physics/physics_body.h"
#include "game/physics/physics_owner.h"
#include "game/physics/physics_units.h"

namespace tarn::physics {

using brio::misc::Rect;
using brio::misc::Vector;

brio::core::CSubSystemLogClient& GetLog() {
    static brio::core::CSubSystemLogClient channel(&brio::core::GetLogProject(), L"physics");
    return channel;
}

namespace {

// Longest sub-step, and the share of Box2D's per-step translation limit a body may use in one.
constexpr float MaxSubStepSeconds = 1.0f / 30.0f;
constexpr float TranslationShare = 0.75f;
constexpr int MaxSubSteps = 64;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
constexpr int CircleOutlinePoints = 16;

/// Processor time of the calling thread: what the step costs, which a busy machine does not lengthen.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Whether within; the first time not, the text (of the bound) is logged, and logged marks it.
bool LogOnce(bool within, bool& logged, const char* text, std::size_t bound) {
    if (within) return true;
    if (!logged) GetLog().LogFormat(brio::core::Error, text, bound);
    logged = true;
    return false;
}

int GroupOf(b2Fixture* f) {
    const CPhysicsBody* body = BodyOf(f->GetBody());
    return body ? body->GetGroup() : static_cast<int>(f->GetUserData().pointer);
}

ReportRole RoleOf(const CPhysicsBody& body) {
    const IPhysicsOwner* owner = body.GetOwner();
    return owner ? owner->GetTypeId().Role : ReportRole::None;
}

/// The share of the path p0 -> p1 at which a circle of radius r first touches the top of an upright
/// box (size w by h) whose centre moves from c0 to c1 meanwhile, coming from above; negative when it
/// does not within the path.
float TopEntry(const Vector<float>& p0, const Vector<float>& p1, float r, const Vector<float>& c0,
               const Vector<float>& c1, float w, float h) {
    // Both move evenly within the step: the ball's path is taken relative to the box's centre.
    const Vector<float> q0 = p0 - c0, q1 = p1 - c1;
    const float top = -h / 2 - r;
    if (q0.y >= top || q1.y < top) return -1;
    const float t = (top - q0.y) / (q1.y - q0.y);
    const float x = q0.x + (q1.x - q0.x) * t;
    return std::fabs(x) <= w / 2 + r ? t : -1;
}

CollisionRule RuleOf(b2Fixture* a, b2Fixture* b) {
    const CPhysicsBody* bodyA = BodyOf(a->GetBody());
    const CPhysicsBody* bodyB = BodyOf(b->GetBody());
    const int groupA = GroupOf(a);
    const int groupB = GroupOf(b);
    return ResolveRule(groupA, bodyA ? bodyA->GetGroupMode(groupB) : GroupModeTable, groupB,
                       bodyB ? bodyB->GetGroupMode(groupA) : GroupModeTable);
}

}  // namespace

// Box2D's filter and listener. Both only decide and record: they never touch the world.
class CPhysicsManager::Callbacks : public b2ContactFilter, public b2ContactListener {
public:
    explicit Callbacks(CPhysicsManager& manager) : m_Manager(manager) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return RuleOf(a, b) != CollisionRule::Ignore; }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (RuleOf(a, b) != CollisionRule::Report) return;
        ReportEvent e;
        e.BodyA = BodyOf(a->GetBody());
        e.BodyB = BodyOf(b->GetBody());
        e.VelocityA = ToPixels(a->GetBody()->GetLinearVelocity());
        e.VelocityB = ToPixels(b->GetBody()->GetLinearVelocity());
        if (a->IsSensor() || b->IsSensor()) {
            e.EventKind = ReportEvent::TriggerEnter;
            Stays.push_back({contact, Frame});
        } else {
            e.EventKind = ReportEvent::Contact;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            const int count = contact->GetManifold()->pointCount;
            b2Vec2 point(0, 0);
            for (int i = 0; i < count; ++i) point += manifold.points[i];
            if (count > 0) point *= 1.0f / static_cast<float>(count);
            e.Point = ToPixels(point);
            e.Normal = Vector<float>(manifold.normal.x, manifold.normal.y);
        }
        m_Manager.m_Events.push_back(e);
    }

    void EndContact(b2Contact* contact) override {
        auto it = std::find_if(Stays.begin(), Stays.end(), [&](const Stay& s) { return s.Contact == contact; });
        if (it != Stays.end()) Stays.erase(it);
    }

    struct Stay {
        b2Contact* Contact;
        std::uint64_t Frame;  // the frame in which the overlap began
    };
    std::vector<Stay> Stays;
    std::uint64_t Frame = 0;

private:
    CPhysicsManager& m_Manager;
};

CPhysicsManager& CPhysicsManager::Instance() {
    // Never destroyed: bodies held by static objects may outlive any destruction order.
    static CPhysicsManager* const instance = new CPhysicsManager();
    return *instance;
}

CPhysicsManager::CPhysicsManager() : m_Callbacks(std::make_unique<Callbacks>(*this)) {}

CPhysicsManager::~CPhysicsManager() { Release(); }

b2World& CPhysicsManager::GetWorld() {
    if (!m_World) {
        m_World = std::make_unique<b2World>(b2Vec2(0, 0));
        m_World->SetContactFilter(m_Callbacks.get());
        m_World->SetContactListener(m_Callbacks.get());
        m_World->SetAutoClearForces(false);
        m_World->SetAllowSleeping(false);
        b2BodyDef def;
        def.type = b2_staticBody;
        m_Ground = m_World->CreateBody(&def);
    }
    return *m_World;
}

b2Body* CPhysicsManager::GetGround() {
    GetWorld();
    return m_Ground;
}

void CPhysicsManager::SetLevelRect(const Rect<float>& rect) {
    m_LevelRect = rect;
    if (m_Walls) CreateWalls();
}

void CPhysicsManager::RemoveWalls() {
    if (m_Walls) m_World->DestroyBody(m_Walls);
    m_Walls = nullptr;
}

void CPhysicsManager::CreateWalls() {
    b2World& world = GetWorld();
    RemoveWalls();
    b2BodyDef def;
    def.type = b2_staticBody;
    m_Walls = world.CreateBody(&def);

    const Rect<float>& r = m_LevelRect;
    const float left = std::min(SceneBounds.x, r.x);
    const float right = std::max(SceneBounds.x + SceneBounds.width, r.x + r.width);
    const float top = std::min(SceneBounds.y, r.y);
    const float bottom = std::max(SceneBounds.y + SceneBounds.height, r.y + r.height);
    struct Wall {
        Vector<float> From, To;
        int Group;
    };
    const Wall walls[] = {
        {{r.x, top}, {r.x, bottom}, GroupWalls},
        {{r.x + r.width, top}, {r.x + r.width, bottom}, GroupWalls},
        {{left, r.y}, {right, r.y}, GroupWalls},
        {{left, r.y + r.height}, {right, r.y + r.height}, GroupFloor},
    };
    for (const Wall& wall : walls) {
        b2EdgeShape edge;
        edge.SetTwoSided(ToMetres(wall.From), ToMetres(wall.To));
        b2FixtureDef fd;
        fd.shape = &edge;
        fd.friction = 0.3f;
        fd.userData.pointer = static_cast<uintptr_t>(wall.Group);
        m_Walls->CreateFixture(&fd);
    }
}

bool CPhysicsManager::SetActorGroupMode(CPhysicsBody& body, int group, int mode) {
    if (group < 0 || group >= GroupCount || mode < GroupModeTable || mode > GroupModeIgnore) {
        GetLog().LogFormat(brio::core::Warning, "SetActorGroupMode: group %d, mode %d refused", group, mode);
        return false;
    }
    body.m_GroupModes[group] = static_cast<std::uint8_t>(mode);
    if (body.m_Fixture) body.m_Fixture->Refilter();
    return true;
}

bool CPhysicsManager::CreateJoint(CPhysicsBody& a, CPhysicsBody& b, bool fixed, const Vector<float>& anchor) {
    if (&a == &b) {
        GetLog().LogString(brio::core::Warning, "CreateJoint: a body cannot be joined to itself");
        return false;
    }
    if (!a.m_Fixture || !b.m_Fixture) {
        GetLog().LogString(brio::core::Warning, "CreateJoint: a body without a shape cannot be joined");
        return false;
    }
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
        GetLog().LogString(brio::core::Warning, "CreateJoint: the anchor is not a number");
        return false;
    }
    if (!HasRoomForJoint()) return false;
    if (fixed) {
        b2WeldJointDef def;
        def.Initialize(a.m_Body, b.m_Body, ToMetres(anchor));
        GetWorld().CreateJoint(&def);
    } else {
        b2RevoluteJointDef def;
        def.Initialize(a.m_Body, b.m_Body, ToMetres(anchor));
        GetWorld().CreateJoint(&def);
    }
    return true;
}

void CPhysicsManager::QueueMove(CPhysicsBody& body) {
    if (std::find(m_Moves.begin(), m_Moves.end(), &body) == m_Moves.end()) m_Moves.push_back(&body);
}

bool CPhysicsManager::HasRoomForBody() {
    return LogOnce(m_Bodies.size() < MaxBodies, m_BodiesRefused,
                   "The scene holds %zu bodies at most: more are left out of it", MaxBodies);
}

bool CPhysicsManager::HasRoomForJoint() {
    return LogOnce(static_cast<std::size_t>(GetWorld().GetJointCount()) < MaxJoints, m_JointsRefused,
                   "The scene holds %zu joints at most: more are refused", MaxJoints);
}

namespace {

/// Whether the step moves the body: dynamic, or kinematic and driven this step (its move set its
/// velocity). Held and shapeless bodies are out of the step.
bool Moves(const b2Body* b) {
    if (!b->IsEnabled() || !b->GetFixtureList()) return false;
    if (b->GetType() == b2_dynamicBody) return true;
    return b->GetType() == b2_kinematicBody &&
           (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0);
}

bool IsBall(b2Body* b) {
    const CPhysicsBody* body = BodyOf(b);
    return body && RoleOf(*body) == ReportRole::Ball;
}

}  // namespace

std::size_t CPhysicsManager::CountMovingBodies() const {
    std::size_t moving = 0;
    if (m_World)
        for (const b2Body* b = m_World->GetBodyList(); b; b = b->GetNext()) moving += Moves(b);
    return moving;
}

void CPhysicsManager::HoldMovingBodies() {
    std::size_t moving = CountMovingBodies();
    // The last held goes first: a ball before the bodies held with it, held bodies before older holds.
    while (!m_Held.empty() && moving < MaxMovingBodies) {
        CPhysicsBody* body = m_Held.back();
        m_Held.pop_back();
        body->m_Held = false;
        body->m_Body->SetEnabled(true);
        ++moving;
    }
    if (LogOnce(moving <= MaxMovingBodies, m_MovingHeld,
                "The scene moves %zu bodies at most: the newest past them are held", MaxMovingBodies))
        return;
    // The world lists its newest bodies first; balls are held only when the rest do not make room.
    for (const bool balls : {false, true}) {
        for (b2Body* b = m_World->GetBodyList(); b && moving > MaxMovingBodies; b = b->GetNext()) {
            CPhysicsBody* body = BodyOf(b);
            if (!body || !Moves(b) || IsBall(b) != balls) continue;
            --moving;
            if (b->GetType() == b2_kinematicBody) {  // skips its move: it stands this step
                b->SetLinearVelocity(b2Vec2(0, 0));
                b->SetAngularVelocity(0);
                continue;
            }
            b->SetEnabled(false);
            body->m_Held = true;
            m_Held.push_back(body);
        }
    }
}

void CPhysicsManager::Simulate(float ms) {
    m_StepStart = ThreadTime();
    b2World& world = GetWorld();
    m_InsideStep = true;
    ++m_Callbacks->Frame;
    m_LastSubSteps = 0;
    if (!(ms > 0) || !std::isfinite(ms)) return;
    const float dt = ms / 1000.0f;

    for (CPhysicsBody* body : m_Moves) {
        if (body->m_Body && body->IsKinematic())
            body->m_Body->SetLinearVelocity(1.0f / dt * (ToMetres(body->m_MoveTarget) - body->m_Body->GetPosition()));
    }

    m_BallStarts.clear();
    m_BoardStarts.clear();
    for (CPhysicsBody* body : m_Bodies) {
        if (!body->m_Fixture) continue;
        const ReportRole role = RoleOf(*body);
        if (role == ReportRole::Ball && !body->IsFlag(FlagTrigger))
            m_BallStarts.emplace_back(body, body->GetPos());
        if (role != ReportRole::Board) continue;
        // A board is put where the player moves it between two steps: it goes there from where the
        // last step left it while the balls make their way of this step.
        const auto last = std::find_if(m_BoardEnds.begin(), m_BoardEnds.end(),
                                       [body](const auto& end) { return end.first == body; });
        m_BoardStarts.emplace_back(body, last != m_BoardEnds.end() ? last->second : body->GetPos());
    }

    HoldMovingBodies();
    float maxSpeed = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) maxSpeed = std::max(maxSpeed, b->GetLinearVelocity().Length());
    int steps = static_cast<int>(std::ceil(maxSpeed * dt / (TranslationShare * b2_maxTranslation)));
    steps = std::max(steps, static_cast<int>(std::ceil(dt / MaxSubStepSeconds)));
    steps = std::clamp(steps, 1, MaxSubSteps);
    for (int i = 0; i < steps; ++i) world.Step(dt / static_cast<float>(steps), VelocityIterations, PositionIterations);
    world.ClearForces();
    m_LastSubSteps = steps;

    for (CPhysicsBody* body : m_Moves) {
        if (body->m_Body && body->IsKinematic()) body->m_Body->SetLinearVelocity(b2Vec2(0, 0));
        body->m_MovePending = false;
    }
    m_Moves.clear();
    CollectStays();
    SweepBallsOverBoards();
}

void CPhysicsManager::SweepBallsOverBoards() {
    auto samePair = [](const ReportEvent& e, const CPhysicsBody* board, const CPhysicsBody* ball) {
        return (e.BodyA == board && e.BodyB == ball) || (e.BodyA == ball && e.BodyB == board);
    };
    // An overlap that Box2D found only now was entered in the last step.
    for (ReportEvent& e : m_Events)
        for (const auto& [board, ball] : m_Swept)
            if (e.EventKind == ReportEvent::TriggerEnter && samePair(e, board, ball))
                e.EventKind = ReportEvent::TriggerStay;
    m_Swept.clear();
    // A fast ball can pass the board's trigger between two sub-steps, or come out past the height at
    // which the board still takes it: its path of the whole step is checked against the board's box
    // along the board's own path of the step.
    for (const auto& [board, boardStart] : m_BoardStarts) {
        if (!board->m_Fixture) continue;
        for (const auto& [ball, start] : m_BallStarts) {
            if (!ball->m_Fixture || RuleOf(ball->m_Fixture, board->m_Fixture) != CollisionRule::Report)
                continue;
            const Vector<float> end = ball->GetPos();
            const float t = TopEntry(start, end, ball->GetWidth() / 2, boardStart, board->GetPos(),
                                     board->GetWidth(), board->GetHeight());
            if (t < 0) continue;
            // The entry found along the path stands for the overlap Box2D saw at some sub-step.
            for (ReportEvent& seen : m_Events)
                if (seen.EventKind != ReportEvent::Contact && samePair(seen, board, ball))
                    seen.Released = true;
            m_Swept.emplace_back(board, ball);
            ReportEvent e;
            e.EventKind = ReportEvent::TriggerEnter;
            e.Swept = true;
            e.BodyA = board;
            e.BodyB = ball;
            e.Point = start + (end - start) * t;
            e.BoardPos = boardStart + (board->GetPos() - boardStart) * t;
            e.VelocityA = ToPixels(board->m_Body->GetLinearVelocity());
            e.VelocityB = ToPixels(ball->m_Body->GetLinearVelocity());
            m_Events.push_back(e);
        }
    }
    m_BallStarts.clear();
    m_BoardEnds.clear();
    for (const auto& [board, start] : m_BoardStarts) m_BoardEnds.emplace_back(board, board->GetPos());
    m_BoardStarts.clear();
}

void CPhysicsManager::CollectStays() {
    for (const Callbacks::Stay& stay : m_Callbacks->Stays) {
        if (stay.Frame == m_Callbacks->Frame) continue;
        b2Fixture* a = stay.Contact->GetFixtureA();
        b2Fixture* b = stay.Contact->GetFixtureB();
        if (RuleOf(a, b) != CollisionRule::Report) continue;
        ReportEvent e;
        e.EventKind = ReportEvent::TriggerStay;
        e.BodyA = BodyOf(a->GetBody());
        e.BodyB = BodyOf(b->GetBody());
        e.VelocityA = ToPixels(a->GetBody()->GetLinearVelocity());
        e.VelocityB = ToPixels(b->GetBody()->GetLinearVelocity());
        m_Events.push_back(e);
    }
}

void CPhysicsManager::FetchResults() {
    m_InsideStep = true;
    std::vector<ReportEvent> events;
    events.swap(m_Events);
    m_Dispatching = &events;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (!events[i].Released) m_Report.Dispatch(events[i]);
    m_Dispatching = nullptr;
    m_InsideStep = false;

    std::vector<std::function<void()>> callbacks;
    callbacks.swap(m_QueuedCallbacks);
    for (auto& callback : callbacks) callback();
    m_LastStepTime = ThreadTime() - m_StepStart;
}

void CPhysicsManager::QueueCallback(std::function<void()> callback) {
    if (m_InsideStep)
        m_QueuedCallbacks.push_back(std::move(callback));
    else
        callback();
}

void CPhysicsManager::OnBodyDestroyed(CPhysicsBody& body) {
    auto drop = [&](std::vector<ReportEvent>& events) {
        for (ReportEvent& e : events)
            if (e.BodyA == &body || e.BodyB == &body) e.Released = true;
    };
    drop(m_Events);
    if (m_Dispatching) drop(*m_Dispatching);
    m_Moves.erase(std::remove(m_Moves.begin(), m_Moves.end(), &body), m_Moves.end());
    m_Held.erase(std::remove(m_Held.begin(), m_Held.end(), &body), m_Held.end());
    m_Swept.erase(
        std::remove_if(m_Swept.begin(), m_Swept.end(),
                       [&body](const auto& pair) { return pair.first == &body || pair.second == &body; }),
        m_Swept.end());
    m_BoardEnds.erase(std::remove_if(m_BoardEnds.begin(), m_BoardEnds.end(),
                                     [&body](const auto& end) { return end.first == &body; }),
                      m_BoardEnds.end());
    auto it = std::find(m_Bodies.begin(), m_Bodies.end(), &body);
    if (it != m_Bodies.end()) {
        *it = m_Bodies.back();
        m_Bodies.pop_back();
    }
}

void CPhysicsManager::Release() {
    for (CPhysicsBody* body : m_Bodies) body->DetachFromScene();
    m_Bodies.clear();
    m_Moves.clear();
    m_Held.clear();
    m_BallStarts.clear();
    m_BoardStarts.clear();
    m_BoardEnds.clear();
    m_Swept.clear();
    m_Events.clear();
    m_QueuedCallbacks.clear();
    m_Callbacks->Stays.clear();
    m_Walls = nullptr;
    m_Ground = nullptr;
    m_World.reset();
    m_InsideStep = false;
    m_BodiesRefused = m_JointsRefused = m_MovingHeld = false;
}

std::vector<std::vector<Vector<float>>> CPhysicsManager::GetOutlines() const {
    std::vector<std::vector<Vector<float>>> outlines;
    if (!m_World) return outlines;
    for (const b2Body* b = m_World->GetBodyList(); b; b = b->GetNext()) {
        const b2Transform& xf = b->GetTransform();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            std::vector<Vector<float>> outline;
            const b2Shape* shape = f->GetShape();
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* poly = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < poly->m_count; ++i) outline.push_back(ToPixels(b2Mul(xf, poly->m_vertices[i])));
            } else if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                const b2Vec2 centre = b2Mul(xf, circle->m_p);
                for (int i = 0; i < CircleOutlinePoints; ++i) {
                    const float a = b2_pi * 2.0f * static_cast<float>(i) / CircleOutlinePoints;
                    outline.push_back(ToPixels(centre + circle->m_radius * b2Vec2(std::cos(a), std::sin(a))));
                }
            } else if (shape->GetType() == b2Shape::e_edge) {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                outline.push_back(ToPixels(b2Mul(xf, edge->m_vertex1)));
                outline.push_back(ToPixels(b2Mul(xf, edge->m_vertex2)));
            }
            outlines.push_back(std::move(outline));
        }
    }
    return outlines;
}

void CPhysicsManager::DebugRender(brio::graphics::CRenderer& renderer) {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app || app->GetSettings().GetChild(L"settings").GetValue(L"debug_render") != L"true") return;
    const brio::graphics::Color white(255, 255, 255, 255);
    for (const auto& outline : GetOutlines()) {
        if (outline.size() == 2) {
            renderer.RenderLine(outline[0], outline[1], white);
            continue;
        }
        for (std::size_t i = 0; i < outline.size(); ++i)
            renderer.RenderLine(outline[i], outline[(i + 1) % outline.size()], white);
    }
}

}  // namespace tarn::physics
