// Types as text: native parameter types for the candidate lists of overload errors, Lua values for
// their parameter lists, and the script built-ins that query types, mark objects const and cast.
#pragma once

#include <typeindex>

#include "binding/corvid/record.h"
#include "binding/corvid/short_string.h"

namespace corvid {
class CHost;
}

namespace corvid::impl {

/// The compiler's run-time name of a type, demangled.
ShortString Demangle(const char* mangledName);

/// The qualified name of the class bound for type (identity of CustomClass<T>), or "unknown type";
/// "const " in front with isConst.
ShortString GetTypeName(CHost* host, const std::type_index& type, bool isConst);

/// "* " and the kind of the value ("number", "custom class: const brio.gui.CWindow", ...).
ShortString DescribeLuaValue(lua_State* L, int idx);
/// One description and "\n" per value from first (negative: from the top) to the top; "None\n" for none.
ShortString DescribeLuaParams(lua_State* L, int first);

/// Registers __get_rtti_type, __get_type, __get_typeex, __cast_unsafe, __const, __cast as globals.
void RegisterBuiltins(lua_State* L);

}  // namespace corvid::impl
