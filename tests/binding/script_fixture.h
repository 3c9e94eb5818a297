// A script state whose reports are collected as text, for tests of the engine's script interfaces.
// Derived fixtures register the interfaces they need in their constructor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::test {

class ScriptStateTest : public ::testing::Test {
protected:
    ScriptStateTest() {
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua::SetReportSink([this](const std::string& text) { m_Errors += text; });
    }
    ~ScriptStateTest() override { lua::CLua::SetReportSink({}); }

    /// Runs a chunk; "" on success, else the reported text.
    std::string Run(const std::string& code) {
        m_Errors.clear();
        m_Lua.Run(code);
        return m_Errors;
    }
    /// tostring of an expression, or "error: ..." when it fails.
    std::string Eval(const std::string& expression) {
        const std::string error = Run("__result = tostring(" + expression + ")");
        if (!error.empty()) return "error: " + error;
        lua_State* L = m_Lua.GetLuaState();
        lua_getglobal(L, "__result");
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

    struct Case {
        const char* expression;
        const char* result;
    };
    template <std::size_t N>
    void ExpectAll(const Case (&cases)[N]) {
        for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
    bool Fails(const std::string& code) { return !Run(code).empty(); }

    lua::CLua m_Lua{L"", false};
    std::string m_Errors;
};

}  // namespace brio::test
