#include "engine/lua/engine_bindings.h"

#include <cstring>

#include "engine/lua/lua.h"

namespace brio::lua {

namespace {

constexpr const char* WritesFiles = "writes or removes files";
constexpr const char* ChangesFolders = "changes folders";
constexpr const char* CreatesStates = "creates script states";
constexpr const char* CreatesWindows = "creates windows";
constexpr const char* Network = "sends network requests";
constexpr const char* ChangesOptions = "changes options";
constexpr const char* OutsideLevel = "reaches outside the level";
constexpr const char* HoldsEngineMemory = "makes engine memory the state's limit does not see";
constexpr const char* KeepsNames = "keeps its names for the whole run";

/// What a level state leaves out of the engine's interface. A null method leaves the whole item out
/// (and, for a namespace, everything below it); the method "()" is the class's constructors.
constexpr RefusedBinding EngineRefusals[] = {
    {"brio.core.CApplication", "Load", ChangesOptions},
    {"brio.core.CApplication", "SetMainWindow", CreatesWindows},
    {"brio.core.CApplication", "GetMainWindow", CreatesWindows},
    {"brio.core.CApplication", "GetTopWindow", CreatesWindows},
    {"brio.core.CApplication", "ChangeScreenMode", ChangesOptions},
    {"brio.core.CApplication", "GetAppDataFolder", OutsideLevel},
    {"brio.core.CApplication", "Shutdown", OutsideLevel},
    {"brio.core.CSettings", "LoadXml", ChangesOptions},
    {"brio.core.CSettings", "()", HoldsEngineMemory},
    {"brio.core.SettingsGroupPtrT", "()", HoldsEngineMemory},
    {"brio.core.CSettingsGroup", "()", HoldsEngineMemory},
    {"brio.core.CSettingsGroup", "AddChild", ChangesOptions},
    {"brio.core.CSettingsGroup", "RemoveChild", ChangesOptions},
    {"brio.core.CSettingsGroup", "CopyTo", ChangesOptions},
    {"brio.graphics.CRenderer", "InitWindow", CreatesWindows},
    {"brio.graphics.CRenderer", "UpdateWindowInfo", CreatesWindows},
    {"brio.graphics.CRenderer", "InitDDraw", CreatesWindows},
    {"brio.graphics.CRenderer", "ReleaseDDraw", CreatesWindows},
    {"brio.graphics.CRenderer", "SetSourceResolution", ChangesOptions},
    {"brio.misc.WriteFile", nullptr, WritesFiles},
    {"brio.misc.ShDeleteFile", nullptr, WritesFiles},
    {"brio.misc.SetNamedFullAccess", nullptr, WritesFiles},
    {"brio.misc.Compress", nullptr, WritesFiles},
    {"brio.misc.Uncompress", nullptr, WritesFiles},
    {"brio.misc.CheckExistPath", nullptr, OutsideLevel},
    {"brio.misc.CalcFileCRC", nullptr, OutsideLevel},
    {"brio.misc.SetCurrentDirectory", nullptr, ChangesFolders},
    {"brio.misc.GetCurrentDirectory", nullptr, OutsideLevel},
    {"brio.misc.ShowColorDialog", nullptr, CreatesWindows},
    {"brio.misc.MessageBox", nullptr, CreatesWindows},
    {"brio.misc.GetProxySettings", nullptr, Network},
    {"brio.misc.ProxySettings", nullptr, Network},
    {"brio.misc.CFileWatcher", nullptr, OutsideLevel},
    {"brio.misc.CStringTable", "()", HoldsEngineMemory},
    {"brio.misc.CStringTable", "SetFileName", OutsideLevel},
    {"brio.misc.CXmlWriter", "SaveToFile", WritesFiles},
    {"brio.misc.CXmlElement", "()", KeepsNames},
    {"brio.lua.CLua", nullptr, CreatesStates},
    {"brio.sound.CAudioManager", "SetGlobalVolume", ChangesOptions},
    {"brio.sound.CAudioManager", "SetGroupVolume", ChangesOptions},
};

/// True when name is item or lies below it ("brio.gui" covers "brio.gui.CWindow").
bool Covers(const char* item, const char* name) {
    const std::size_t length = std::strlen(item);
    return std::strncmp(item, name, length) == 0 && (name[length] == '\0' || name[length] == '.');
}

}  // namespace

bool IsRefused(const RefusedBinding* table, std::size_t count, const char* qualifiedName,
               const char* method) {
    for (std::size_t i = 0; i < count; ++i) {
        const RefusedBinding& entry = table[i];
        if (entry.method) {
            if (method && std::strcmp(entry.method, method) == 0 &&
                std::strcmp(entry.item, qualifiedName) == 0)
                return true;
        } else if (Covers(entry.item, qualifiedName)) {
            return true;
        }
    }
    return false;
}

const RefusedBinding* LevelRefusedBindings(std::size_t& count) {
    count = sizeof(EngineRefusals) / sizeof(EngineRefusals[0]);
    return EngineRefusals;
}

void RegisterEngineBindings(CLua& lua) {
    core::RegisterBindings(lua);
    graphics::RegisterBindings(lua);
    misc::RegisterBindings(lua);
    lua::RegisterBindings(lua);
    gui::RegisterBindings(lua);
    sound::RegisterBindings(lua);
}

void RegisterLevelEngineBindings(CLua& lua) {
    lua.SetInsertFilter([](const char* name, const char* method) {
        std::size_t count = 0;
        const RefusedBinding* table = LevelRefusedBindings(count);
        return !IsRefused(table, count, name, method);
    });
    core::RegisterBindings(lua);
    graphics::RegisterBindings(lua);
    misc::RegisterBindings(lua);
    lua::RegisterBindings(lua);
    // No GUI toolkit: its windows, widgets, cursor and effects and its web and mail clients.
    sound::RegisterBindings(lua);
}

}  // namespace brio::lua
