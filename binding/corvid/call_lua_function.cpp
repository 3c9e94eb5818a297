#include "binding/corvid/call_lua_function.h"

#include <cmath>

namespace corvid {

namespace {

constexpr const char* ConversionMessage = "CallLuaFunction: return value can't be converted to desired type.";

struct Report {
    CHost* host;
    const char* text;
};

int ReportProtected(lua_State* L) {
    const Report* report = static_cast<const Report*>(lua_touserdata(L, 1));
    report->host->ReportError("%s", report->text);
    return 0;
}

}  // namespace

bool HasLuaFunction(lua_State* L, const std::string& name) {
    if (!FindLuaObject(L, name.c_str())) return false;
    const bool function = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return function;
}

namespace impl {

void ReportCallError(lua_State* L, const char* text) {
    CHost* host = GetHost(L);
    if (!host) return;
    Report report{host, text};
    // A host whose report raises a script error (the plain CHost) must not unwind through the caller.
    if (lua_cpcall(L, &ReportProtected, &report) != 0) lua_pop(L, 1);
}

bool PushLuaFunction(lua_State* L, const std::string& name) {
    if (FindLuaObject(L, name.c_str())) return true;
    const std::string text = "CallLuaFunction: error - can't find function " + name + ".";
    ReportCallError(L, text.c_str());
    return false;
}

bool ProtectedLuaCall(lua_State* L, int argumentCount, int resultCount) {
    if (lua_pcall(L, argumentCount, resultCount, 0) == 0) return true;
    // An error value that is not text stands in for the one result, converted as an answer is.
    const int type = lua_type(L, -1);
    if (resultCount == 1 && type != LUA_TSTRING && type != LUA_TNUMBER) return true;
    const char* text = lua_tostring(L, -1);
    const std::string message = text ? text : "CallLuaFunction: error object is not a string";
    lua_pop(L, 1);
    ReportCallError(L, message.c_str());
    return false;
}

bool PopBoolResult(lua_State* L) {
    const int type = lua_type(L, -1);
    bool result = false;
    if (type == LUA_TBOOLEAN)
        result = lua_toboolean(L, -1) != 0;
    else if (type == LUA_TNUMBER)
        result = NumberToInteger<long long>(lua_tonumber(L, -1)) != 0;
    lua_pop(L, 1);
    if (type != LUA_TBOOLEAN && type != LUA_TNUMBER) ReportCallError(L, ConversionMessage);
    return result;
}

lua_Number PopNumberResult(lua_State* L) {
    const bool number = lua_type(L, -1) == LUA_TNUMBER;
    const lua_Number result = number ? lua_tonumber(L, -1) : 0;
    lua_pop(L, 1);
    if (!number) ReportCallError(L, ConversionMessage);
    return result;
}

std::string PopStringResult(lua_State* L) {
    const bool text = lua_type(L, -1) == LUA_TSTRING;
    std::string result;
    if (text) {
        std::size_t length = 0;
        const char* data = lua_tolstring(L, -1, &length);
        result.assign(data, length);
    }
    lua_pop(L, 1);
    if (!text) ReportCallError(L, ConversionMessage);
    return result;
}

}  // namespace impl

}  // namespace corvid
