// Fake owners of physics bodies for the wrapper's tests: each records the report calls it receives.
// The fixture starts every test with a fresh scene and steps it at 20 ms.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/vector.h"
#include "game/physics/physics_body.h"
#include "game/physics/physics_manager.h"
#include "game/physics/physics_owner.h"
#include "support/log_service.h"

namespace tarn::physics::test {

using brio::misc::Vector;

inline const TypeId BallType{"ball", ReportRole::Ball};
inline const TypeId BrickType{"brick", ReportRole::Brick};
inline const TypeId BoardType{"board", ReportRole::Board};
inline const TypeId BonusType{"bonus", ReportRole::Bonus};
inline const TypeId TriggerType{"trigger", ReportRole::Trigger};

struct Hit {
    IPhysicsOwner* Other;
    Vector<float> Point;
    Vector<float> Normal;
};

/// Records every report call; optional hooks run inside one of them.
class FakeOwner : public IPhysicsOwner {
public:
    explicit FakeOwner(const TypeId& type) : m_Type(type), body(this) {}

    const TypeId& GetTypeId() const override { return m_Type; }
    void SetDead(bool d) override { dead = d; }
    Vector<float> GetPos() const override { return body.GetPos(); }
    bool IsFrozen() const override { return frozen; }
    void SetDirection(float x, float y) override { directions.emplace_back(x, y); }
    void HitBrick(IPhysicsOwner& brick, const Vector<float>& point, const Vector<float>& normal) override {
        hits.push_back({&brick, point, normal});
    }
    void SpawnSparks(const Vector<float>& point, const Vector<float>& normal) override {
        sparks.push_back({nullptr, point, normal});
    }
    Vector<float> GetBounceDirection(const Vector<float>&, const Vector<float>&) const override { return {0, -1}; }
    void OnBallHit(IPhysicsOwner&) override { ++ballHits; }
    void OnBallCollision(IPhysicsOwner& ball) override {
        ballCollisions.push_back(&ball);
        if (onBallCollision) onBallCollision();
    }
    void OnBrickCollision(IPhysicsOwner& other) override { brickCollisions.push_back(&other); }
    void OnWallCollision() override { ++wallCollisions; }
    void OnCaught(IPhysicsOwner&) override {
        ++catchReports;
        caught = true;  // a caught bonus applies once, however often it is reported
    }
    void OnBoardTrigger(IPhysicsOwner& o) override { triggers.push_back(&o); }
    void OnBallTrigger(IPhysicsOwner& o) override { triggers.push_back(&o); }
    void OnBrickTrigger(IPhysicsOwner& o) override { triggers.push_back(&o); }

    const TypeId& m_Type;
    CPhysicsBody body;
    bool dead = false;
    bool frozen = false;
    bool caught = false;
    int ballHits = 0;
    int wallCollisions = 0;
    int catchReports = 0;
    std::vector<Vector<float>> directions;
    std::vector<Hit> hits;
    std::vector<Hit> sparks;
    std::vector<IPhysicsOwner*> ballCollisions;
    std::vector<IPhysicsOwner*> brickCollisions;
    std::vector<IPhysicsOwner*> triggers;
    std::function<void()> onBallCollision;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        brio::test::LogService::Instance().Clear();
        Manager().Release();
        Manager().GetReport() = CPhysicsReport();
        Manager().GetReport().SetSoundHandler(
            [this](const std::wstring& name, const Vector<float>& at) { sounds.push_back({name, at}); });
    }
    void TearDown() override { Manager().Release(); }

    static CPhysicsManager& Manager() { return CPhysicsManager::Instance(); }

    static void Step(int count = 1, float ms = 20.0f) {
        for (int i = 0; i < count; ++i) {
            Manager().Simulate(ms);
            Manager().FetchResults();
        }
    }

    /// A ball as the game makes one: sphere, no damping, fixed rotation, group 4.
    static void MakeBall(FakeOwner& ball, float diameter, Vector<float> pos, Vector<float> velocity) {
        ball.body.CreateShape(ShapeSphere, {diameter, diameter});
        ball.body.RaiseFlag(FlagNoDamping);
        ball.body.SetPlaneJointMode(PlaneNoRotation);
        ball.body.SetGroup(GroupBalls);
        ball.body.SetPos(pos.x, pos.y);
        ball.body.SetVelocity(velocity.x, velocity.y);
    }
    /// A brick that does not move (plane-joint mode 1) unless dynamic is set.
    static void MakeBrick(FakeOwner& brick, Vector<float> size, Vector<float> pos, bool dynamic = false) {
        brick.body.CreateShape(ShapeBox, size);
        brick.body.SetGroup(GroupBricks);
        brick.body.SetPos(pos.x, pos.y);
        if (!dynamic) brick.body.SetPlaneJointMode(PlaneNoMovement);
    }

    struct Sound {
        std::wstring Name;
        Vector<float> At;
    };
    std::vector<Sound> sounds;
};

}  // namespace tarn::physics::test
