// game/physics: the physics scene over Box2D, its bodies, collision rules and reports.
// The physics scene: one Box2D world in metres behind a pixel interface (PixelsPerMetre), the walls
// around the level rectangle, the collision rules, joints, and the step with its reports. Each frame
// the game calls Simulate (milliseconds) and then FetchResults, which dispatches the step's contact and
// trigger reports on the main thread and then runs the queued callbacks. Report handlers may create,
// change and release bodies: the world is never changed inside Box2D's own callbacks.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "game/physics/physics_report.h"

class b2Body;
class b2World;

namespace brio::core {
class CSubSystemLogClient;
}
namespace brio::graphics {
class CRenderer;
}

namespace tarn::physics {

class CPhysicsBody;

/// The "physics" log channel.
brio::core::CSubSystemLogClient& GetLog();

/// Pixels to one metre of the simulation.
constexpr float PixelsPerMetre = 50.0f;

/// The most bodies, and the most joints, the scene holds: a body made past the first is left out of it
/// (inert, without shape), a joint past the second is refused, each logged once per scene. Far above
/// what a level may place (level_bounds.h) with its balls, bonuses and shots.
constexpr std::size_t MaxBodies = 6000;
constexpr std::size_t MaxJoints = 3000;
/// The most bodies with a shape the step moves: dynamic ones, and kinematic ones driven by a move
/// this step (a kinematic body standing still, as a static brick does, costs the step nothing). Past
/// it the newest are held, balls last: a dynamic body is taken out of the scene, a kinematic one
/// skips its move; held bodies are let go as room comes back (logged once per scene).
constexpr std::size_t MaxMovingBodies = 1500;

/// The scene's extent: the walls reach as far as it along the level rectangle's sides.
inline const brio::misc::Rect<float> SceneBounds(-1024.0f, -768.0f, 2048.0f, 1536.0f);

class CPhysicsManager {
public:
    /// Made on first use.
    static CPhysicsManager& Instance();

    /// True from the start of Simulate until FetchResults has dispatched its reports: while it is, a
    /// ball keeps a new direction to itself and its next update gives it to the body.
    bool IsInsideStep() const { return m_InsideStep; }

    /// Keeps the rectangle for the walls; walls already made move to it.
    void SetLevelRect(const brio::misc::Rect<float>& rect);
    const brio::misc::Rect<float>& GetLevelRect() const { return m_LevelRect; }
    /// Makes the four walls anew on the level rectangle's sides: left, right and top in group 1, the
    /// floor in group 2.
    void CreateWalls();

    /// The body's mode against one group: 0 back to the rule table, 1 report contacts, 2 ignore.
    /// False (logged) for a group or mode out of range.
    bool SetActorGroupMode(CPhysicsBody& body, int group, int mode);

    /// A fixed (welded) joint when fixed, else a revolute joint at the anchor (pixels). False (logged)
    /// for a body joined to itself, a body without a shape, or a scene of MaxJoints joints. The joint
    /// goes with either body.
    bool CreateJoint(CPhysicsBody& a, CPhysicsBody& b, bool fixed, const brio::misc::Vector<float>& anchor);

    /// Runs a step of ms / 1000 seconds, split into equal sub-steps so that no body moves further
    /// than the simulation allows in one; reports are recorded for FetchResults.
    void Simulate(float ms);
    /// Dispatches the recorded reports, then runs the queued callbacks.
    void FetchResults();
    /// Runs after the next FetchResults has dispatched its reports (at once from outside a step).
    void QueueCallback(std::function<void()> callback);

    /// Releases the scene: remaining bodies lose their shapes and joints. The next use makes a new one.
    void Release();

    /// Outlines every body in white when settings/debug_render is "true".
    void DebugRender(brio::graphics::CRenderer& renderer);
    /// Each fixture's outline in pixels (a circle as 16 points; a wall as its two ends).
    std::vector<std::vector<brio::misc::Vector<float>>> GetOutlines() const;

    CPhysicsReport& GetReport() { return m_Report; }

    /// Number of sub-steps the last Simulate ran.
    int GetLastSubSteps() const { return m_LastSubSteps; }
    /// Processor time of the main thread the last Simulate and FetchResults took together, once: the
    /// next call answers 0 until another step.
    std::chrono::nanoseconds TakeStepTime() { return std::exchange(m_LastStepTime, std::chrono::nanoseconds(0)); }
    std::size_t GetBodyCount() const { return m_Bodies.size(); }
    /// Bodies the next step would move, as the bound counts them, held ones left out.
    std::size_t CountMovingBodies() const;

    ~CPhysicsManager();

private:
    friend class CPhysicsBody;
    class Callbacks;

    CPhysicsManager();
    b2World& GetWorld();
    b2Body* GetGround();
    void OnBodyDestroyed(CPhysicsBody& body);
    void QueueMove(CPhysicsBody& body);
    void RemoveWalls();
    void CollectStays();
    /// Swept entries of the balls' paths since the step began into the board's box.
    void SweepBallsOverBoards();
    /// Whether one more body, or joint, fits the scene; the first refusal of each is logged.
    bool HasRoomForBody();
    bool HasRoomForJoint();
    /// Lets held bodies go while there is room, then holds the newest moving bodies past
    /// MaxMovingBodies.
    void HoldMovingBodies();

    std::unique_ptr<b2World> m_World;
    std::unique_ptr<Callbacks> m_Callbacks;
    b2Body* m_Ground = nullptr;
    b2Body* m_Walls = nullptr;
    brio::misc::Rect<float> m_LevelRect;
    bool m_InsideStep = false;
    int m_LastSubSteps = 0;
    std::chrono::nanoseconds m_StepStart{0};
    std::chrono::nanoseconds m_LastStepTime{0};
    bool m_BodiesRefused = false;
    bool m_JointsRefused = false;
    bool m_MovingHeld = false;
    std::vector<CPhysicsBody*> m_Bodies;
    std::vector<CPhysicsBody*> m_Moves;
    /// Dynamic bodies taken out of the scene by the bound, in the order they were held.
    std::vector<CPhysicsBody*> m_Held;
    /// Every ball's centre when the step began.
    std::vector<std::pair<CPhysicsBody*, brio::misc::Vector<float>>> m_BallStarts;
    /// Every board's centre the step moves it from: where the last step left it.
    std::vector<std::pair<CPhysicsBody*, brio::misc::Vector<float>>> m_BoardStarts;
    /// Every board's centre when the last step ended (a destroyed board's is dropped).
    std::vector<std::pair<const CPhysicsBody*, brio::misc::Vector<float>>> m_BoardEnds;
    /// The board and ball of each swept entry of the last step: Box2D sees the overlap a step later.
    std::vector<std::pair<const CPhysicsBody*, const CPhysicsBody*>> m_Swept;
    std::vector<ReportEvent> m_Events;
    std::vector<ReportEvent>* m_Dispatching = nullptr;
    std::vector<std::function<void()>> m_QueuedCallbacks;
    CPhysicsReport m_Report;
};

}  // namespace tarn::physics
