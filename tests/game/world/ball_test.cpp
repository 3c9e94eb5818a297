// The ball's motion under the speed rules, its flags and bodies, brick hits, loss and cloning.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/effects/ball_effect.h"
#include "game/effects/effects_factory.h"
#include "game/effects/generic_effects.h"
#include "game/player/difficulty.h"
#include "game/world/point_light.h"
#include "game/common/timer_names.h"
#include "tests/game/fx/particle_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

/// Hears of hits and copies itself with its countdown.
class ListeningEffect : public CBallEffect {
public:
    explicit ListeningEffect(int* heard = nullptr) : CBallEffect(L"listening"), heard(heard) {}
    void OnHit(CBrick& /*brick*/, const Vector<float>& /*point*/) override {
        if (heard) ++*heard;
    }
    BallEffectPtr Clone() const override {
        boost::intrusive_ptr<ListeningEffect> copy(new ListeningEffect(heard));
        copy->CopyFrom(*this);
        return copy;
    }
    int* heard;
};

constexpr const char* kSpeeds = R"(<ball_acceleration normal="100"/><ball_min_speed normal="5"/>
    <ball_max_speed normal="1000"/>)";

class BallTest : public LevelFixture {
protected:
    explicit BallTest(const char* speeds = kSpeeds) {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        LoadSettings(std::string(R"(<?xml version="1.0"?><Constants><ball><sizes medium="20"/><mass medium="1"/>
            </ball><difficulty_levels>)") + speeds + "</difficulty_levels></Constants>");
        CLevel& level = MakeLevel();
        level.SetRect(brio::misc::Rect<float>(0, 0, 800, 600));
    }

    boost::intrusive_ptr<CBall> MakeBall(const wchar_t* vel, const wchar_t* pos = L"100 100") {
        boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
        brio::core::CSettingsGroup group(L"ball_template");
        group.AddAttribute(L"vel", vel);
        group.AddAttribute(L"pos", pos);
        ball->Load(group);
        return ball;
    }
};

void ExpectVector(const Vector<float>& actual, float x, float y, const char* what) {
    EXPECT_NEAR(actual.x, x, 0.01f) << what;
    EXPECT_NEAR(actual.y, y, 0.01f) << what;
}

TEST_F(BallTest, SpeedAndDirectionRules) {
    struct Case {
        const char* name;
        const wchar_t* vel;
        std::function<void(CBall&)> act;
        Vector<float> stored;
        Vector<float> body;
    };
    const Case cases[] = {
        {"a direction shorter than 0.1 is ignored", L"6 8", [](CBall& b) { b.SetDirection(0.05f, 0.05f); },
         {6, 8}, {6, 8}},
        {"a direction keeps the speed", L"0 10", [](CBall& b) { b.SetDirection(3, 4); }, {6, 8}, {6, 8}},
        {"a near-still ball takes the speed along x", L"0.1 0.1", [](CBall& b) { b.SetSpeed(7); }, {7, 0}, {7, 0}},
        {"a speed keeps the direction", L"6 8", [](CBall& b) { b.SetSpeed(5); }, {3, 4}, {3, 4}},
        {"extra speed of 0.001 does nothing", L"6 8", [](CBall& b) { b.SetExtraSpeed(0.001f); b.SetSpeed(10); },
         {6, 8}, {6, 8}},
        {"extra speed lengthens the body's velocity only", L"6 8",
         [](CBall& b) { b.SetExtraSpeed(2); b.SetSpeed(10); }, {6, 8}, {7.2f, 9.6f}},
        {"negative extra speed stores 0", L"6 8", [](CBall& b) { b.SetExtraSpeed(-3); b.SetSpeed(10); },
         {6, 8}, {6, 8}},
        {"the speed factor scales the body's velocity", L"6 8",
         [](CBall& b) { b.SetSpeedFactor(0.5f); b.SetSpeed(10); }, {6, 8}, {3, 4}},
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<CBall> ball = MakeBall(c.vel);
        c.act(*ball);
        ExpectVector(ball->GetVel(), c.stored.x, c.stored.y, c.name);
        ExpectVector(ball->GetVelocity(), c.body.x, c.body.y, c.name);
    }
}

class CrossedBoundsBallTest : public BallTest {
protected:
    CrossedBoundsBallTest() : BallTest(R"(<ball_min_speed normal="50"/><ball_max_speed normal="30"/>)") {}
};

TEST_F(BallTest, AcceleratesWithinTheBounds) {
    boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10");
    Advance(100);
    ball->Update();
    EXPECT_NEAR(ball->GetSpeed(), 20, 0.01f);
    ExpectVector(ball->GetVelocity(), 0, 20, "body");
    EXPECT_FALSE(m_Level->IsMaxSpeedRewardGiven());
}

TEST_F(CrossedBoundsBallTest, TheMinimumWinsAndTheRewardIsStillAskedFor) {
    boost::intrusive_ptr<CBall> crossed = MakeBall(L"0 10");
    Advance(20);
    crossed->Update();
    EXPECT_NEAR(crossed->GetSpeed(), 50, 0.01f);
    EXPECT_FALSE(m_Level->IsMaxSpeedRewardGiven()) << "10 is below the maximum";
    Advance(20);
    crossed->Update();
    EXPECT_NEAR(crossed->GetSpeed(), 50, 0.01f);
    EXPECT_TRUE(m_Level->IsMaxSpeedRewardGiven());
}

TEST_F(BallTest, AFrozenBallKeepsItsVelocityAndIsNeverLost) {
    boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10", L"100 900");
    ball->RaiseFlag(CBall::FlagFrozen);
    EXPECT_TRUE(ball->GetBody().IsKinematic());
    ExpectVector(ball->GetVelocity(), 0, 0, "frozen body");
    Advance(100);
    ball->Update();
    ExpectVector(ball->GetVel(), 0, 10, "stored velocity");
    EXPECT_FALSE(ball->IsDead());
    ball->ClearFlag(CBall::FlagFrozen);
    EXPECT_FALSE(ball->GetBody().IsKinematic());
    ExpectVector(ball->GetVelocity(), 0, 10, "given back");
}

TEST_F(BallTest, LostBelowTheLineOfHeightRadiusAndTwo) {
    struct Case {
        float y;
        bool lost;
    } const cases[] = {{600 + 10 + 2, false}, {600 + 10 + 2.5f, true}, {-500, false}};
    for (const Case& c : cases) {
        boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10");
        ball->GetBody().SetPos(100, c.y);
        Advance(20);
        ball->Update();
        EXPECT_EQ(ball->IsDead(), c.lost) << c.y;
    }
}

TEST_F(BallTest, SensorAndPassingFlagsSetTheBrickModesOfBothBodies) {
    boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10");
    const auto mode = [](const physics::CPhysicsBody& body) {
        EXPECT_EQ(body.GetGroupMode(physics::GroupBricks), body.GetGroupMode(physics::GroupBricksIgnoringBricks));
        return body.GetGroupMode(physics::GroupBricks);
    };
    ball->RaiseFlag(CBall::FlagSensor);
    ASSERT_NE(ball->GetSensorBody(), nullptr);
    EXPECT_TRUE(ball->GetSensorBody()->IsFlag(physics::FlagTrigger));
    EXPECT_EQ(mode(ball->GetBody()), physics::GroupModeIgnore);
    EXPECT_EQ(mode(*ball->GetSensorBody()), physics::GroupModeTable);

    ball->RaiseFlag(CBall::FlagPassBricks);
    EXPECT_EQ(mode(*ball->GetSensorBody()), physics::GroupModeIgnore);
    ball->ClearFlag(CBall::FlagPassBricks);
    EXPECT_EQ(mode(ball->GetBody()), physics::GroupModeIgnore) << "the sensor still keeps bricks off";
    EXPECT_EQ(mode(*ball->GetSensorBody()), physics::GroupModeTable);

    ball->ClearFlag(CBall::FlagSensor);
    EXPECT_EQ(ball->GetSensorBody(), nullptr);
    EXPECT_EQ(mode(ball->GetBody()), physics::GroupModeTable);
}

TEST_F(BallTest, BrickHitsReachTheEffectsAndOnlyNonSensorHitsDamage) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        int hp;
    } const cases[] = {
        {"plain", 0, 1},
        {"sensor", CBall::FlagSensor, 2},
        {"no damage", CBall::FlagNoDamage, 2},
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10");
        int heard = 0;
        ASSERT_TRUE(ball->AddBallEffect(new ListeningEffect(&heard)));
        if (c.flags) ball->RaiseFlag(c.flags);
        boost::intrusive_ptr<CBrick> brick(new CBrick);
        brick->SetHp(2);
        ball->HitBrick(*brick, {1, 2}, {0, 1});
        EXPECT_EQ(heard, 1) << c.name;
        EXPECT_EQ(brick->GetHp(), c.hp) << c.name;
    }
}

