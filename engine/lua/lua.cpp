#include "engine/lua/lua.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/misc/file_watcher.h"
#include "platform/message_box.h"
#include "platform/path.h"

namespace brio::lua {

namespace {

/// Where LuaFileSystem lies; the module takes the Lua symbols from the process.
constexpr const char* FileSystemLibraries[] = {"liblua5.1-filesystem.so.0", "lua/5.1/lfs.so"};
constexpr std::uint32_t WatchInterval = 1000;
/// The report of an error value that has no text, as the stand-alone interpreter words it.
constexpr const char* NonStringErrorText = "(error object is not a string)";

char g_ReportBuffer[ReportBufferSize];

std::unordered_map<std::wstring, CLua*>& Registry() {
    static std::unordered_map<std::wstring, CLua*> registry;
    return registry;
}

CLua::ReportSink& Sink() {
    static CLua::ReportSink sink;
    return sink;
}

// The platform's message box; it shows nothing where boxes are switched off (tests, headless runs).
void ShowPlatformBox(const char* title, const char* text) {
    platform::ShowMessageBox(misc::ToWideString(title), misc::ToWideString(text));
}

CLua::MessageBoxFunction g_MessageBox = &ShowPlatformBox;

lua_CFunction FindOpenFileSystem() {
    static const lua_CFunction open = []() -> lua_CFunction {
        for (const char* name : FileSystemLibraries) {
            if (void* handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL))
                return reinterpret_cast<lua_CFunction>(dlsym(handle, "luaopen_lfs"));
        }
        GetLog().LogFormat(core::Warning, "LuaFileSystem not found: %s", dlerror());
        return nullptr;
    }();
    return open;
}

/// The most nested calls one pattern may make the string library's matcher do; its recursion has no
/// bound of its own and a deep pattern would overflow the C stack.
constexpr int MaxPatternRecursion = 200;

/// After a single-character item: a quantifier makes the matcher recurse once for the rest.
const char* SkipQuantifier(const char* p, const char* end, int& depth) {
    if (p < end && (*p == '?' || *p == '*' || *p == '+' || *p == '-')) {
        ++depth;
        ++p;
    }
    return p;
}

/// Past a set "[...]" starting at p (on '['), as the matcher reads it: the first character after
/// '[' or "[^" never ends it, and '%' takes the next character.
const char* SkipSet(const char* p, const char* end) {
    ++p;
    if (p < end && *p == '^') ++p;
    do {
        if (p >= end) return end;
        p += *p == '%' ? 2 : 1;
    } while (p < end && *p != ']');
    return p < end ? p + 1 : end;
}

/// The deepest recursion the pattern can cause: each capture bracket and each quantified item nests
/// one call for the rest of the pattern, and every nested call starts further on in it.
int PatternRecursion(const char* p, std::size_t length) {
    const char* end = p + length;
    int depth = 0;
    while (p < end) {
        if (*p == '(' || *p == ')') {
            ++depth;
            ++p;
        } else if (*p == '%' && p + 1 < end && p[1] == 'b') {
            p += 4;
        } else if (*p == '%' && p + 1 < end && p[1] == 'f') {
            p = p + 2 < end && p[2] == '[' ? SkipSet(p + 2, end) : p + 2;
        } else if (*p == '%' && p + 1 < end && p[1] >= '0' && p[1] <= '9') {
            p += 2;  // a back reference is never quantified
        } else {
            p = *p == '[' ? SkipSet(p, end) : p + (*p == '%' ? 2 : 1);
            p = SkipQuantifier(p, end, depth);
        }
    }
    return depth;
}

/// string.find, match, gmatch and gsub: refuses a pattern that could recurse past the bound, then
/// calls the library's function (upvalue 1); with upvalue 2 set a true fourth argument (find's
/// plain search) needs no check.
int BoundedPatternCall(lua_State* L) {
    std::size_t length = 0;
    const bool plain = lua_toboolean(L, lua_upvalueindex(2)) && lua_toboolean(L, 4);
    const char* pattern = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    if (pattern && !plain && PatternRecursion(pattern, length) > MaxPatternRecursion)
        return luaL_error(L, "pattern too complex (it nests more than %d items)", MaxPatternRecursion);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// Replaces the pattern functions of the string table (also what strings' methods find) by bounded ones.
void BoundPatternRecursion(lua_State* L) {
    lua_getglobal(L, "string");
    if (lua_istable(L, -1)) {
        for (const char* name : {"find", "match", "gmatch", "gsub"}) {
            lua_getfield(L, -1, name);
            lua_pushboolean(L, name[0] == 'f');
            lua_pushcclosure(L, &BoundedPatternCall, 2);
            lua_setfield(L, -2, name);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

CLua::CLua(const std::wstring& id, bool watchFiles)
    : corvid::CHost(luaL_newstate()), m_L(GetLuaState()), m_Id(id), m_WatchFiles(watchFiles) {
    if (m_WatchFiles) m_FileWatcher = std::make_shared<misc::CFileWatcher>(true, WatchInterval);
    luaL_openlibs(m_L);
    BoundPatternRecursion(m_L);
    OpenFileSystemLibrary();
    if (!m_Id.empty()) Registry().emplace(m_Id, this);  // an id already registered keeps its entry
}

CLua::~CLua() {
    if (!m_Id.empty()) {
        // Only this state's own entry: a second state of the same id never removes the first one's.
        auto it = Registry().find(m_Id);
        if (it != Registry().end() && it->second == this) Registry().erase(it);
    }
    lua_close(m_L);
    m_L = nullptr;
    m_FileWatcher.reset();
}

void CLua::OpenFileSystemLibrary() {
    lua_CFunction open = FindOpenFileSystem();
    if (!open) return;
    lua_pushcfunction(m_L, open);
    if (lua_pcall(m_L, 0, 0, 0) != 0) ReportLuaError();
}

void CLua::LoadScript(const std::wstring& path) {
    const std::string native = platform::NativePath(path);
    std::error_code error;
    if (!platform::IsRegularFile(path) && std::filesystem::exists(native, error)) {
        // A folder, a pipe or a device: the library's reader would fail late or wait for a writer.
        ReportError("cannot open %s: not a regular file", native.c_str());
    } else if (luaL_loadfile(m_L, native.c_str()) != 0 || lua_pcall(m_L, 0, LUA_MULTRET, 0) != 0) {
        ReportLuaError();
    }
    // Results stay on the stack; keep room for the pushes that follow.
    lua_checkstack(m_L, LUA_MINSTACK);
    // Watched also after a failure, so that saving the corrected file reloads it.
    if (m_FileWatcher) m_FileWatcher->WatchFile(path, false);
}

void CLua::LoadScript(const char* path) {
    LoadScript(misc::ToWideString(path ? path : ""));
}

bool CLua::Run(const std::string& source) {
    if (luaL_loadstring(m_L, source.c_str()) != 0 || lua_pcall(m_L, 0, LUA_MULTRET, 0) != 0) {
        ReportLuaError();
        return false;
    }
    lua_checkstack(m_L, LUA_MINSTACK);
    return true;
}

bool CLua::Run(const std::wstring& source) {
    return Run(misc::ToNarrowString(source));
}

void CLua::CheckFileChanges() {
    if (!m_FileWatcher || !m_FileWatcher->IsFilesChanged()) return;
    const std::vector<std::wstring> changed = m_FileWatcher->GetChangedFiles();
    for (const std::wstring& path : changed) LoadScript(path);
    m_FileWatcher->ResetChanges();
}

CLua* CLua::GetLua(const std::wstring& id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

void CLua::ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_ReportBuffer, sizeof(g_ReportBuffer), format, args);
    va_end(args);
    const std::string text(g_ReportBuffer);
    if (Sink())
        Sink()(text);
    else
        DefaultReport(text);
}

void CLua::ReportLuaError() {
    if (lua_gettop(m_L) == 0) return;
    const char* text = lua_tostring(m_L, -1);
    const std::string message(text ? text : NonStringErrorText);
    lua_pop(m_L, 1);
    ReportError("%s", message.c_str());
}

void CLua::SetReportSink(ReportSink sink) {
    Sink() = std::move(sink);
}

void CLua::SetMessageBoxFunction(MessageBoxFunction function) {
    g_MessageBox = function;
}

void CLua::DefaultReport(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    GetLog().LogString(core::Error, text);
    if (g_MessageBox) g_MessageBox(ErrorBoxTitle, text.c_str());
}

}  // namespace brio::lua
