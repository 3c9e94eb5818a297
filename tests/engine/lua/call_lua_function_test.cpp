// Calling a script function by its dotted name from native code: every failure is reported once and
// leaves the stack as it was.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "engine/core/settings_group.h"
#include "engine/lua/lua.h"

namespace brio::lua {
namespace {

class CallLuaFunctionTest : public ::testing::Test {
protected:
    CallLuaFunctionTest() {
        CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
        RegisterEngineBindings(m_Lua);
    }
    ~CallLuaFunctionTest() override { CLua::SetReportSink(nullptr); }

    CLua m_Lua{L"", false};
    std::vector<std::string> m_Reports;
};

TEST_F(CallLuaFunctionTest, FailuresAreReportedOnceAndKeepTheStack) {
    ASSERT_TRUE(m_Lua.Run("game_window = 5\n"
                          "broken = {}\n"
                          "function broken.run() error('100% wrong', 0) end\n"));
    const struct {
        const char* name;
        const char* report;
    } cases[] = {
        {"statistics.save", "CallLuaFunction: error - can't find function statistics.save."},
        {"game_window.save_statistics", "CallLuaFunction: error - can't find function game_window.save_statistics."},
        {"broken.run", "100% wrong"},
    };
    lua_State* L = m_Lua.GetLuaState();
    const int height = lua_gettop(L);
    for (const auto& c : cases) {
        m_Reports.clear();
        m_Lua.CallLuaFunction(c.name);
        ASSERT_EQ(m_Reports.size(), 1u) << c.name;
        EXPECT_EQ(m_Reports[0], c.report);
        EXPECT_EQ(lua_gettop(L), height) << c.name;
    }
}

TEST_F(CallLuaFunctionTest, TheObjectArrivesAndANullObjectAsNil) {
    ASSERT_TRUE(m_Lua.Run("seen = {}\n"
                          "hooks = {}\n"
                          "function hooks.take(object) seen[#seen + 1] = object == nil and 'nil' or "
                          "'object' end\n"));
    core::CSettingsGroup group(L"group");
    group.AddAttribute(L"id", L"first");
    m_Lua.CallLuaFunction("hooks.take", &group);
    m_Lua.CallLuaFunction("hooks.take", static_cast<core::CSettingsGroup*>(nullptr));
    ASSERT_TRUE(m_Lua.Run("result = table.concat(seen, ' ')"));
    lua_getglobal(m_Lua.GetLuaState(), "result");
    EXPECT_STREQ(lua_tostring(m_Lua.GetLuaState(), -1), "object nil");
    lua_pop(m_Lua.GetLuaState(), 1);
    EXPECT_TRUE(m_Reports.empty()) << m_Reports.front();
}

}  // namespace
}  // namespace brio::lua
