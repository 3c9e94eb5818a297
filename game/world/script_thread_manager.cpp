#include "game/world/script_thread_manager.h"

#include <cstdio>

#include "binding/corvid/call_lua_function.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"

namespace tarn {

CScriptThreadManager& CScriptThreadManager::Instance() {
    static CScriptThreadManager* manager = new CScriptThreadManager;  // never freed: used up to exit
    return *manager;
}

void CScriptThreadManager::ManageThreads() {
    if (!m_Lua) return;
    // Errors of the threads follow the quiet flag; the default report returns afterwards.
    brio::lua::CLua::SetReportSink([this](const std::string& text) { ReportError(text); });
    m_Lua->CallLuaFunction("ManageThreads");
    brio::lua::CLua::SetReportSink(nullptr);
}

void CScriptThreadManager::ReportError(const std::string& text) const {
    if (!m_Quiet) {
        brio::lua::CLua::DefaultReport(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    brio::lua::GetLog().LogString(brio::core::Error, text);
}

}  // namespace tarn
