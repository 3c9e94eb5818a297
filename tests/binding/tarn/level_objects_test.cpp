// The level object classes from Lua: balls, bonuses, the player, effect owners and the counted
// pointers that hold them.
#include <gtest/gtest.h>

#include "binding/gui/gui_classes.h"
#include "game/effects/effect.h"
#include "game/world/ball.h"
#include "game/world/bonus.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

/// An effect whose destruction is counted.
struct ProbeEffect : CEffect {
    ProbeEffect() : CEffect(L"probe") {}
    ~ProbeEffect() override { ++destroyed; }
    static inline int destroyed = 0;
};

class LevelObjectsTest : public TarnBindingTest {
protected:
    LevelObjectsTest() {
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="wide"/></Bonuses>)");
        // The game declaration brings the effect classes; a stand-in here.
        auto* effect = new corvid::impl::CustomClass<ProbeEffect>("ProbeEffect");
        effect->DeclareBase<CEffect>().DeclareConstructor<>();
        m_Lua->Insert(corvid::Namespace("")
                          ->AddClass(new corvid::impl::CustomClass<CEffect>("CEffect"))
                          ->AddClass(brio::gui::binding::DeclarePtrClass<CEffect>("CEffect"))
                          ->AddClass(effect));
        ProbeEffect::destroyed = 0;
    }
    CBall& AddBall() {
        boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
        ball->SetSpeed(100);
        ball->SetDirection(1, 0);
        m_Level->AddBall(ball);
        return *ball;
    }
};

TEST_F(LevelObjectsTest, AShortDirectionLeavesTheVelocity) {
    CBall& ball = AddBall();
    EXPECT_EQ(Run("ball = g_Level.GetBalls().Get()\nball.SetDirection(0.05, 0.08)"), "");
    EXPECT_FLOAT_EQ(ball.GetVel().x, 100);
    EXPECT_EQ(Run("ball.SetDirection(0, 3)"), "");
    EXPECT_NEAR(ball.GetVel().y, 100, 1e-3);
    ExpectAll({
        {"ball.GetVel().Y == ball.GetSpeed()", "true"},
        {"ball.GetLevel().EnumBalls()", "1"},
        {"ball.IsDead()", "false"},
        {"ball.Clone().GetSpeed()", "100"},
        {"g_Level.EnumBalls()", "1"},  // a clone is in no list
    });
}

TEST_F(LevelObjectsTest, CountedPointers) {
    AddBall();
    AddBall().SetSpeed(50);
    ExpectAll({
        {"CBallPtrT(nil).get()", "nil"},
        {"CBrickPtrT(nil).get()", "nil"},
    });
    EXPECT_EQ(Run(R"(
        local it = g_Level.GetBalls()
        local a, b = CBallPtrT(it.Get().get()), nil
        it.Next()
        b = CBallPtrT(it.Get().get())
        a.swap(b)
        assert(a.get().GetSpeed() == 50 and b.GetSpeed() == 100)
    )"),
              "");
}

TEST_F(LevelObjectsTest, ANewBonusHandedToTheLevelSurvivesCollection) {
    EXPECT_EQ(Run("g_Level.AddBonus(CBonus('wide', brio.misc.FloatVector(10, 20), 0, false))"), "");
    Collect();
    ASSERT_EQ(m_Level->GetBonuses().size(), 1u);
    EXPECT_FLOAT_EQ(m_Level->GetBonuses().front()->GetPos().x, 10);
    EXPECT_EQ(m_Level->GetBonuses().front()->GetRefCount(), 1);
}

TEST_F(LevelObjectsTest, AScriptEffectIsOwnedByCountAndAnOwnedEffectIsRefused) {
    CBall& ball = AddBall();
    EXPECT_EQ(Run(R"(
        ball = g_Level.GetBalls().Get()
        effect = ProbeEffect()
        assert(ball.AddEffect(effect) == true)
        assert(g_Level.AddEffect(effect) == false)
        assert(g_Level.AddEffect(nil) == false)
        effect = nil
    )"),
              "");
    Collect();
    EXPECT_EQ(ProbeEffect::destroyed, 0);  // the ball's list holds it
    EXPECT_NE(ball.FindEffect(L"probe"), nullptr);
    EXPECT_EQ(Run("ProbeEffect()"), "");
    Collect();
    EXPECT_EQ(ProbeEffect::destroyed, 1);
}

TEST_F(LevelObjectsTest, PlayerAndAnimatedObject) {
    AddBrick(L"a");
    EXPECT_EQ(Run("g_Level.GetPlayer().SetLives(4)"), "");
    EXPECT_EQ(m_Player.GetLives(), 4);
    ExpectAll({
        {"CAnimatedObject.AnimPingPong", "2"},
        {"CBrick.AnimLoop", "1"},
        {"(function() local b = g_Level.GetBricks().Get(); b.SetAnimationBehavior(2); b.SetSnap(true);"
         " return b.GetAnimationBehavior() .. ' ' .. tostring(b.IsSnap()) end)()",
         "2 true"},
    });
}

}  // namespace
}  // namespace tarn::test
