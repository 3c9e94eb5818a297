#include "game/world/script_thread_manager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/lua/lua.h"

namespace tarn {

CScriptThreadManager& CScriptThreadManager::Instance() {
    static CScriptThreadManager* manager = new CScriptThreadManager;  // never freed: used up to exit
    return *manager;
}

void CScriptThreadManager::ManageThreads() {
    if (!m_Lua) return;
    m_Lua->CallLuaFunction("ManageThreads");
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