TEST_F(BallTest, AFrozenBallsCloneMovesAndCopiesTheRemainingEffects) {
    boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10");
    brio::core::CSettingsGroup timed(L"effect");
    timed.AddAttribute(L"time", L"1000");
    boost::intrusive_ptr<ListeningEffect> running(new ListeningEffect), done(new ListeningEffect);
    running->Load(timed);
    ASSERT_TRUE(ball->AddBallEffect(running));
    ASSERT_TRUE(ball->AddBallEffect(done));
    Advance(300);
    done->SetFinished();
    ball->Update();
    ball->RaiseFlag(CBall::FlagFrozen);
    ball->RaiseFlag(CBall::FlagNoTrail);

    const Vector<float> vel = ball->GetVel();
    boost::intrusive_ptr<CBall> clone = ball->Clone();
    EXPECT_FALSE(clone->IsFrozen());
    EXPECT_TRUE(clone->IsFlag(CBall::FlagNoTrail));
    ExpectVector(clone->GetVel(), vel.x, vel.y, "stored");
    ExpectVector(clone->GetVelocity(), vel.x, vel.y, "body");
    ASSERT_EQ(clone->GetBallEffects().size(), 1u);
    auto* copy = dynamic_cast<ListeningEffect*>(clone->GetBallEffects().front().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->GetTime(), 700, 0.01f);
    EXPECT_EQ(copy->GetOwner(), clone.get());
}

