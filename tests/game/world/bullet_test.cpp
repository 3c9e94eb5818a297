// Laser bullets, rockets and cannon bullets: what each does to the bricks entering it, in one
// physics step or several, their flight, orientation and the field's edge, and their leftovers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/settings.h"
#include "game/effects/explosion_effect.h"
#include "game/physics/physics_manager.h"
#include "game/world/bullets.h"
#include "tests/game/world/play_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

constexpr float Pi = 3.14159265f;

class BulletTest : public PlayFixture {
protected:
    BulletTest() {
        LoadSettings(R"(<?xml version="1.0"?><Constants><bullets>
            <laser_bullet trail_system="trail"/>
            <rocket_bullet dinamic_particle_system="trail"/>
            <cannon_bullet hit_impulse="30" hit_particle_system="sparks" dinamic_particle_system="trail"/>
            </bullets></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="trail"/><effect id="sparks"/>
            <effect id="blast" explosion_radius="5" affect_radius="5"/></Effects>)");
        MakePlayLevel();
        m_Blast = Parse(R"(<effect explosion_radius="5" affect_radius="5"/>)");
    }

    enum Kind { Laser, Rocket, Cannon };
    boost::intrusive_ptr<CBullet> Shoot(Kind kind, bool withExplosion = true) {
        boost::intrusive_ptr<CBullet> bullet;
        if (kind == Laser) bullet = new CLaserBullet({4, 20});
        if (kind == Rocket) bullet = new CRocket({8, 20}, withExplosion ? &m_Blast->GetFirstChild() : nullptr, 0);
        if (kind == Cannon) bullet = new CCannonBullet({6, 6});
        bullet->SetPos(400, 500);
        bullet->SetVelocity(0, -300);
        m_Level->AddBullet(bullet);
        return bullet;
    }
    int Explosions() const {
        int n = 0;
        for (const EffectPtr& effect : m_Level->GetEffects()) n += dynamic_cast<CExplosionEffect*>(effect.get()) ? 1 : 0;
        return n;
    }

    std::unique_ptr<brio::core::CSettings> m_Blast;
};

