// Hostile values and calls from the game's scripts: counters pushed past the range of int, handle
// lists given backwards ranges, the non-const queries of the game declaration.
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/text_conversion.h"
#include "game/app/game_window.h"
#include "game/level_data/campaigns.h"
#include "game/player/player.h"
#include "tests/binding/tarn/game_fixture.h"

namespace tarn::test {
namespace {

class ScriptValuesTest : public GameBindingTest {
protected:
    template <class T>
    T* Native(const char* global) {
        lua_State* L = m_Lua->GetLuaState();
        lua_getglobal(L, global);
        corvid::impl::UserdataRecord* record = corvid::impl::ToRecord(L, -1);
        void* object = record ? record->object : nullptr;
        lua_pop(L, 1);
        return static_cast<T*>(object);
    }
};

TEST_F(ScriptValuesTest, AddedLivesSaturateAtTheRangeOfInt) {
    ASSERT_EQ(Run("w = tarn.CGameWindow()"), "");
    CGameWindow* window = Native<CGameWindow>("w");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetPlayer(), nullptr);
    const struct {
        const char* adds;
        int lives;
    } cases[] = {
        {"w.AddLivesToPlayer(2147483647) w.AddLivesToPlayer(2147483647)", std::numeric_limits<int>::max()},
        {"w.AddLivesToPlayer(-2147483648) w.AddLivesToPlayer(-2147483648) w.AddLivesToPlayer(-2147483648)",
         std::numeric_limits<int>::min()},
        {"w.AddLivesToPlayer(5)", std::numeric_limits<int>::min() + 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.adds), "") << c.adds;
        EXPECT_EQ(window->GetPlayer()->GetLives(), c.lives) << c.adds;
    }
}

TEST_F(ScriptValuesTest, ALevelIndexOutsideTheCampaignIsRefusedBeforeItReachesThePlayer) {
    le::CCampaign campaign;
    campaign.SetId(L"Two");
    campaign.AddLevel(le::Level());
    campaign.AddLevel(le::Level());
    le::CCampaigns::Instance().AddCampaign(campaign, false);
    ASSERT_EQ(Run("w = tarn.CGameWindow() guid = '" + brio::misc::WideToUtf8(campaign.GetGUIDStr()) + "'"), "");
    // -2^31-1 and -2^32 would wrap to 2^31-1 and 0 on their way to an int.
    for (const char* index : {"2", "-1", "2147483647", "-2147483649", "-4294967296", "1e308", "0/0"}) {
        const std::string error = Run(std::string("w.InitGame(guid, ") + index + ", 0, 0, 3)");
        EXPECT_NE(error.find("C++ exception in '"), std::string::npos) << index << ": " << error;
    }
    EXPECT_EQ(Native<CGameWindow>("w")->GetLevelIndex(), 0);
    EXPECT_EQ(Eval("w.GetCampaignId()"), "");
    le::CCampaigns::Instance().RemoveCampaign(campaign);
}

TEST_F(ScriptValuesTest, TheGameQueriesScriptsCallNonConstAreRefusedOnConstObjects) {
    const struct {
        const char* object;
        const char* query;
    } queries[] = {
        {"tarn.g_GameOptions.Instance().GetSendingOptions()", ".IsSendedCampaign(1)"},
        {"tarn.g_RecordTable.Instance()", ".GetLastRecordPos('Local', 'Normal')"},
    };
    for (const auto& q : queries) {
        EXPECT_EQ(Run(std::string("local x = ") + q.object + q.query), "") << q.query;
        EXPECT_NE(Run(std::string("local x = __const(") + q.object + ")" + q.query), "") << q.query;
    }
}

TEST_F(ScriptValuesTest, HandleListRangesMustRunForwardsInsideTheirList) {
    m_Lua = std::make_unique<brio::lua::CLua>(L"", false);
    brio::lua::RegisterEngineBindings(*m_Lua);
    m_Lua->Insert(DeclareLevelBindings());
    ASSERT_EQ(Run("l = SafeBrickVectorT(3)"), "");
    for (const char* bad : {"l.erase(l._end(), l.begin())", "l.erase(l.begin(), SafeBrickVectorT(3)._end())",
                            "l.assign(l._end(), l.begin())", "l.insert(l.begin(), l._end(), l.begin())"})
        EXPECT_NE(Run(bad), "") << bad;
    EXPECT_EQ(Eval("l.size()"), "3");
}

}  // namespace
}  // namespace tarn::test
