// Calling a handler of a script table from a widget (windows, the Lua widget): the function is looked
// up first, so that a handler the script does not define is skipped without a report.
#pragma once

#include <string>

#include "binding/corvid/call_lua_function.h"
#include "engine/lua/lua.h"

namespace brio::gui {

/// Calls the function when the state (may be null) defines it; true when it answered true by the
/// bool-result rule.
template <class... Args>
bool CallScriptHandler(lua::CLua* lua, const std::string& function, const Args&... args) {
    if (!lua) return false;
    lua_State* L = lua->GetLuaState();
    return corvid::HasLuaFunction(L, function) && corvid::CallLuaFunction<bool>(L, function, args...);
}

/// Runs the function for no result when the state (may be null) defines it; true when it ran.
template <class... Args>
bool RunScriptHandler(lua::CLua* lua, const std::string& function, const Args&... args) {
    if (!lua) return false;
    lua_State* L = lua->GetLuaState();
    if (!corvid::HasLuaFunction(L, function)) return false;
    corvid::CallLuaFunction<void>(L, function, args...);
    return true;
}

}  // namespace brio::gui
