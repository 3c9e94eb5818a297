// A level's scripts in a state set up as the level load does it (engine interfaces, the level
// declaration, g_Level, the content's helpers): the level script moves a static brick, and the
// destroy script of another brick reports through Error when the brick breaks.
#include <gtest/gtest.h>

#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

class LevelScriptsTest : public TarnBindingTest {
protected:
    LevelScriptsTest() {
        m_Lua.reset();
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        brio::lua::RegisterEngineBindings(*lua);
        lua->Insert(DeclareLevelBindings());
        lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("g_Level", m_Level.get())));
        lua->LoadScript(TARN_TEST_DATA_DIR "/../../content/scripts/helpers.lua");
        m_Level->SetScript(std::move(lua));  // quiet: a normal game
    }
};

TEST_F(LevelScriptsTest, TheLevelScriptMovesABrickAndADestroyScriptReports) {
    le::Brick moved = Record(Template());
    moved.Id = L"moved";
    moved.PhysicalState = CBrick::PhysicalStatic;
    auto movedBrick = Make(moved);
    m_Level->AddBrick(movedBrick);
    le::Brick target = Record(Template());
    target.Id = L"target";
    target.Scripts[2] = "Error('brick ' .. self.GetId() .. ' broke')";
    auto targetBrick = Make(target);
    m_Level->AddBrick(targetBrick);

    brio::lua::CLua& lua = *CScriptThreadManager::Instance().GetLua();
    ASSERT_TRUE(lua.Run("function level_init()\ng_Level.GetBrickTest('moved').MoveTo(300, 150, 100)\nend"));
    corvid::CallLuaFunction<void>(lua.GetLuaState(), "CreateScript", std::string("level_init"));
    m_Log.Clear();
    testing::internal::CaptureStderr();
    targetBrick->SetHp(0);
    Frames(5, 50);
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("brick target broke\n"), std::string::npos) << reports;
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"brick target broke"));
    EXPECT_NEAR(movedBrick->GetPos().x, 300, 1e-3);
    EXPECT_NEAR(movedBrick->GetPos().y, 150, 1e-3);
}

}  // namespace
}  // namespace tarn::test
