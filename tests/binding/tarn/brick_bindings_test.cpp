// The brick script class from Lua: reads and changes of a brick, flags and physical states, its
// path, the scripted phasing and the motion members that look their effects up by name.
#include <gtest/gtest.h>

#include "game/world/path.h"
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

}  // namespace
}  // namespace tarn::test