TEST_F(BallTest, SizeIndexOutsideTheNamesIsKeptAndLogged) {
    boost::intrusive_ptr<CBall> ball = MakeBall(L"0 10");
    EXPECT_EQ(CBall::GetSizeValue(5), 0);
    EXPECT_EQ(CBall::GetMassValue(-1), 0);
    ball->SetSizeIndex(7, true);
    EXPECT_EQ(ball->GetSizeIndex(), 2);
    EXPECT_FLOAT_EQ(ball->GetDiameter(), 20);
}

TEST_F(BallTest, LightColourAndCircles) {
    boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
    brio::core::CSettingsGroup group(L"ball_template");
    group.AddAttribute(L"light_color", L"#10 20 30 40");
    group.AddAttribute(L"light_inner_circle", L"10");
    group.AddAttribute(L"light_outer_circle", L"30");
    ball->Load(group);
    EXPECT_EQ(ball->GetLight().GetInnerCircle(), 30);
    EXPECT_EQ(ball->GetLight().GetOuterCircle(), 50);
    ball->SetLightCircles(30, 10);
    ball->UpdateLightCircles();
    EXPECT_EQ(ball->GetLight().GetInnerCircle(), 50);
    EXPECT_EQ(ball->GetLight().GetOuterCircle(), 50);

    ball->SetLightColor(brio::graphics::Color(1, 2, 3, 4));
    EXPECT_EQ(ball->GetLight().GetColor(), brio::graphics::Color(1, 2, 3, 4));
    ball->SetLightColor(brio::graphics::Color(0, 0, 0, 0));
    EXPECT_EQ(ball->GetLight().GetColor(), brio::graphics::StringToColor(L"#10 20 30 40"));
}

}  // namespace
}  // namespace tarn::test

