// One 20 ms physics step (Simulate and FetchResults) of a level-sized scene: 400 bricks (one in twenty
// dynamic), 50 balls and 20 bonuses inside the walls of a 1024 by 768 field; against the same scene
// stepped in bare Box2D. The balls also bounce off the floor here, so the scene stays full.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/physics/physics_body.h"
#include "game/physics/physics_manager.h"
#include "game/physics/physics_owner.h"

namespace {

using brio::misc::Vector;
using namespace tarn::physics;

const tarn::TypeId BallKey{"ball", tarn::ReportRole::Ball};
const tarn::TypeId BrickKey{"brick", tarn::ReportRole::Brick};
const tarn::TypeId BonusKey{"bonus", tarn::ReportRole::Bonus};

class Owner : public IPhysicsOwner {
public:
    explicit Owner(const tarn::TypeId& type) : body(this), m_Type(type) {}
    const tarn::TypeId& GetTypeId() const override { return m_Type; }
    void SetDead(bool) override {}
    void SetDirection(float, float) override { ++directions; }
    CPhysicsBody body;
    int directions = 0;

private:
    const tarn::TypeId& m_Type;
};

constexpr int Columns = 20;
constexpr int Rows = 20;
constexpr int Balls = 50;
constexpr int Bonuses = 20;
constexpr float BrickW = 40, BrickH = 16, BallD = 16, BonusD = 20;

Vector<float> BrickPos(int i) { return {80.0f + (i % Columns) * 46.0f, 60.0f + (i / Columns) * 24.0f}; }
bool IsDynamicBrick(int i) { return i % 20 == 7; }
Vector<float> BallPos(int i) { return {40.0f + (i % 25) * 38.0f, 600.0f + (i / 25) * 60.0f}; }
Vector<float> BallVelocity(int i) {
    const float a = 0.4f + i * 0.37f;
    return {500 * std::cos(a), -500 * std::fabs(std::sin(a)) - 100};
}
Vector<float> BonusPos(int i) { return {60.0f + i * 48.0f, 560.0f}; }

void BM_PhysicsWrapperStep(benchmark::State& state) {
    CPhysicsManager& manager = CPhysicsManager::Instance();
    manager.Release();
    manager.SetLevelRect({0, 0, 1024, 768});
    manager.CreateWalls();
    std::vector<std::unique_ptr<Owner>> owners;
    for (int i = 0; i < Columns * Rows; ++i) {
        auto brick = std::make_unique<Owner>(BrickKey);
        brick->body.CreateShape(ShapeBox, {BrickW, BrickH});
        brick->body.SetGroup(GroupBricks);
        brick->body.SetPos(BrickPos(i).x, BrickPos(i).y);
        if (!IsDynamicBrick(i)) brick->body.SetPlaneJointMode(PlaneNoMovement);
        owners.push_back(std::move(brick));
    }
    for (int i = 0; i < Balls; ++i) {
        auto ball = std::make_unique<Owner>(BallKey);
        ball->body.CreateShape(ShapeSphere, {BallD, BallD});
        ball->body.RaiseFlag(FlagNoDamping);
        ball->body.SetPlaneJointMode(PlaneNoRotation);
        ball->body.SetGroup(GroupBalls);
        manager.SetActorGroupMode(ball->body, GroupFloor, GroupModeReport);
        ball->body.SetPos(BallPos(i).x, BallPos(i).y);
        ball->body.SetVelocity(BallVelocity(i).x, BallVelocity(i).y);
        owners.push_back(std::move(ball));
    }
    for (int i = 0; i < Bonuses; ++i) {
        auto bonus = std::make_unique<Owner>(BonusKey);
        bonus->body.CreateShape(ShapeSphere, {BonusD, BonusD});
        bonus->body.RaiseFlag(FlagNoDamping);
        bonus->body.SetGroup(GroupBonuses);
        bonus->body.SetPos(BonusPos(i).x, BonusPos(i).y);
        bonus->body.SetVelocity(0, 60);
        owners.push_back(std::move(bonus));
    }
    for (auto _ : state) {
        manager.Simulate(20);
        manager.FetchResults();
    }
    state.counters["sub_steps"] = manager.GetLastSubSteps();
    owners.clear();
    manager.Release();
}
BENCHMARK(BM_PhysicsWrapperStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene with Box2D's own filter bits in place of the rule table.
void BM_Box2DStep(benchmark::State& state) {
    constexpr float Ppm = PixelsPerMetre;
    constexpr uint16 Walls = 1, Bricks = 2, BallBits = 4, BonusBits = 8;
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    b2BodyDef wallDef;
    b2Body* walls = world.CreateBody(&wallDef);
    const b2Vec2 corners[4] = {{0, 0}, {1024 / Ppm, 0}, {1024 / Ppm, 768 / Ppm}, {0, 768 / Ppm}};
    for (int i = 0; i < 4; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
        b2FixtureDef fd;
        fd.shape = &edge;
        fd.friction = 0.3f;
        fd.filter.categoryBits = Walls;
        fd.filter.maskBits = Bricks | BallBits;
        walls->CreateFixture(&fd);
    }
    auto make = [&](b2BodyType type, const b2Shape& shape, Vector<float> pos, uint16 category, uint16 mask) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(pos.x / Ppm, pos.y / Ppm);
        def.allowSleep = false;
        def.linearDamping = def.angularDamping = 0.8f;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0.3f;
        fd.filter.categoryBits = category;
        fd.filter.maskBits = mask;
        body->CreateFixture(&fd);
        if (type == b2_dynamicBody) {  // mass 1, as the wrapper's bodies have by default
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I /= mass.mass;
            mass.mass = 1;
            body->SetMassData(&mass);
        }
        return body;
    };
    b2PolygonShape box;
    box.SetAsBox(BrickW / 2 / Ppm, BrickH / 2 / Ppm);
    for (int i = 0; i < Columns * Rows; ++i)
        make(IsDynamicBrick(i) ? b2_dynamicBody : b2_staticBody, box, BrickPos(i), Bricks, Walls | Bricks | BallBits);
    b2CircleShape ballShape;
    ballShape.m_radius = BallD / 2 / Ppm;
    for (int i = 0; i < Balls; ++i) {
        b2Body* ball = make(b2_dynamicBody, ballShape, BallPos(i), BallBits, Walls | Bricks);
        ball->SetLinearDamping(0);
        ball->SetAngularDamping(0);
        ball->SetFixedRotation(true);  // resets the mass from the density
        b2MassData mass;
        ball->GetMassData(&mass);
        mass.mass = 1;
        ball->SetMassData(&mass);
        ball->SetBullet(true);
        ball->GetFixtureList()->SetFriction(0);
        ball->GetFixtureList()->SetRestitution(1);
        ball->SetLinearVelocity(b2Vec2(BallVelocity(i).x / Ppm, BallVelocity(i).y / Ppm));
    }
    b2CircleShape bonusShape;
    bonusShape.m_radius = BonusD / 2 / Ppm;
    for (int i = 0; i < Bonuses; ++i) {
        b2Body* bonus = make(b2_dynamicBody, bonusShape, BonusPos(i), BonusBits, 0);
        bonus->SetLinearDamping(0);
        bonus->SetLinearVelocity(b2Vec2(0, 60 / Ppm));
    }
    for (auto _ : state) world.Step(0.02f, 8, 3);
}
BENCHMARK(BM_Box2DStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
