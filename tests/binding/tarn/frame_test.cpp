// The frame of the game's script interface: the report of script misuse and its quiet flag, the
// level declaration at the root of a level state and under tarn in the main state.
#include <gtest/gtest.h>

#include "binding/tarn/game_bindings.h"
#include "game/world/ball.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

using FrameTest = TarnBindingTest;

TEST_F(FrameTest, AnEmptyErrorWritesALoneLineFeedAndLogsAnEmptyMessage) {
    m_Log.Clear();
    EXPECT_EQ(Run("Error('')"), "\n");
    EXPECT_EQ(Run("Error('bad brick')"), "bad brick\n");
    int empty = 0;
    for (const auto& record : m_Log.FindRecords(L"lua", L""))
        if (record.level == brio::core::Error && record.text.empty()) ++empty;
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"bad brick").size(), 1u);
    EXPECT_EQ(s_Boxes, 0);
}

TEST_F(FrameTest, TheMessageBoxShowsUntilANormalLevelLoadAndAgainInTestPlay) {
    CScriptThreadManager::Instance().SetQuiet(false);  // as before any level load
    Run("Error('first')");
    EXPECT_EQ(s_Boxes, 1);
    m_Level->SetScript(std::make_unique<brio::lua::CLua>(L"", false));  // what a normal load does
    Run("Error('second')");
    EXPECT_EQ(s_Boxes, 1);
    CLevel editorLevel(nullptr, &m_Player, true);
    editorLevel.SetScript(std::make_unique<brio::lua::CLua>(L"", false));
    Run("Error('third')");
    EXPECT_EQ(s_Boxes, 2);
}

TEST_F(FrameTest, TheMainStateNamesTheSameClassesUnderTarn) {
    brio::lua::CLua main(L"main", false);
    brio::lua::RegisterEngineBindings(main);
    DeclareGameBindings(main);
    for (const char* name : {"CBrick", "CLevel", "CSafeBrick", "SafeBrickVectorT", "SafeBrickVectorT.iterator"}) {
        corvid::impl::GenericClass* root = m_Lua->FindClassByName(name);
        corvid::impl::GenericClass* prefixed = main.FindClassByName((std::string("tarn.") + name).c_str());
        ASSERT_NE(root, nullptr) << name;
        ASSERT_NE(prefixed, nullptr) << name;
        EXPECT_EQ(root->GetTypeInfo(), prefixed->GetTypeInfo()) << name;
    }
    EXPECT_TRUE(main.Run("assert(type(tarn.Error) == 'function' and type(tarn.GetElapsedTime) == 'function')"));
    EXPECT_TRUE(main.Run("assert(tarn.g_MainLua ~= nil and tarn.CBrick.FlagImmortal == 4)"));
}

TEST_F(FrameTest, LevelIteratorsAnswerTheirMembersUnderNoGlobalName) {
    m_Level->AddBall(new CBall(m_Level.get()));
    AddBrick(L"a");
    EXPECT_EQ(Run(R"(
        local names = {}
        local function walk(t, seen)
            for k, v in pairs(t) do
                if type(v) == 'table' and not seen[v] then
                    seen[v] = true
                    if type(k) == 'string' and k:find('Iterator<', 1, true) then names[#names + 1] = k end
                    walk(v, seen)
                end
            end
        end
        walk(_G, {})
        assert(#names == 0, table.concat(names, ' '))
        for _, it in ipairs({g_Level.GetBalls(), g_Level.GetInvisibleBalls(), g_Level.GetBricks()}) do
            local n = 0
            while not it.IsEnd() do n = n + 1; assert(it.Get().get() ~= nil); it.Next() end
        end
        local it = g_Level.GetBricks()
        assert(it.Get().GetHp() == 3 and it.Get().get().GetId() == 'a')
    )"),
              "");
}

}  // namespace
}  // namespace tarn::test