namespace tarn::test {
namespace {

/// A state effect that only sets a trail.
class TrailStateEffect : public CBallStateEffect {
public:
    explicit TrailStateEffect(const brio::core::CSettingsGroup* trail)
        : CBallStateEffect(L"trail_state", false, false, brio::graphics::Color(0, 0, 0, 0), L"", trail) {}
    BallEffectPtr Clone() const override {
        boost::intrusive_ptr<TrailStateEffect> copy(new TrailStateEffect(nullptr));
        copy->CopyFrom(*this);
        return copy;
    }
};

class BallTrailTest : public BallTest {
protected:
    BallTrailTest() {
        LoadSettings(TestParticlesXml);
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <composite_particle id="trail"><particle id="spark"/></composite_particle>
            <composite_particle id="fire"><particle id="spark"/><particle id="glow"/></composite_particle>
            <effect id="sparks"><particle id="burst"/></effect></Effects>)");
    }
    boost::intrusive_ptr<CBall> TrailedBall() {
        boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
        brio::core::CSettingsGroup group(L"ball_template");
        group.AddAttribute(L"trail_effect", L"trail");
        group.AddAttribute(L"spark_effect", L"sparks");
        group.AddAttribute(L"vel", L"0 10");
        ball->Load(group);
        return ball;
    }
};

TEST_F(BallTrailTest, ACloneKeepsTheTrailOfItsStateEffect) {
    boost::intrusive_ptr<CBall> plain = TrailedBall();
    EXPECT_EQ(plain->Clone()->GetTrail().GetEmitterCount(), 1) << "the template's trail";

    boost::intrusive_ptr<CBall> fire = TrailedBall();
    ASSERT_TRUE(fire->AddBallEffect(new TrailStateEffect(FindEffectsChild(L"composite_particle", L"fire"))));
    ASSERT_EQ(fire->GetTrail().GetEmitterCount(), 2);
    boost::intrusive_ptr<CBall> clone = fire->Clone();
    EXPECT_EQ(clone->GetTrail().GetEmitterCount(), 2) << "the state effect's trail, not the template's";
}

TEST_F(BallTrailTest, SparksAreAnEffectOfTheLevelAtThePoint) {
    boost::intrusive_ptr<CBall> ball = TrailedBall();
    const std::size_t before = m_Level->GetEffects().size();
    ball->SpawnSparks({300, 40}, {0, 1});
    ASSERT_EQ(m_Level->GetEffects().size(), before + 1);
    auto* sparks = dynamic_cast<CParticleEffect*>(m_Level->GetEffects().back().get());
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->IsPreDraw()) << "drawn after the level's objects, the board and the bonuses among them";
    ExpectVector(sparks->GetSystem().GetPosition(), 300, 40, "sparks");
    EXPECT_EQ(sparks->GetSystem().GetEmitterCount(), 1);
    EXPECT_TRUE(m_Level->GetParticleSystems().empty());
}

TEST_F(BallTest, ARemovedBallsTrailFadesOutInTheLevelAndEmitsNothingNew) {
    LoadSettings(TestParticlesXml);
    LoadSettings(R"(<?xml version="1.0"?><Effects><composite_particle id="trail"><particle id="spark"/>
        </composite_particle></Effects>)");
    boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
    brio::core::CSettingsGroup group(L"ball_template");
    group.AddAttribute(L"trail_effect", L"trail");
    group.AddAttribute(L"vel", L"0 10");
    ball->Load(group);
    ASSERT_EQ(ball->GetTrail().GetEmitterCount(), 1);
    Advance(100);
    ball->Update();
    const std::uint32_t count = ball->GetTrail().GetParticleCount();
    ASSERT_GT(count, 0u);

    ball->OnRemove();
    ASSERT_EQ(m_Level->GetParticleSystems().size(), 1u);
    CCompositeParticleSystem& left = *m_Level->GetParticleSystems().front();
    EXPECT_EQ(left.GetParticleCount(), count);
    EXPECT_EQ(ball->GetTrail().GetParticleCount(), 0u);
    Advance(100);
    left.Update();
    EXPECT_EQ(left.GetParticleCount(), count);
}

}  // namespace
}  // namespace tarn::test
