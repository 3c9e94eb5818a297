// The brick script class from Lua: reads and changes of a brick, flags and physical states, its
// path, the scripted phasing and the motion members that look their effects up by name.
#include <gtest/gtest.h>

#include "game/level_data/path.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

class BrickBindingsTest : public TarnBindingTest {
protected:
    BrickBindingsTest() {
        m_Brick = AddBrick(L"b1", 100, 200);
        CPath path;
        path.SetName(L"loop");
        path.AddPoint({0, 0});
        path.AddPoint({100, 0});
        m_Level->AddPath(path);
        EXPECT_EQ(Run("brick = g_Level.GetBrickTest('b1')"), "");
    }
    boost::intrusive_ptr<CBrick> m_Brick;
};

TEST_F(BrickBindingsTest, MembersReadAndChangeTheBrick) {
    ExpectAll({
        {"brick.GetId()", "b1"},
        {"brick.GetShape() == CBrick.ShapeRectangle", "true"},
        {"brick.GetHp() .. ' ' .. brick.GetMaxHp()", "3 3"},
        {"(function() brick.SetHp(2); brick.SetScore(40); return brick.GetHp() .. ' ' .. brick.GetScore() end)()",
         "2 40"},
        {"(function() brick.SetMass(3); return brick.GetMass() end)()", "3"},
        {"(function() brick.SetPos(150, 250); local p = brick.GetPos(); return p.X .. ' ' .. p.Y end)()",
         "150 250"},
        {"(function() brick.SetSize(60, 30); local s = brick.GetSize(); return s.X .. ' ' .. s.Y end)()",
         "60 30"},
        // Alpha first; red, green, blue after.
        {"(function() brick.SetColor(128, 255, 0, 0); local c = brick.GetColor(); "
         "return c.Red .. ' ' .. c.Green .. ' ' .. c.Blue .. ' ' .. c.Alpha end)()",
         "255 0 0 128"},
        {"(function() brick.SetColor(brio.graphics.Color(1, 2, 3, 4)); return brick.GetColor().Blue end)()", "3"},
        {"brick.ReadFlag(3)", "false"},
        {"(function() brick.RaiseFlag(CBrick.FlagHaveHardSide); return brick.ReadFlag(3) end)()", "true"},
        {"(function() brick.ClearFlag(2); return brick.ReadFlag(3) end)()", "false"},
        {"(function() brick.SetPhysicalState(4); return brick.GetPhysicalState() end)()", "4"},
        {"(function() brick.SetPhysicalState(2); return brick.GetPhysicalState() end)()", "2"},
        {"(function() brick.SetRestrainDirection(0, 2); return brick.GetRestrainDirection().Y end)()", "1"},
        {"brick.SetPath('none')", "false"},
        {"brick.SetPath('loop')", "true"},
        {"brick.SetPath('loop')", "true"},  // already its path
        {"brick.IsMoving() or brick.IsRotating() or brick.IsApplyingForce()", "false"},
    });
    EXPECT_EQ(m_Brick->GetPath(), m_Level->FindPath(L"loop"));
}

TEST_F(BrickBindingsTest, AnglesAreDegreesOfTheLevelFilesPi) {
    EXPECT_EQ(Run("brick.SetAngle(180)"), "");
    EXPECT_NEAR(m_Brick->GetAngle() * 180.0 / 3.14159265358979, 179.9947, 1e-3);
}

TEST_F(BrickBindingsTest, ScriptedPhasingIsReplacedAndRemovedByName) {
    EXPECT_EQ(Run("brick.AddPhasing(100, 500, 50, 0)\nbrick.AddPhasing(90, 400, 50, 0)"), "");
    int phasing = 0;
    for (const EffectPtr& effect : m_Brick->GetEffects())
        if (effect->GetName() == L"brick_phasing_effect_from_script") ++phasing;
    EXPECT_EQ(phasing, 1);
    EXPECT_EQ(Run("brick.RemovePhasing()\nbrick.StopMoving()\nbrick.StopRotating()\nbrick.StopApplyingForce()"), "");
    EXPECT_TRUE(m_Brick->GetEffects().empty());
}

TEST_F(BrickBindingsTest, WrongArgumentsCallNothing) {
    EXPECT_NE(Run("brick.SetHp('many')"), "");
    EXPECT_NE(Run("brick.SetColor(1, 2)"), "");
    EXPECT_EQ(m_Brick->GetHp(), 3);
}

