#include "support/offered_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <lua.hpp>
#include <set>

#include "binding/corvid/record.h"
#include "engine/lua/level_sandbox.h"
#include "engine/lua/lua.h"

namespace brio::test {

std::map<std::string, bool> OfferedCalls(lua::CLua& lua, const char* objects) {
    std::map<std::string, bool> calls;
    lua_State* L = lua.GetLuaState();
    std::set<const void*> seen;
    const std::function<void(const std::string&)> walk = [&](const std::string& prefix) {
        if (!seen.insert(lua_topointer(L, -1)).second) return;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                const std::string name = prefix + lua_tostring(L, -2);
                if (lua_iscfunction(L, -1)) calls[name] = lua::IsPricedCall(L, -1);
                // A metatable's index table holds its class's methods.
                const bool methods = !prefix.empty() && prefix.back() == ':' && name == prefix + "__index";
                if (lua_istable(L, -1)) walk(methods ? prefix : name + ".");
            }
            lua_pop(L, 1);
        }
    };
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    walk("");
    lua_pop(L, 1);
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1)) {
        walk("(string).");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    for (const auto& [type, cls] : lua.GetClasses()) {
        const std::string name = cls->GetQualifiedName().c_str();
        if (cls->HasConstructors()) calls[name + ":()"] = false;
        cls->RemoveMethodsIf([&](const corvid::impl::ShortString& method) {  // asks each name, removes none
            if (std::strcmp(method.c_str(), corvid::impl::GenericClass::ConstructorName) != 0)
                calls[name + ":" + method.c_str()] = false;
            return false;
        });
    }
    EXPECT_TRUE(lua.Run("made = {(ipairs({})), (string.gmatch('', '')), coroutine.wrap(function() end)}"));
    lua_getglobal(L, "made");
    const char* const made[] = {"ipairs()", "string.gmatch()", "coroutine.wrap()"};
    for (int i = 0; i < 3; ++i) {
        lua_rawgeti(L, -1, i + 1);
        calls[made[i]] = lua::IsPricedCall(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    calls.erase("made");
    EXPECT_TRUE(lua.Run(objects));
    lua_getglobal(L, "objects");
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        const corvid::impl::UserdataRecord* record = corvid::impl::ToRecord(L, -1);
        EXPECT_NE(record, nullptr) << i;
        if (record && lua_getmetatable(L, -1)) {
            walk(std::string(record->cls->GetQualifiedName().c_str()) + ":");
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    calls.erase("objects");
    return calls;
}

bool IsListedCall(const std::string& name, const std::vector<const lua::ReachList*>& lists) {
    for (const char* const* call = lua::SandboxBoundedCalls(); *call; ++call)
        if (name == *call) return true;
    const std::size_t colon = name.rfind(':');
    const std::size_t dot = name.rfind('.');
    const std::size_t split = colon != std::string::npos ? colon : dot;
    const std::string item = split == std::string::npos ? "" : name.substr(0, split);
    const std::string member = split == std::string::npos ? name : name.substr(split + 1);
    for (const lua::ReachList* list : lists)
        if (lua::Reaches(*list, item.c_str(), member.c_str())) return true;
    return false;
}

std::vector<std::string> UnlistedCalls(const std::map<std::string, bool>& calls,
                                       const std::vector<const lua::ReachList*>& lists) {
    std::vector<std::string> unlisted;
    for (const auto& [name, isPriced] : calls)
        if (!isPriced && !IsListedCall(name, lists)) unlisted.push_back(name);
    return unlisted;
}

}  // namespace brio::test
