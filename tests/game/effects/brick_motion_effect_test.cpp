// Bricks moved by the scripts over time: a slide, a swing about a centre, a growing push, on the
// clock of "animation_timer", replacing the running motion of their kind and taken only by bricks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/effects/brick_motion_effects.h"
#include "game/common/game_timers.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

/// A brick that records the forces it is given.
class PushedBrick : public CBrick {
public:
    using CBrick::CBrick;
    void AddContinuousForce(const brio::misc::Vector<float>& force) override { forces.push_back(force); }
    std::vector<brio::misc::Vector<float>> forces;
};

class BrickMotionTest : public test::BrickFixture {
protected:
    BrickMotionTest() {
        MakeLevel();
        m_Brick = new PushedBrick(m_Level.get());
        m_Brick->SetPhysicalState(CBrick::PhysicalStatic);
        m_Brick->SetPos(0, 0);
    }
    /// The animation clock moves by ms; the brick runs its frame.
    void Step(double ms) {
        Advance(ms);
        m_Brick->UpdateFrame();
    }
    void ExpectAt(float x, float y) {
        EXPECT_NEAR(m_Brick->GetPos().x, x, 1e-3);
        EXPECT_NEAR(m_Brick->GetPos().y, y, 1e-3);
    }

    boost::intrusive_ptr<PushedBrick> m_Brick;
};

TEST_F(BrickMotionTest, AMoveSlidesToItsTargetAndStaysThere) {
    ASSERT_TRUE(m_Brick->MoveTo(100, 50, 1000));
    EXPECT_TRUE(m_Brick->IsMoving());
    Step(250);
    ExpectAt(25, 12.5f);
    Step(750);
    ExpectAt(100, 50);
    Step(500);
    ExpectAt(100, 50);
    EXPECT_FALSE(m_Brick->IsMoving());  // finished, then detached
}

TEST_F(BrickMotionTest, ASecondMoveStartsWhereTheBrickIs) {
    m_Brick->MoveTo(100, 0, 1000);
    Step(500);
    ExpectAt(50, 0);
    ASSERT_TRUE(m_Brick->MoveTo(50, 100, 1000));
    EXPECT_EQ(m_Brick->GetEffects().size(), 1u);
    Step(500);
    ExpectAt(50, 50);
    m_Brick->StopMoving();
    Step(500);
    ExpectAt(50, 50);
}

TEST_F(BrickMotionTest, ATurnSwingsTheBrickAboutItsCentre) {
    const float a = 0.5f * 90 / 180 * 3.1415f;
    for (const bool turnBody : {true, false}) {
        SCOPED_TRACE(turnBody);
        m_Brick->SetRotationAngle(0);
        m_Brick->SetPos(10, 0);
        ASSERT_TRUE(m_Brick->Rotate(0, 0, 90, 1000, turnBody));
        Step(500);
        ExpectAt(10 * std::cos(a), 10 * std::sin(a));
        EXPECT_NEAR(m_Brick->GetAngle(), turnBody ? a : 0.0f, 1e-4);
        m_Brick->DetachAllEffects();
    }
}

TEST_F(BrickMotionTest, APushGrowsInWholeSteps) {
    m_Brick->ApplyForceOverTime(10, 0, 0, 100);
    Step(3);
    EXPECT_TRUE(m_Brick->forces.empty());
    Step(9);
    ASSERT_EQ(m_Brick->forces.size(), 1u);
    EXPECT_NEAR(m_Brick->forces[0].x, 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(m_Brick->forces[0].y, 0);
    Step(200);
    EXPECT_NEAR(m_Brick->forces.back().x, 1.0f, 1e-6);  // the whole duration in the last frame
    Step(0);
    EXPECT_TRUE(m_Brick->GetEffects().empty());
}

TEST_F(BrickMotionTest, ASecondPushEndsTheFirst) {
    m_Brick->ApplyForceOverTime(10, 0, 0, 100);
    m_Brick->ApplyForceOverTime(0, 10, 0, 100);
    EXPECT_TRUE(m_Brick->GetEffects().front()->IsFinished());
    Step(10);
    ASSERT_EQ(m_Brick->GetEffects().size(), 1u);
    ASSERT_EQ(m_Brick->forces.size(), 1u);
    EXPECT_NEAR(m_Brick->forces[0].y, 0.1f, 1e-6);
}

TEST_F(BrickMotionTest, PausingTheAnimationClockFreezesEveryMotion) {
    boost::intrusive_ptr<PushedBrick> turning(new PushedBrick(m_Level.get()));
    turning->SetPhysicalState(CBrick::PhysicalStatic);
    turning->SetPos(10, 0);
    m_Brick->MoveTo(100, 0, 1000);
    turning->Rotate(0, 0, 90, 1000);
    m_Brick->ApplyForceOverTime(10, 0, 0, 1000);
    Step(100);
    turning->UpdateFrame();
    const brio::misc::Vector<float> moved = m_Brick->GetPos(), swung = turning->GetPos();
    FindGameTimer(L"animation_timer")->Pause(true);
    Step(400);
    turning->UpdateFrame();
    EXPECT_FLOAT_EQ(m_Brick->GetPos().x, moved.x);
    EXPECT_FLOAT_EQ(turning->GetPos().x, swung.x);
    EXPECT_FLOAT_EQ(turning->GetPos().y, swung.y);
    ASSERT_EQ(m_Brick->forces.size(), 2u);
    EXPECT_FLOAT_EQ(m_Brick->forces[1].x, m_Brick->forces[0].x);
}

TEST_F(BrickMotionTest, NoTimeMeansAtOnceAndOnlyStaticBricksMoveOrTurn) {
    ASSERT_TRUE(m_Brick->MoveTo(100, 50, 0));
    Step(0);
    ExpectAt(100, 50);
    EXPECT_TRUE(m_Brick->GetEffects().front()->IsFinished());
    ASSERT_TRUE(m_Brick->Rotate(0, 0, 180, -5));
    Step(0);
    EXPECT_NEAR(m_Brick->GetPos().x, -100, 0.01);

    m_Brick->SetPhysicalState(CBrick::PhysicalDynamic);
    EXPECT_FALSE(m_Brick->MoveTo(0, 0, 100));
    EXPECT_FALSE(m_Brick->MoveByDelta(5, 0, 100));
    EXPECT_FALSE(m_Brick->Rotate(0, 0, 90, 100));
}

TEST_F(BrickMotionTest, OnlyBricksTakeThem) {
    CBall ball;
    const EffectPtr effects[] = {new CBrickMoveEffect(L"m", 1, 1, 10), new CBrickRotateEffect(L"r", 0, 0, 1, 10, true),
                                 new CBrickApplyForceOverTimeEffect(L"f", 1, 0, 0, 10)};
    for (const EffectPtr& effect : effects) EXPECT_FALSE(ball.AddEffect(effect));
}

}  // namespace
}  // namespace tarn