TEST_F(BrickBindingsTest, WhatAHandleHandsOutOfItsBrickIsGoneWithTheBrick) {
    auto other = AddBrick(L"b2", 160, 200);
    EXPECT_EQ(Run("h = g_Level.GetBrick('b2')\nc = h.GetColor()\nd = g_Level.GetAllBricks().GetRestrainDirection()"),
              "");
    DestroyBrick(other);
    m_Brick.reset();
    m_Level->Clear();  // the first brick is gone too, with the fallback brick
    for (const char* use : {"c.Blue", "d.X"}) EXPECT_NE(Eval(use).find("the object is gone"), std::string::npos) << use;
    // A gone handle reports and hands out the fallback brick's colour, gone with the fallback brick.
    EXPECT_NE(Run("f = h.GetColor()").find("Trying to use destroyed or invalid brick! Brick id = \"b2\""),
              std::string::npos);
    EXPECT_EQ(Eval("f.Blue"), "255");
    m_Level->Clear();
    EXPECT_NE(Eval("f.Blue").find("the object is gone"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test

namespace tarn::test {
namespace {

int EffectsNamed(const CBrick& brick, const wchar_t* name) {
    int count = 0;
    for (const EffectPtr& effect : brick.GetEffects())
        if (effect->GetName() == name) ++count;
    return count;
}

TEST_F(BrickBindingsTest, MotionsAreForStaticBricksAndReplaceTheirKind) {
    const struct {
        const char* code;
        const char* report;
    } refused[] = {
        {"brick.MoveTo(300, 200, 100)", "Cannot use \"MoveTo\" on non-static brick!\n"},
        {"brick.MoveByDelta(10, 0, 100)", "Cannot use \"MoveByDelta\" on non-static brick!\n"},
        {"brick.Rotate(0, 0, 90, 100)", "Cannot use \"Rotate\" on non-static brick!\n"},
        {"brick.Rotate(0, 0, 90, 100, false)", "Cannot use \"Rotate\" on non-static brick!\n"},
    };
    for (const auto& c : refused) EXPECT_EQ(Run(c.code), c.report) << c.code;
    EXPECT_TRUE(m_Brick->GetEffects().empty());
    EXPECT_EQ(Eval("brick.IsMoving()"), "false");

    EXPECT_EQ(Run("brick.SetPhysicalState(4)\nbrick.MoveTo(300, 200, 100)\nbrick.MoveTo(400, 200, 100)"), "");
    EXPECT_EQ(EffectsNamed(*m_Brick, CBrick::MoveEffectName), 1);
    Advance(150);
    m_Brick->UpdateFrame();
    EXPECT_NEAR(m_Brick->GetPos().x, 400, 1e-3);
    EXPECT_EQ(Eval("brick.IsMoving()"), "true");  // finished, gone at the next update
    m_Brick->UpdateFrame();
    EXPECT_EQ(Eval("brick.IsMoving()"), "false");
}

TEST_F(BrickBindingsTest, RotateTurnsByTheLevelFilesPiAndForcesGoOnAnyBrick) {
    EXPECT_EQ(Run("brick.ApplyForceOverTime(1, 0, 0, 100)"), "");  // a dynamic brick takes it
    EXPECT_EQ(Eval("brick.IsApplyingForce()"), "true");
    EXPECT_EQ(Run("brick.StopApplyingForce()\nbrick.SetPhysicalState(4)\nbrick.Rotate(100, 200, 90, 0)"), "");
    EXPECT_EQ(Eval("brick.IsRotating()"), "true");
    m_Brick->UpdateFrame();
    EXPECT_NEAR(m_Brick->GetAngle(), 1.5707499980926514, 1e-5);  // not pi / 2, 1.5707963
    EXPECT_EQ(Run("brick.StopRotating()"), "");
    EXPECT_EQ(Eval("brick.IsRotating()"), "false");
}

TEST_F(BrickBindingsTest, AFallbackBrickConnectsToNothing) {
    auto other = AddBrick(L"b2", 160, 200);
    EXPECT_EQ(Run("h = g_Level.GetBrick('b2')"), "");
    DestroyBrick(other);
    const std::string report = Run("brick.ConnectFixed(h)\nh.Connect(brick)");
    EXPECT_NE(report.find("Trying to use destroyed or invalid brick! Brick id = \"b2\""), std::string::npos);
    EXPECT_EQ(Run("brick.ConnectFixed(g_Level.GetBrickTest('b1'))"), "");  // itself: refused and logged natively
}

}  // namespace
}  // namespace tarn::test
