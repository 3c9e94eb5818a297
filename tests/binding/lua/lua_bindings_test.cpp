// brio.lua: script states made, found and driven from scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "binding/corvid/corvid.h"
#include "binding/std/std_bindings.h"
#include "engine/core/log.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace brio::lua {
namespace {

class LuaBindingTest : public ::testing::Test {
protected:
    LuaBindingTest() : m_Lua(L"", false) {
        CLua::SetMessageBoxFunction(nullptr);
        CLua::SetReportSink([this](const std::string& text) { m_Reports += text + "\n"; });
        corvid::RegisterStdBindings(m_Lua);
        lua::RegisterBindings(m_Lua);
    }
    ~LuaBindingTest() override { CLua::SetReportSink(nullptr); }

    std::string Eval(const std::string& expression) {
        if (!m_Lua.Run("__result = tostring(" + expression + ")")) return "error: " + m_Reports;
        lua_getglobal(m_Lua.GetLuaState(), "__result");
        std::string text = lua_tostring(m_Lua.GetLuaState(), -1) ? lua_tostring(m_Lua.GetLuaState(), -1) : "";
        lua_pop(m_Lua.GetLuaState(), 1);
        return text;
    }
    void Collect() { lua_gc(m_Lua.GetLuaState(), LUA_GCCOLLECT, 0); }

    CLua m_Lua;
    std::string m_Reports;
};

TEST_F(LuaBindingTest, StatesAreFoundByIdWhileTheyLive) {
    ASSERT_TRUE(m_Lua.Run("a = brio.lua.CLua('bind-test', false); b = brio.lua.CLua('bind-test', false)\n"
                          "anon = brio.lua.CLua('', false)"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"brio.lua.CLua.GetLua('bind-test') ~= nil", "true"},
        {"brio.lua.CLua.GetLua('bind-test').GetId()", "bind-test"},
        {"brio.lua.CLua.GetLua('')", "nil"},
        {"brio.lua.CLua.GetLua('nobody')", "nil"},
        {"a.GetId()", "bind-test"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    EXPECT_EQ(CLua::GetLua(L"bind-test"), CLua::GetLua(L"bind-test"));
    ASSERT_TRUE(m_Lua.Run("a = nil"));
    Collect();
    EXPECT_EQ(Eval("brio.lua.CLua.GetLua('bind-test')"), "nil");
    ASSERT_TRUE(m_Lua.Run("b = nil; anon = nil"));
    Collect();
}

TEST_F(LuaBindingTest, AStateFoundByIdIsReleasedWithItsOwner) {
    ASSERT_TRUE(m_Lua.Run("local owner = brio.lua.CLua('owned-state', false)\n"
                          "found = brio.lua.CLua.GetLua('owned-state'); run = found.Run; owner = nil"));
    Collect();
    EXPECT_EQ(CLua::GetLua(L"owned-state"), nullptr);
    for (const char* code : {"found.GetId()", "run('x = 1')", "found.CheckFileChanges()"}) {
        m_Reports.clear();
        EXPECT_TRUE(m_Lua.Run(code)) << code;
        EXPECT_EQ(m_Reports, "ParameterMatcher::ExtractParam: panic - the object is gone.\n\n") << code;
    }
    m_Reports.clear();
    ASSERT_TRUE(m_Lua.Run("found = nil; run = nil"));
    Collect();
    EXPECT_EQ(m_Reports, "");
}

TEST_F(LuaBindingTest, RunTakesStringObjectsAndReportsErrors) {
    ASSERT_TRUE(m_Lua.Run("s = brio.lua.CLua('', false)"));
    EXPECT_EQ(Eval("s.Run(std.string('x = 1'))"), "true");
    EXPECT_EQ(Eval("s.Run(std.wstring('y = 2'))"), "true");
    EXPECT_EQ(Eval("s.Run(std.string(''))"), "true");
    m_Reports.clear();
    EXPECT_EQ(Eval("s.Run(std.string('x = = 1'))"), "false");
    EXPECT_NE(m_Reports, "");
    // A plain script string fits both forms equally and is refused.
    m_Reports.clear();
    EXPECT_TRUE(m_Lua.Run("s.Run('z = 1')"));
    EXPECT_NE(m_Reports.find("Caused by: ambiguity."), std::string::npos) << m_Reports;
    EXPECT_EQ(Eval("s.Run(std.string('assert(z == nil)'))"), "true");
    // The new state has none of the engine's tables.
    EXPECT_EQ(Eval("s.Run(std.string('assert(brio == nil)'))"), "true");
}

TEST_F(LuaBindingTest, LoadScriptByNarrowAndWideName) {
    brio::test::TempDir dir("lua_bindings");
    const std::wstring file = dir.File("hello.lua");
    {
        std::ofstream out(platform::NativePath(file), std::ios::binary);
        out << "count = (count or 0) + 1\n";
    }
    lua_pushstring(m_Lua.GetLuaState(), platform::NativePath(file).c_str());
    lua_setglobal(m_Lua.GetLuaState(), "path");
    ASSERT_TRUE(m_Lua.Run("s = brio.lua.CLua('', false)\n"
                          "s.LoadScript(path); s.LoadScript(std.wstring(path)); s.LoadScript(nil)\n"
                          "s.Run(std.string('assert(count == 2)'))\n"
                          "s.CheckFileChanges()"));
    m_Reports.clear();
    ASSERT_TRUE(m_Lua.Run("s.LoadScript('no-such-file.lua'); after = true"));
    EXPECT_NE(m_Reports, "");
    EXPECT_EQ(Eval("after"), "true");
}

}  // namespace
}  // namespace brio::lua
