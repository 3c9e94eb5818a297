#include "game/common/script_registrations.h"

#include <algorithm>
#include <vector>

namespace tarn {

namespace {

std::vector<ScriptRegistration>& Registrations(ScriptTable table) {
    static std::vector<ScriptRegistration> tables[4];
    return tables[static_cast<int>(table)];
}

ScriptTable ModeTable(bool backgroundEditor) {
    return backgroundEditor ? ScriptTable::BackgroundEditor : ScriptTable::Game;
}

}  // namespace

void AddScriptRegistration(ScriptTable table, ScriptRegistration registration) {
    std::vector<ScriptRegistration>& list = Registrations(table);
    if (registration && std::find(list.begin(), list.end(), registration) == list.end())
        list.push_back(registration);
}

void AddScriptRegistration(bool backgroundEditor, ScriptRegistration registration) {
    AddScriptRegistration(ModeTable(backgroundEditor), registration);
}

void RunScriptRegistrations(brio::lua::CLua& lua, ScriptTable table) {
    for (ScriptRegistration registration : Registrations(table)) registration(lua);
}

void RunScriptRegistrations(brio::lua::CLua& lua, bool backgroundEditor) {
    RunScriptRegistrations(lua, ModeTable(backgroundEditor));
}

}  // namespace tarn
