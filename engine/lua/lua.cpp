#include "engine/lua/lua.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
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

}  // namespace

CLua::CLua(const std::wstring& id, bool watchFiles, const Options& options)
    : corvid::CHost(NewLimitedState(options)),
      m_Limits(&LimitsOf(GetLuaState())),
      m_L(GetLuaState()),
      m_Id(id),
      m_WatchFiles(watchFiles) {
    if (m_WatchFiles) m_FileWatcher = std::make_shared<misc::CFileWatcher>(true, WatchInterval);
    if (options.sandbox) {
        OpenSandboxLibraries(m_L);
    } else {
        luaL_openlibs(m_L);
        OpenFileSystemLibrary();
    }
    BoundLibraryCalls(m_L);
    SetCountsEngineMemory(m_Limits->limit != 0);
    SetGuardsCalls(m_Limits->limit != 0 || m_Limits->budget != 0);
    if (!m_Id.empty()) Registry().emplace(m_Id, this);  // an id already registered keeps its entry
}

CLua::ScriptCall::ScriptCall(CLua& lua) : m_Lua(lua), m_Records(lua.m_Limits->budget ? &lua : nullptr) {
    BeginScriptCall(lua.m_L);
}

CLua::ScriptCall::~ScriptCall() {
    EndScriptCall(m_Lua.m_L);
}

void CLua::CountWork(std::uint64_t work) {
    lua::CountWork(*m_Limits, work);
}

void CLua::CountReport(std::size_t length) {
    lua::CountWork(*m_Limits, ReportWork(length));
}

bool CLua::AdmitRecord(std::size_t length) {
    return SpendBoundWork(m_L, ReportWork(length));
}

void CLua::BeginUpdate() {
    lua::BeginUpdate(*m_Limits);
}

bool CLua::IsStopped() const {
    return m_Limits->stopped;
}

std::size_t CLua::GetMemoryUsed() const {
    return HeldMemory(*m_Limits);
}

std::size_t CLua::GetObjectMemoryCount() const {
    return m_Limits->engine;
}

void CLua::CountEngineMemory(lua_State* L, std::ptrdiff_t delta, bool mayRaise) {
    // Fails the bound call that made it; an object the program pushes is refused at the next call.
    CountObjectMemory(L, delta, mayRaise);
}

void CLua::CheckEngineMemory(lua_State* L, std::size_t room) {
    CheckObjectMemory(L, room);
}

void CLua::SettleBoundCall(lua_State* L) {
    CheckObjectMemory(L, 0);
    CheckCallBudget(L);
}

CLua::~CLua() {
    if (!m_Id.empty()) {
        // Only this state's own entry: a second state of the same id never removes the first one's.
        auto it = Registry().find(m_Id);
        if (it != Registry().end() && it->second == this) Registry().erase(it);
    }
    lua_close(m_L);
    m_L = nullptr;
    m_Limits.reset();
    m_FileWatcher.reset();
}

void CLua::OpenFileSystemLibrary() {
    lua_CFunction open = FindOpenFileSystem();
    if (!open) return;
    lua_pushcfunction(m_L, open);
    if (lua_pcall(m_L, 0, 0, 0) != 0) ReportLuaError();
}

void CLua::LoadScript(const std::wstring& path) {
    if (IsStopped()) return;
    const ScriptCall call(*this);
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
    if (IsStopped()) return false;
    const ScriptCall call(*this);
    // A limited state's texts come from anyone: the compiler takes them within its bounds (the
    // program's own call: its compiling is not spent from the scripts' budget).
    if (m_Limits->budget) {
        if (const std::string past = CompileBoundPast(source.c_str(), std::strlen(source.c_str()));
            !past.empty()) {
            ReportError("the text is not compiled: it %s", past.c_str());
            return false;
        }
    }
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
    CountReport(text.size());
    const core::CRecordGateScope counted(nullptr);  // its record is the report's, counted here
    if (Sink())
        Sink()(text);
    else if (m_StateSink)
        m_StateSink(text);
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
