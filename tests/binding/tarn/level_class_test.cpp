// The level script class from Lua on a test level: its board, counts, lists, bonuses, the elapsed
// script time and the const level.
#include <gtest/gtest.h>

#include "game/effects/explosion_effect.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/world_random.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

class LevelClassTest : public TarnBindingTest {
protected:
    LevelClassTest() {
        m_Level->SetRect({0, 0, 800, 600});
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="wide"/></Bonuses>)");
        LoadSettings(R"(<?xml version="1.0"?><Constants><bonus><speeds min_start_speed="100"
            max_start_speed="100"/><direction direction="90" spread="0"/></bonus></Constants>)");
    }
    ~LevelClassTest() override { SetRandomSource(nullptr); }
};

TEST_F(LevelClassTest, CountsListsAndTheBoard) {
    AddBrick(L"needed");
    AddBrick(L"free")->SetFlags(CBrick::FlagNotNeedToWin);
    m_Level->AddBall(new CBall(m_Level.get()));
    ExpectAll({
        {"g_Level.GetBoard()", "nil"},
        {"g_Level.EnumBricks()", "2"},
        {"g_Level.EnumNeedToWinBricks()", "1"},
        {"g_Level.EnumBalls()", "1"},
        {"g_Level.EnumBonuses()", "0"},
        {"g_Level.GetInvisibleBalls().IsEnd()", "true"},
        {"g_Level.GetCurrentStage() == CLevel.LevelStageStartNewLevel", "true"},
        {"g_Level.GetMinBricksForWarp()", "3"},
        {"g_Level.GetRect().Width", "800"},
        {"g_Level.GetPlayer().GetLives()", "0"},
        {"g_Level.IsComplete()", "false"},
    });
    m_Level->GetBricks().front()->SetFlags(CBrick::FlagNotNeedToWin);
    EXPECT_EQ(Eval("g_Level.EnumNeedToWinBricks()"), "0");
    m_Level->SetBoard(new CBoard(m_Level.get()));
    EXPECT_EQ(Eval("g_Level.GetBoard().IsDead()"), "false");
}

TEST_F(LevelClassTest, AnEmptyListIsAtItsEndAndAConstLevelYieldsConstPointers) {
    EXPECT_EQ(Eval("g_Level.GetBalls().IsEnd()"), "true");
    m_Level->AddBall(new CBall(m_Level.get()));
    // A ball reached through a const level can be read but not changed.
    EXPECT_EQ(Run(R"(
        local ball = g_Level.GetBalls().Get()
        ball.SetDirection(0, 1)
        constBall = __const(ball).GetLevel().GetBalls().Get()
        assert(constBall.GetSpeed() == ball.GetSpeed())
    )"),
              "");
    EXPECT_NE(Run("constBall.SetDirection(1, 0)"), "");
}

TEST_F(LevelClassTest, GetAndNextAtTheEndReportAndGiveAnEmptyPointer) {
    EXPECT_EQ(Eval("g_Level.GetBalls().Get().get()"),
              "Trying to use an iterator at the end of its list!\n=>nil");
    EXPECT_EQ(Run("g_Level.GetBricks().Next()"), "Trying to use an iterator at the end of its list!\n");
}

TEST_F(LevelClassTest, CreateBonusThrowsTheBonusWhateverTheSpeed) {
    SetRandomSource([] { return 0; });
    EXPECT_EQ(Eval("g_Level.CreateBonus('wide', 400, 300, 5)"), "true");
    ASSERT_EQ(m_Level->GetBonuses().size(), 1u);
    const CBonus& bonus = *m_Level->GetBonuses().front();
    EXPECT_FLOAT_EQ(bonus.GetPos().x, 400);
    EXPECT_NEAR(bonus.GetBody().GetVelocity().y, 100.0f, 1e-2);  // the settings' speed, not 5
    EXPECT_EQ(Eval("g_Level.CreateBonus('none', 400, 300, 5)"), "false");
    EXPECT_EQ(m_Level->GetBonuses().size(), 1u);
}

TEST_F(LevelClassTest, AnExplosionOfAnUnknownIdIsStillAdded) {
    m_Time.AttachTimer(L"bonus_main_timer");
    EXPECT_EQ(Eval("g_Level.AddExplosion('unknown', 30, 40)"), "true");
    ASSERT_EQ(m_Level->GetEffects().size(), 1u);
    const auto* explosion = dynamic_cast<const CExplosionEffect*>(m_Level->GetEffects().front().get());
    ASSERT_NE(explosion, nullptr);
    EXPECT_FLOAT_EQ(explosion->GetPos().x, 30);
    EXPECT_FLOAT_EQ(explosion->GetAffectRadius(), 0);
}

TEST_F(LevelClassTest, ElapsedTimeIsTheScriptTimersTime) {
    EXPECT_EQ(Eval("GetElapsedTime()"), "0");
    m_Time.AttachTimer(L"script_timer");
    Advance(250);
    EXPECT_EQ(Eval("GetElapsedTime()"), "250");
}

TEST_F(LevelClassTest, GemsAndLightsHaveNoScriptClass) {
    EXPECT_NE(Run("g_Level.AddGem(nil)").find("no one can be used"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
