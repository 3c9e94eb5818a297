// The contact and trigger reports: what the game does when bodies meet. CPhysicsManager::FetchResults
// hands every recorded event of the step to Dispatch, on the main thread, after the simulation step;
// the owners' members are told by their type key's ReportRole:
//   ball-brick contact: the ball's velocity reflected off the normal (unless it already points away)
//     and turned by up to bounce_random degrees, SetDirection, HitBrick, the brick's OnBallCollision;
//   a trigger body of a ball entering a brick: HitBrick with zero vectors, OnBallCollision;
//   ball and anything else: the same reflection (SetDirection only when reflected), SpawnSparks and
//     the sound collision_ball_side at the ball;
//   ball in the board's trigger (entering or staying): the board's bounce, sparks on entering only;
//     a swept entry whose ball came out too low bounces from the point of first touch, where the
//     ball is put back;
//   brick in the board's trigger: marked dead; bonus in it: OnCaught;
//   two bricks: OnBrickCollision on both, the sound collision_brick_brick at the first; a brick and
//     anything else: the sound collision_brick_side at the brick, OnWallCollision;
//   a shape entering a trigger object: its OnBrickTrigger, OnBallTrigger or OnBoardTrigger.
// Contact normals point towards the ball (for other pairs, from the first body to the second).
#pragma once

#include <functional>
#include <string>

#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn::physics {

class CPhysicsBody;
class IPhysicsOwner;

/// One recorded meeting of two bodies. A body is null for a wall.
struct ReportEvent {
    enum Kind { Contact, TriggerEnter, TriggerStay };
    Kind EventKind = Contact;
    CPhysicsBody* BodyA = nullptr;
    CPhysicsBody* BodyB = nullptr;
    /// Set when one of the bodies was released after the event was recorded: it is not dispatched.
    bool Released = false;
    /// A ball's entry into the board found along its path of the step (it may have passed the board
    /// between two sub-steps): Point is the ball's centre where it first touched the board, and
    /// BoardPos the board's centre at that moment (the board moves within the step too).
    bool Swept = false;
    brio::misc::Vector<float> BoardPos;
    /// Contacts: the contact point and the unit normal from A to B, in pixels.
    brio::misc::Vector<float> Point;
    brio::misc::Vector<float> Normal;
    /// The bodies' velocities when the contact began (pixels per second).
    brio::misc::Vector<float> VelocityA;
    brio::misc::Vector<float> VelocityB;
};

class CPhysicsReport {
public:
    /// Degrees above the horizontal below which a wall does not send a ball back.
    static constexpr float DefaultWallMinAngle = 12.0f;

    /// Plays a sound by name at a point of the level (the game's sound player).
    using SoundHandler = std::function<void(const std::wstring& sound, const brio::misc::Vector<float>& at)>;

    /// Reads Constants: ball/bounce_random@angle, ball/wall_bounce@min_angle (12 when missing) and
    /// collisions/sounds@collision_ball_side, collision_brick_brick, collision_brick_side. Other missing
    /// values read as 0 and empty names.
    void LoadConstants(const brio::core::CSettingsGroup& constants);
    void SetBounceRandom(float degrees) { m_BounceRandom = degrees; }
    float GetBounceRandom() const { return m_BounceRandom; }
    void SetSoundHandler(SoundHandler handler) { m_PlaySound = std::move(handler); }

    /// Handlers may release bodies: the event is marked Released and its remaining calls are skipped.
    void Dispatch(const ReportEvent& event);

private:
    void Contact(const ReportEvent& e);
    void Trigger(const ReportEvent& e);
    void BallContact(const ReportEvent& e, bool ballIsA);
    void BallOnBoard(const ReportEvent& e, CPhysicsBody& ball, CPhysicsBody& board);
    /// Reflects off the normal when moving into it and turns by a random angle; true when reflected.
    bool Bounce(brio::misc::Vector<float>& velocity, const brio::misc::Vector<float>& normal) const;
    /// A path flatter than the walls' minimum angle turns to it, keeping its speed and its sides.
    void Steepen(brio::misc::Vector<float>& velocity) const;
    void PlaySound(const std::wstring& sound, const brio::misc::Vector<float>& at) const;

    float m_BounceRandom = 0;
    float m_WallMinAngle = DefaultWallMinAngle;
    std::wstring m_BallSideSound;
    std::wstring m_BrickBrickSound;
    std::wstring m_BrickSideSound;
    SoundHandler m_PlaySound;
};

}  // namespace tarn::physics
