// A Lua state with a plain corvid host: failures raise Lua errors, which Run returns as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "binding/corvid/corvid.h"

namespace corvid::test {

class CorvidTest : public ::testing::Test {
protected:
    CorvidTest() : m_L(luaL_newstate()) {
        luaL_openlibs(m_L);
        m_Host = new CHost(m_L);
    }
    ~CorvidTest() override {
        lua_close(m_L);
        delete m_Host;
    }

    /// Runs a chunk; "" on success, else the error text.
    std::string Run(const std::string& code) {
        if (luaL_loadstring(m_L, code.c_str()) != 0 || lua_pcall(m_L, 0, 0, 0) != 0) {
            std::string error = lua_tostring(m_L, -1) ? lua_tostring(m_L, -1) : "?";
            lua_pop(m_L, 1);
            return error;
        }
        return "";
    }
    /// Evaluates an expression and returns it as text (tostring).
    std::string Eval(const std::string& expression) {
        const std::string error = Run("__result = tostring(" + expression + ")");
        if (!error.empty()) return "error: " + error;
        lua_getglobal(m_L, "__result");
        std::string text = lua_tostring(m_L, -1) ? lua_tostring(m_L, -1) : "";
        lua_pop(m_L, 1);
        return text;
    }
    void Collect() { lua_gc(m_L, LUA_GCCOLLECT, 0); }

    lua_State* m_L;
    CHost* m_Host;
};

}  // namespace corvid::test