TEST_F(BulletTest, EachKindTreatsMortalImmortalAndBallIgnoringBricksItsOwnWay) {
    const struct {
        Kind kind;
        std::uint32_t flags;
        int hpAfter;
        bool bulletDead;
        int explosions;
    } cases[] = {
        {Laser, 0, 0, true, 0},
        {Laser, CBrick::FlagImmortal, 2, true, 0},
        {Laser, CBrick::FlagIgnoreBalls, 0, true, 0},
        {Rocket, 0, 0, true, 1},
        {Rocket, CBrick::FlagImmortal, 2, true, 1},
        {Rocket, CBrick::FlagIgnoreBalls, 2, false, 0},
        {Cannon, 0, 1, true, 0},
        {Cannon, CBrick::FlagImmortal, 2, true, 0},
        {Cannon, CBrick::FlagIgnoreBalls, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flags " << c.flags);
        m_Level->Clear();
        m_Level->SetRect({0, 0, 800, 600});
        auto brick = Add(400, 300, c.flags, 2);
        auto bullet = Shoot(c.kind);
        bullet->OnBrickTrigger(*brick);
        EXPECT_EQ(Explosions(), c.explosions);
        bullet->Update();
        EXPECT_EQ(brick->GetHp(), c.hpAfter);
        EXPECT_EQ(bullet->IsDead(), c.bulletDead);
    }
}

TEST_F(BulletTest, BricksReportedInOneStep) {
    auto a = Add(300, 300);
    auto b = Add(320, 300, 0, 3);
    auto c = Add(340, 300, CBrick::FlagImmortal);
    auto d = Add(360, 300);

    auto laser = Shoot(Laser);
    for (auto& brick : {a, b, c, d}) laser->OnBrickTrigger(*brick);
    EXPECT_TRUE(a->IsDead() && b->IsDead() && d->IsDead()) << "its own dead flag does not stop it";
    EXPECT_FALSE(c->IsDead());

    auto e = Add(300, 200);
    auto f = Add(320, 200);
    auto rocket = Shoot(Rocket);
    rocket->OnBrickTrigger(*e);
    rocket->OnBrickTrigger(*f);
    EXPECT_EQ(Explosions(), 2);

    auto g = Add(300, 100, 0, 3);
    auto h = Add(320, 100, 0, 3);
    auto cannon = boost::static_pointer_cast<CCannonBullet>(Shoot(Cannon));
    cannon->OnBrickTrigger(*g);
    cannon->OnBrickTrigger(*h);
    cannon->Update();
    EXPECT_EQ(g->GetHp(), 3);
    EXPECT_EQ(h->GetHp(), 2);
    EXPECT_NEAR(h->GetBody().GetVelocity().y, -30, 0.01f);
    cannon->Update();
    EXPECT_EQ(h->GetHp(), 2) << "one hit per recorded brick";
}

TEST_F(BulletTest, ARocketWithoutExplosionLeavesTheBrickAlone) {
    auto brick = Add(400, 300);
    auto rocket = Shoot(Rocket, false);
    rocket->OnBrickTrigger(*brick);
    EXPECT_TRUE(rocket->IsDead());
    EXPECT_EQ(brick->GetHp(), 1);
    EXPECT_EQ(Explosions(), 0);
}

TEST_F(BulletTest, ABulletDiesBeyondTwentyUnitsOutsideTheField) {
    const struct {
        Vector<float> at;
        bool dead;
    } cases[] = {{{-20, 300}, false}, {{-20.01f, 300}, true}, {{820, 300}, false}, {{820.5f, 300}, true},
                 {{400, -20}, false}, {{400, -21}, true},     {{400, 620}, false}, {{400, 620.5f}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y);
        auto bullet = Shoot(Laser);
        bullet->SetPos(c.at.x, c.at.y);
        bullet->Update();
        EXPECT_EQ(bullet->IsDead(), c.dead);
    }
}

TEST_F(BulletTest, TheBodyTurnsAlongTheVelocity) {
    const struct {
        Vector<float> velocity;
        float angle;
    } cases[] = {{{-1, 0}, 0}, {{1, 0}, Pi}, {{0, -1}, Pi / 2}, {{0, 1}, -Pi / 2}, {{0, 0}, Pi / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << " " << c.velocity.y);
        EXPECT_NEAR(CBullet::OrientationAngle(c.velocity.x, c.velocity.y), c.angle, 1e-5f);
        CLaserBullet bullet({4, 20});
        bullet.SetVelocity(c.velocity.x, c.velocity.y);
        const brio::misc::Matrix<float> m = bullet.GetBody().GetTransform();
        EXPECT_NEAR(m.m[0][0], std::cos(c.angle), 1e-5f);
        EXPECT_NEAR(m.m[0][1], std::sin(c.angle), 1e-5f);
    }
}

TEST_F(BulletTest, LiveLaserBulletsAreCounted) {
    const int before = CLaserBullet::GetLiveCount();
    std::vector<std::unique_ptr<CLaserBullet>> bullets;
    for (int i = 0; i < 240; ++i) bullets.push_back(std::make_unique<CLaserBullet>(Vector<float>(4, 20)));
    EXPECT_EQ(CLaserBullet::GetLiveCount(), before + 240);
    bullets.resize(100);
    EXPECT_EQ(CLaserBullet::GetLiveCount(), before + 100);
}

TEST_F(BulletTest, ARocketSpeedsUpOnItsTimerAndOneAtRestStaysAtRest) {
    auto rocket = boost::static_pointer_cast<CRocket>(Shoot(Rocket));
    rocket->SetVelocity(0, -100);
    rocket->SetAcceleration(1000);
    Advance(100);
    rocket->Update();
    EXPECT_NEAR(rocket->GetVel().y, -200, 0.01f);
    EXPECT_NEAR(rocket->GetVel().x, 0, 0.01f);

    rocket->SetVelocity(0, 0);
    Advance(100);
    rocket->Update();
    EXPECT_EQ(rocket->GetVel(), Vector<float>(0, 0));
}

TEST_F(BulletTest, ADeadBulletLeavesItsTrailAndACannonHitItsSparks) {
    auto brick = Add(400, 300, 0, 3);
    auto cannon = Shoot(Cannon);
    cannon->SetPos(400, 310);
    cannon->OnBrickTrigger(*brick);
    m_Level->Update();
    ASSERT_EQ(m_Level->GetParticleSystems().size(), 2u);
    const auto& sparks = m_Level->GetParticleSystems().front();
    EXPECT_EQ(sparks->GetRenderLayer(), 255);
    EXPECT_EQ(sparks->GetPosition(), Vector<float>(400, 310));
    EXPECT_EQ(m_Level->GetParticleSystems().back()->GetRenderLayer(), CTriggerObject::RenderLayer);
    EXPECT_TRUE(m_Level->GetBullets().empty());
}

TEST_F(BulletTest, AShotThroughThePhysicsStepReachesTheBrick) {
    physics::CPhysicsManager::Instance().CreateWalls();
    auto brick = Add(400, 300, 0, 1, "", CBrick::PhysicalStatic);
    auto laser = Shoot(Laser);
    laser->SetVelocity(0, -1000);
    for (int i = 0; i < 30 && !laser->IsDead(); ++i) {
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
        m_Level->Update();
    }
    EXPECT_TRUE(brick->IsDead());
}

class BulletBadInputTest : public PlayFixture {};

TEST_F(BulletBadInputTest, MissingIdsAreLoggedOnceAndShowNothing) {
    LoadSettings(R"(<?xml version="1.0"?><Constants><bullets><laser_bullet trail_system="no_trail_here"
        image_id="no_laser_picture"/></bullets></Constants>)");
    MakePlayLevel();
    CLaserBullet first({4, 20});
    CLaserBullet second({4, 20});
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Cannot find particle effect \"no_trail_here\"").size(), 1u);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Cannot find texture \"no_laser_picture\"").size(), 1u);
    EXPECT_EQ(second.GetTrail().GetEmitterCount(), 0);
}

}  // namespace
}  // namespace tarn::test
