// Registration of the script-state interface (brio.lua).
#include <string>

#include "binding/corvid/corvid.h"
#include "engine/core/log.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/base/text_conversion.h"

namespace brio::lua {

namespace {

/// A null name (nil from a script) loads nothing.
void LoadScriptByNarrowName(CLua& lua, const char* fileName) {
    if (!fileName) return;
    lua.LoadScript(misc::ToWideString(std::string(fileName)));
}

}  // namespace

void RegisterBindings(CLua& lua) {
    auto* cls = new corvid::impl::CustomClass<CLua>("CLua");
    cls->DeclareConstructor<const std::wstring&, bool>()
        .DeclareMethod("LoadScript", &LoadScriptByNarrowName)
        .DeclareMethod("LoadScript", static_cast<void (CLua::*)(const std::wstring&)>(&CLua::LoadScript))
        .DeclareMethod("Run", static_cast<bool (CLua::*)(const std::wstring&)>(&CLua::Run))
        .DeclareMethod("Run", static_cast<bool (CLua::*)(const std::string&)>(&CLua::Run))
        .DeclareMethod("CheckFileChanges", &CLua::CheckFileChanges)
        .DeclareMethod("GetId", &CLua::GetId);
    lua.Insert(corvid::Namespace("brio")->AddNamespace(
        corvid::Namespace("lua")
            ->AddFunction(corvid::Function("GetLog", &GetLog))
            ->AddClass(cls)
            ->AddNamespace(corvid::Namespace("CLua")->AddFunction(corvid::Function("GetLua", &CLua::GetLua)))));
}

}  // namespace brio::lua
