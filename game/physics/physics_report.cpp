#include "game/physics/physics_report.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/misc/system_utils.h"
#include "game/physics/physics_body.h"
#include "game/physics/physics_owner.h"

namespace tarn::physics {

using brio::misc::Vector;

namespace {

constexpr float Pi = 3.14159265358979f;
// The board bounces a ball whose centre is above this share of the board's height over its centre,
// unless the ball rises faster than this (pixels per second).
constexpr float BoardBounceHeightShare = 0.15f;
constexpr float BoardBounceRisingSpeed = -1.0f;

IPhysicsOwner* OwnerOf(CPhysicsBody* body) { return body ? body->GetOwner() : nullptr; }

ReportRole RoleOf(CPhysicsBody* body) {
    IPhysicsOwner* owner = OwnerOf(body);
    return owner ? owner->GetTypeId().Role : ReportRole::None;
}

}  // namespace

void CPhysicsReport::LoadConstants(const brio::core::CSettingsGroup& constants) {
    const brio::core::CSettingsGroup& ball = constants.GetChild(L"ball");
    m_BounceRandom = ball.GetChild(L"bounce_random").GetFloatValue(L"angle");
    const brio::core::CSettingsGroup& wall = ball.GetChild(L"wall_bounce");
    m_WallMinAngle = wall.IsValue(L"min_angle") ? wall.GetFloatValue(L"min_angle") : DefaultWallMinAngle;
    const brio::core::CSettingsGroup& sounds = constants.GetChild(L"collisions").GetChild(L"sounds");
    m_BallSideSound = sounds.GetValue(L"collision_ball_side");
    m_BrickBrickSound = sounds.GetValue(L"collision_brick_brick");
    m_BrickSideSound = sounds.GetValue(L"collision_brick_side");
}

void CPhysicsReport::Dispatch(const ReportEvent& event) {
    if (event.EventKind == ReportEvent::Contact)
        Contact(event);
    else
        Trigger(event);
}

void CPhysicsReport::PlaySound(const std::wstring& sound, const Vector<float>& at) const {
    if (!sound.empty() && m_PlaySound) m_PlaySound(sound, at);
}

bool CPhysicsReport::Bounce(Vector<float>& velocity, const Vector<float>& normal) const {
    const float along = velocity.Dot(normal);
    const bool reflected = along < 0;
    if (reflected) velocity = velocity - normal * (2 * along);
    const float unit = static_cast<float>(brio::misc::Rand()) / static_cast<float>(brio::misc::RandMax);
    const float angle = (unit * 2 - 1) * m_BounceRandom * Pi / 180;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    velocity = Vector<float>(velocity.x * c - velocity.y * s, velocity.x * s + velocity.y * c);
    return reflected;
}

void CPhysicsReport::Steepen(Vector<float>& velocity) const {
    const float speed = std::sqrt(velocity.ModSqr());
    const float least = std::sin(m_WallMinAngle * Pi / 180) * speed;
    if (speed < 0.001f || std::fabs(velocity.y) >= least) return;
    // Level paths go down, towards the board.
    const float y = velocity.y < 0 ? -least : least;
    velocity = Vector<float>(std::copysign(std::sqrt(speed * speed - y * y), velocity.x), y);
}

void CPhysicsReport::Contact(const ReportEvent& e) {
    const ReportRole roleA = RoleOf(e.BodyA);
    const ReportRole roleB = RoleOf(e.BodyB);
    if ((roleA == ReportRole::Ball) != (roleB == ReportRole::Ball)) {
        BallContact(e, roleA == ReportRole::Ball);
        return;
    }
    if (roleA == ReportRole::Brick && roleB == ReportRole::Brick) {
        IPhysicsOwner& a = *OwnerOf(e.BodyA);
        IPhysicsOwner& b = *OwnerOf(e.BodyB);
        a.OnBrickCollision(b);
        if (e.Released) return;
        b.OnBrickCollision(a);
        if (e.Released) return;
        PlaySound(m_BrickBrickSound, e.BodyA->GetPos());
        return;
    }
    for (CPhysicsBody* brick : {e.BodyA, e.BodyB}) {
        if (e.Released) return;
        if (RoleOf(brick) != ReportRole::Brick) continue;
        PlaySound(m_BrickSideSound, brick->GetPos());
        brick->GetOwner()->OnWallCollision();
    }
}

void CPhysicsReport::BallContact(const ReportEvent& e, bool ballIsA) {
    CPhysicsBody& ball = ballIsA ? *e.BodyA : *e.BodyB;
    CPhysicsBody* otherBody = ballIsA ? e.BodyB : e.BodyA;
    // The manifold's normal points from A to B; the reports want it towards the ball.
    const Vector<float> normal = ballIsA ? -e.Normal : e.Normal;
    IPhysicsOwner& owner = *ball.GetOwner();
    Vector<float> direction = ballIsA ? e.VelocityA : e.VelocityB;
    const bool reflected = Bounce(direction, normal);
    if (RoleOf(otherBody) == ReportRole::Brick) {
        IPhysicsOwner& brick = *otherBody->GetOwner();
        owner.SetDirection(direction.x, direction.y);
        if (e.Released) return;
        owner.HitBrick(brick, e.Point, normal);
        if (e.Released) return;
        brick.OnBallCollision(owner);
        return;
    }
    // Walls alone would keep a flat path between them for good.
    if (reflected) {
        Steepen(direction);
        owner.SetDirection(direction.x, direction.y);
    }
    if (e.Released) return;
    owner.SpawnSparks(e.Point, normal);
    if (e.Released) return;
    PlaySound(m_BallSideSound, ball.GetPos());
}

void CPhysicsReport::BallOnBoard(const ReportEvent& e, CPhysicsBody& ball, CPhysicsBody& board) {
    const bool entering = e.EventKind == ReportEvent::TriggerEnter;
    IPhysicsOwner& ballOwner = *ball.GetOwner();
    IPhysicsOwner& boardOwner = *board.GetOwner();
    if (ballOwner.IsFrozen()) return;
    const float height = board.GetHeight();
    auto tooLow = [&](const Vector<float>& at, const Vector<float>& boardAt) {
        return at.y - boardAt.y > -BoardBounceHeightShare * height;
    };
    // A ball that met the board within the step but came out too low bounces from where it met it,
    // as from the board where it stood then.
    const bool putBack = e.Swept && tooLow(ball.GetPos(), boardOwner.GetPos());
    const Vector<float> ballPos = putBack ? e.Point : ball.GetPos();
    const Vector<float> boardPos = putBack ? e.BoardPos : boardOwner.GetPos();
    if (tooLow(ballPos, boardPos)) return;
    if (ball.GetVelocity().y < BoardBounceRisingSpeed) return;
    // The part of the board the ball met decides the bounce: for an entry found along the step's
    // paths, where both were then (the board may have gone on since).
    const Vector<float> metBall = e.Swept ? e.Point : ballPos;
    const Vector<float> metBoard = e.Swept ? e.BoardPos : boardPos;
    const Vector<float> direction = boardOwner.GetBounceDirection(metBall, metBoard);
    boardOwner.OnBallHit(ballOwner);
    if (e.Released) return;
    if (putBack) ball.SetPos(ballPos.x, ballPos.y);
    ballOwner.SetDirection(direction.x, direction.y);
    if (entering && !e.Released)
        ballOwner.SpawnSparks(Vector<float>(metBall.x, metBoard.y - height / 2), Vector<float>(0, -1));
}

void CPhysicsReport::Trigger(const ReportEvent& e) {
    const bool entering = e.EventKind == ReportEvent::TriggerEnter;
    for (int side = 0; side < 2 && !e.Released; ++side) {
        CPhysicsBody* self = side == 0 ? e.BodyA : e.BodyB;
        CPhysicsBody* other = side == 0 ? e.BodyB : e.BodyA;
        IPhysicsOwner* owner = OwnerOf(self);
        IPhysicsOwner* otherOwner = OwnerOf(other);
        if (!owner || !otherOwner) continue;
        const ReportRole otherRole = RoleOf(other);
        switch (RoleOf(self)) {
            case ReportRole::Trigger:
                if (!entering) break;
                if (otherRole == ReportRole::Brick) owner->OnBrickTrigger(*otherOwner);
                else if (otherRole == ReportRole::Ball) owner->OnBallTrigger(*otherOwner);
                else if (otherRole == ReportRole::Board) owner->OnBoardTrigger(*otherOwner);
                break;
            case ReportRole::Board:
                if (otherRole == ReportRole::Ball) BallOnBoard(e, *other, *self);
                else if (otherRole == ReportRole::Brick) otherOwner->SetDead(true);
                else if (otherRole == ReportRole::Bonus) otherOwner->OnCaught(*owner);
                break;
            case ReportRole::Ball:
                // The ball's trigger body passing into a brick.
                if (entering && otherRole == ReportRole::Brick) {
                    owner->HitBrick(*otherOwner, Vector<float>(), Vector<float>());
                    otherOwner->OnBallCollision(*owner);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace tarn::physics
