// Every engine script state gets the namespace std from the engine's registration.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "engine/lua/lua.h"

namespace corvid::test {
namespace {

TEST(StdRegistrationTest, TheEngineRegistrationDeclaresStd) {
    brio::lua::CLua lua(L"", false);
    brio::lua::RegisterEngineBindings(lua);
    ASSERT_TRUE(
        lua.Run(std::string("x = tostring(std.string('ab') .. std.wstring('c').c_str() .. std.floor(2.5))")));
    lua_State* L = lua.GetLuaState();
    lua_getglobal(L, "x");
    ASSERT_NE(lua_tostring(L, -1), nullptr);
    EXPECT_STREQ(lua_tostring(L, -1), "abc2");
    lua_pop(L, 1);
}

}  // namespace
}  // namespace corvid::test
