#include "binding/corvid/type_names.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding/corvid/generic_class.h"
#include "binding/corvid/host.h"

namespace corvid::impl {

namespace {

constexpr std::size_t DescriptionBufferSize = 512;
constexpr std::size_t TypeExBufferSize = 4096;

/// Name of the cast target given by the value at idx: its text, or the tag of a class table.
const char* CastTargetName(lua_State* L, int idx) {
    const int type = lua_type(L, idx);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) return lua_tostring(L, idx);
    if (type == LUA_TTABLE) {
        lua_pushstring(L, NamespaceTagKey);
        lua_rawget(L, idx);
        const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        lua_pop(L, 1);  // the string stays referenced by the class table
        return name;
    }
    return nullptr;
}

/// __get_type's answer for the value at idx.
void PushTypeText(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TLIGHTUSERDATA) {
        lua_pushstring(L, "raw pointer");
    } else if (UserdataRecord* record = ToRecord(L, idx)) {
        lua_pushstring(L, record->cls->GetQualifiedName().c_str());
    } else {
        lua_pushstring(L, lua_typename(L, lua_type(L, idx)));
    }
}

int LuaGetRttiType(lua_State* L) {
    const int top = lua_gettop(L);
    if (top == 0) {
        lua_pushstring(L, "nil");
    } else if (UserdataRecord* record = ToRecord(L, top)) {
        lua_pushstring(L, Demangle(record->cls->GetTypeInfo().name()).c_str());
    } else {
        PushTypeText(L, top);
    }
    return 1;
}

int LuaGetType(lua_State* L) {
    const int top = lua_gettop(L);
    if (top == 0)
        lua_pushstring(L, "nil");
    else
        PushTypeText(L, top);
    return 1;
}

int LuaGetTypeEx(lua_State* L) {
    const int top = lua_gettop(L);
    if (top == 0) {
        lua_pushstring(L, "nil");
    } else if (UserdataRecord* record = ToRecord(L, top)) {
        char buffer[TypeExBufferSize];
        std::snprintf(buffer, sizeof(buffer), "%s%s%s", record->cls->GetQualifiedName().c_str(),
                      record->isConst ? " const" : "", record->owned ? " owned" : "");
        lua_pushstring(L, buffer);
    } else {
        PushTypeText(L, top);
    }
    return 1;
}

int LuaConst(lua_State* L) {
    const int top = lua_gettop(L);
    if (top == 0) {
        lua_pushnil(L);
        return 1;
    }
    if (UserdataRecord* record = ToRecord(L, 1)) record->isConst = (top < 2 || lua_toboolean(L, 2)) ? 1 : 0;
    lua_pushvalue(L, 1);
    return 1;
}

int LuaCast(lua_State* L) {
    CHost* host = GetHost(L);
    if (!host) return 0;
    UserdataRecord* record = lua_gettop(L) >= 2 ? ToRecord(L, 1) : nullptr;
    if (!record) {
        host->ReportError("LuaCast: missings parameters");
        return 0;
    }
    const char* name = CastTargetName(L, 2);
    if (!name) {
        host->ReportError("LuaCast: can't retreive target type name");
        return 0;
    }
    GenericClass* target = host->FindClassByName(name);
    if (!target) {
        host->ReportError("LuaCast: can't target generic class for %s", name);
        return 0;
    }
    void* object = record->cls->CastTo(host, target->GetTypeInfo(), record->object);
    if (!object) {
        lua_pushnil(L);
        return 1;
    }
    target->CreateReferenceUserdata(L, object, record->isConst);
    // The result points into the source: a source that Lua owns lives as long as the result.
    GenericClass::KeepOwnerAlive(L, 1, record, 1);
    return 1;
}

int LuaCastUnsafe(lua_State* L) {
    CHost* host = GetHost(L);
    if (!host) return 0;
    const bool light = lua_type(L, 1) == LUA_TLIGHTUSERDATA;
    UserdataRecord* record = ToRecord(L, 1);
    if (lua_gettop(L) < 2 || (!light && !record)) {
        host->ReportError("LuaCastUnsafe: missings parameters");
        return 0;
    }
    const char* name = CastTargetName(L, 2);
    if (!name) {
        host->ReportError("LuaCastUnsafe: can't retreive target type name");
        return 0;
    }
    GenericClass* target = host->FindClassByName(name);
    if (!target) {
        lua_pushnil(L);
        return 1;
    }
    // The object is taken as the target without a check: it is never asked for a weak reference.
    if (light)
        target->CreateAliasUserdata(L, lua_touserdata(L, 1), false, nullptr);
    else
        target->CreateAliasUserdata(L, record->object, record->isConst, record->token);
    return 1;
}

}  // namespace

ShortString Demangle(const char* mangledName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    if (status != 0 || !demangled) return ShortString(mangledName);
    ShortString text(demangled);
    std::free(demangled);
    return text;
}

ShortString GetTypeName(CHost* host, const std::type_index& type, bool isConst) {
    GenericClass* cls = host ? host->FindClass(type) : nullptr;
    ShortString name = cls ? cls->GetQualifiedName() : ShortString("unknown type");
    return isConst ? ShortString("const ") + name : name;
}

ShortString DescribeLuaValue(lua_State* L, int idx) {
    char buffer[DescriptionBufferSize];
    switch (lua_type(L, idx)) {
        case LUA_TNIL:
            return "* lua type: nil";
        case LUA_TBOOLEAN:
            return "* boolean";
        case LUA_TLIGHTUSERDATA:
            return "* raw pointer";
        case LUA_TNUMBER:
            return "* number";
        case LUA_TSTRING:
            return "* string";
        case LUA_TTABLE:
            return "* table";
        case LUA_TUSERDATA:
            if (UserdataRecord* record = ToRecord(L, idx)) {
                std::snprintf(buffer, sizeof(buffer), "* custom class: %s%s", record->isConst ? "const " : "",
                              record->cls->GetQualifiedName().c_str());
                return buffer;
            }
            return "* userdata";
        default:
            return "* unknown";
    }
}

ShortString DescribeLuaParams(lua_State* L, int first) {
    const int top = lua_gettop(L);
    if (first < 0) first = top + first + 1;
    if (first < 1) first = 1;
    if (first > top) return "None\n";
    std::string text;
    for (int i = first; i <= top; ++i) {
        text += DescribeLuaValue(L, i).c_str();
        text += '\n';
    }
    return ShortString(text);
}

void RegisterBuiltins(lua_State* L) {
    lua_register(L, "__get_rtti_type", &LuaGetRttiType);
    lua_register(L, "__get_type", &LuaGetType);
    lua_register(L, "__get_typeex", &LuaGetTypeEx);
    lua_register(L, "__cast_unsafe", &LuaCastUnsafe);
    lua_register(L, "__const", &LuaConst);
    lua_register(L, "__cast", &LuaCast);
}

}  // namespace corvid::impl
