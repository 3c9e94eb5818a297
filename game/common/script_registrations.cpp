#include "game/common/script_registrations.h"

#include <algorithm>
#include <vector>

namespace tarn {

namespace {

std::vector<ScriptRegistration>& Registrations(bool backgroundEditor) {
    static std::vector<ScriptRegistration> game;
    static std::vector<ScriptRegistration> editor;
    return backgroundEditor ? editor : game;
}

}  // namespace

void AddScriptRegistration(bool backgroundEditor, ScriptRegistration registration) {
    std::vector<ScriptRegistration>& list = Registrations(backgroundEditor);
    if (registration && std::find(list.begin(), list.end(), registration) == list.end())
        list.push_back(registration);
}

void RunScriptRegistrations(brio::lua::CLua& lua, bool backgroundEditor) {
    for (ScriptRegistration registration : Registrations(backgroundEditor)) registration(lua);
}

}  // namespace tarn
