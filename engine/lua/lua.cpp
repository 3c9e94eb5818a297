#include "engine/lua/lua.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

/// Instructions between two calls of the budget hook.
constexpr int HookInterval = 1000;
/// Resumes' worth of budget one script call from the program may run in all, coroutines included.
constexpr std::uint64_t CallBudgetResumes = 10;
/// Memory a state past its limit may still take, so that the failed call's error can be reported.
constexpr std::size_t MemoryReserve = 4u << 20;
/// The first byte of a precompiled chunk; sandboxes load source text only.
constexpr char BinaryChunkMark = '\033';
/// Registry key of a sandbox: the modules require has loaded.
constexpr const char* LoadedModulesKey = "brio.lua.sandbox.loaded";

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

/// Multiplies, saturating at the largest value.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

/// A bound of the matcher's steps for a pattern over a subject of n characters: every start it
/// tries (one when anchored), times every length each quantified item, balance "%b" and back
/// reference may try, times the pattern's items. An item quantified at the very end of the pattern
/// only ends a match, so it adds no factor.
std::uint64_t PatternCost(const char* p, std::size_t length, std::size_t n, bool mayAnchor) {
    const char* end = p + length;
    const std::uint64_t reach = n + 1;
    std::uint64_t cost = mayAnchor && p < end && *p == '^' ? 1 : reach;
    std::uint64_t items = 1;
    auto atEnd = [end](const char* q) {
        while (q < end && *q == ')') ++q;
        return q == end;
    };
    while (p < end) {
        ++items;
        if (*p == '(' || *p == ')') {
            ++p;
        } else if (*p == '%' && p + 1 < end && p[1] == 'b') {
            p += 4;
            cost = SaturatingProduct(cost, reach);
        } else if (*p == '%' && p + 1 < end && p[1] == 'f') {
            p = p + 2 < end && p[2] == '[' ? SkipSet(p + 2, end) : p + 2;
        } else if (*p == '%' && p + 1 < end && p[1] >= '0' && p[1] <= '9') {
            p += 2;
            cost = SaturatingProduct(cost, reach);
        } else {
            p = *p == '[' ? SkipSet(p, end) : p + (*p == '%' ? 2 : 1);
            if (p < end && (*p == '*' || *p == '+' || *p == '-' || *p == '?')) {
                const bool optional = *p == '?';
                ++p;
                if (!atEnd(p)) cost = SaturatingProduct(cost, optional ? 2 : reach);
            }
        }
    }
    return SaturatingProduct(cost, items);
}

void Spend(lua_State* L, std::uint64_t work);
bool HasBudget(lua_State* L);
std::uint64_t ResumeBudget(lua_State* L);

/// string.find, match, gmatch and gsub: refuses a pattern that could recurse past the bound, or, in
/// a state with a budget, whose work on the subject could exceed a resume's budget; the work is
/// spent from the budget before the library's function (upvalue 1) runs. With upvalue 2 set a true
/// fourth argument is find's plain search; with upvalue 3 set a leading '^' anchors the pattern.
int BoundedPatternCall(lua_State* L) {
    std::size_t length = 0, subject = 0;
    const bool find = lua_toboolean(L, lua_upvalueindex(2));
    const bool plain = find && lua_toboolean(L, 4);
    const char* pattern = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    if (pattern && !plain && PatternRecursion(pattern, length) > MaxPatternRecursion)
        return luaL_error(L, "pattern too complex (it nests more than %d items)", MaxPatternRecursion);
    if (pattern && lua_isstring(L, 1) && HasBudget(L)) {
        lua_tolstring(L, 1, &subject);
        // gmatch reads '^' as a character; a plain search compares the pattern at every start.
        const std::uint64_t cost =
            plain ? SaturatingProduct(subject + 1, length / 16 + 1)
                  : PatternCost(pattern, length, subject, lua_toboolean(L, lua_upvalueindex(3)));
        if (cost > ResumeBudget(L))
            return luaL_error(L, "pattern too complex for a subject of %d characters",
                              static_cast<int>(subject));
        Spend(L, cost);
    }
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
            lua_pushboolean(L, std::strcmp(name, "gmatch") != 0);  // '^' anchors the pattern
            lua_pushcclosure(L, &BoundedPatternCall, 3);
            lua_setfield(L, -2, name);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

// ---- limits and sandbox ----

/// The allocator's account and the budget hook's counters; the allocator's user data.
struct CLua::Limits {
    std::size_t used = 0;
    std::size_t engine = 0;  ///< heap bytes of the state's script objects
    std::size_t limit = 0;
    bool overLimit = false;  ///< an allocation was refused; the reserve stays open until usage falls
    std::uint64_t budget = 0;
    std::uint64_t updateBudget = 0;
    std::uint64_t callCount = 0;    ///< work since the outermost script call began
    std::uint64_t resumeCount = 0;  ///< work since the running call or resume began
    std::uint64_t updateCount = 0;  ///< work since the update began
    bool stopped = false;           ///< an update ran past its budget: no script code runs any more
    int callDepth = 0;
    std::string scriptsFolder;
};

namespace {

/// The budget hook's events: instruction counts, and calls.
constexpr int BudgetHookMask = LUA_MASKCOUNT | LUA_MASKCALL;
/// The work of one function call, beyond its instructions.
constexpr std::uint64_t CallWork = 50;
/// The work of raising and catching one error.
constexpr std::uint64_t ErrorWork = 1000;
/// The work of one report, and of each byte of its text.
constexpr std::uint64_t ReportWork = 10000;
constexpr std::uint64_t ReportWorkPerByte = 16;
/// Bytes a script's allocations may grow by for the work of one instruction (the collector's
/// work on them included).
constexpr std::size_t BytesPerInstruction = 2;
/// Bytes of the heap a full garbage collection goes through for the work of one instruction.
constexpr std::size_t CollectedBytesPerInstruction = 16;

CLua::Limits& LimitsOf(lua_State* L) {
    void* data = nullptr;
    lua_getallocf(L, &data);
    return *static_cast<CLua::Limits*>(data);
}

/// Counts work of the running script call that runs no instructions (the library's C code).
void Count(CLua::Limits& limits, std::uint64_t work) {
    if (limits.callDepth == 0 || !limits.budget) return;
    limits.callCount += work;
    limits.resumeCount += work;
    limits.updateCount += work;
}

/// What the state holds: Lua's own bytes and its script objects' heap memory.
std::size_t Held(const CLua::Limits& limits) {
    return limits.used + limits.engine;
}

/// The most the state may hold: its limit, and once an allocation was refused the reserve too.
std::size_t Cap(const CLua::Limits& limits) {
    return limits.overLimit ? limits.limit + MemoryReserve : limits.limit;
}

/// Closes the reserve once the state is back under its limit.
void Released(CLua::Limits& limits) {
    if (limits.overLimit && Held(limits) < limits.limit) limits.overLimit = false;
}

void* Allocate(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& limits = *static_cast<CLua::Limits*>(data);
    if (newSize == 0) {
        std::free(block);
        limits.used -= oldSize;
        Released(limits);
        return nullptr;
    }
    if (limits.limit && newSize > oldSize) {
        if (Held(limits) - oldSize + newSize > Cap(limits)) {
            limits.overLimit = true;
            return nullptr;
        }
    }
    void* grown = std::realloc(block, newSize);
    if (!grown) return nullptr;
    limits.used = limits.used - oldSize + newSize;
    // Filling the bytes is work the hook sees at its next call.
    if (newSize > oldSize) Count(limits, (newSize - oldSize) / BytesPerInstruction);
    return grown;
}

int Panic(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", text ? text : "?");
    return 0;
}

void BudgetHook(lua_State* L, lua_Debug*);

/// Whether the running call, resume or update has spent its budget; an update past its own stops
/// the state.
bool OverBudget(CLua::Limits& limits) {
    if (limits.updateBudget && limits.updateCount > limits.updateBudget) limits.stopped = true;
    return limits.stopped || limits.resumeCount > limits.budget ||
           limits.callCount > limits.budget * CallBudgetResumes;
}

/// From here every instruction of this thread fails, so that no pcall loop outlives the budget.
void FailEveryInstruction(lua_State* L) {
    lua_sethook(L, &BudgetHook, BudgetHookMask, 1);
}

/// Raises the budget's error.
void RaiseBudgetError(lua_State* L) {
    const CLua::Limits& limits = LimitsOf(L);
    FailEveryInstruction(L);
    luaL_where(L, 0);  // the running function: a hook has no frame of its own
    if (limits.stopped)
        lua_pushfstring(L, "scripts stopped: one update ran past their budget of %s instructions",
                        std::to_string(limits.updateBudget).c_str());
    else
        lua_pushfstring(L, "script stopped: it ran past its budget of %s instructions",
                        std::to_string(limits.budget).c_str());
    lua_concat(L, 2);
    lua_error(L);
}

/// Raises the budget's error if the budget is spent.
void CheckBudget(lua_State* L) {
    if (OverBudget(LimitsOf(L))) RaiseBudgetError(L);
}

void BudgetHook(lua_State* L, lua_Debug* event) {
    CLua::Limits& limits = LimitsOf(L);
    if (limits.callDepth == 0) {
        // Code run outside a ScriptCall (a callback the program makes directly) is not counted.
        if (lua_gethookcount(L) != HookInterval) lua_sethook(L, &BudgetHook, BudgetHookMask, HookInterval);
        return;
    }
    // A call's own work is no instruction; the work the program counted meanwhile is checked at
    // the next call too.
    const bool count = event->event == LUA_HOOKCOUNT;
    Count(limits, count ? static_cast<std::uint64_t>(lua_gethookcount(L)) : CallWork);
    if (!OverBudget(limits)) return;
    // A C function called past the budget still runs (the program's report of the failure is one);
    // the next instruction fails.
    if (!count && lua_getinfo(L, "S", event) && event->what[0] == 'C') return FailEveryInstruction(L);
    RaiseBudgetError(L);
}

bool HasBudget(lua_State* L) {
    return LimitsOf(L).budget != 0;
}

std::uint64_t ResumeBudget(lua_State* L) {
    return LimitsOf(L).budget;
}

/// Counts work a library function is about to do, failing first if it goes past the budget.
void Spend(lua_State* L, std::uint64_t work) {
    CLua::Limits& limits = LimitsOf(L);
    if (limits.callDepth == 0 || !limits.budget) return;
    Count(limits, work);
    CheckBudget(L);
}

/// Calls upvalue 1 with the arguments and returns its results.
int CallUpvalue(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// table.sort of a sandbox: the comparisons are spent from the budget before the sort.
int BudgetedSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const std::uint64_t n = lua_objlen(L, 1);
    std::uint64_t depth = 1;
    while ((std::uint64_t{1} << depth) < n && depth < 63) ++depth;
    const std::uint64_t work = SaturatingProduct(n, 2 * depth);
    if (work > LimitsOf(L).budget && LimitsOf(L).budget)
        return luaL_error(L, "table.sort: %d elements are more than a script's budget sorts",
                          static_cast<int>(n));
    Spend(L, work);
    return CallUpvalue(L);
}

/// string.rep of a sandbox: a result of more bytes than a resume's budget is refused before it is
/// built (the library builds it in pieces it copies again and again).
int BudgetedRep(lua_State* L) {
    std::size_t length = 0;
    luaL_checklstring(L, 1, &length);
    const lua_Number count = luaL_checknumber(L, 2);
    const std::uint64_t budget = LimitsOf(L).budget;
    const double bytes = static_cast<double>(length) * count;
    if (budget && bytes > static_cast<double>(budget))
        return luaL_error(L, "string.rep: a result of %s bytes is more than a script's budget makes",
                          std::to_string(static_cast<std::uint64_t>(std::min(bytes, 1e19))).c_str());
    return CallUpvalue(L);
}

/// collectgarbage of a sandbox: a collection is spent from the budget by the heap it goes
/// through; the collector's pace stays the library's.
int BudgetedCollect(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "setpause") == 0 || std::strcmp(option, "setstepmul") == 0)
        return luaL_error(L, "collectgarbage: option '%s' is not available", option);
    if (std::strcmp(option, "count") != 0) Spend(L, LimitsOf(L).used / CollectedBytesPerInstruction);
    return CallUpvalue(L);
}

/// pcall of a sandbox: a caught error is counted as the work of raising it.
int BudgetedPcall(lua_State* L) {
    luaL_checkany(L, 1);
    if (lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0) != 0) {
        Count(LimitsOf(L), ErrorWork);
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    return lua_gettop(L);
}

/// xpcall of a sandbox: the handler runs after the failed call has unwound, as script code under
/// the budget; the library's runs with the hook off when the error came from the hook.
int BudgetedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_insert(L, 3);
        return lua_gettop(L) - 2;
    }
    Count(LimitsOf(L), ErrorWork);
    lua_pushvalue(L, 2);
    lua_insert(L, 3);
    lua_pcall(L, 1, 1, 0);  // the handler's result, or its own error
    lua_pushboolean(L, 0);
    lua_insert(L, 3);
    return 2;
}

/// coroutine.resume of a sandbox: each resume has a budget of its own within the call's.
int BudgetedResume(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTHREAD);  // past it the library's resume raises no error
    CLua::Limits& limits = LimitsOf(L);
    const std::uint64_t saved = limits.resumeCount;
    limits.resumeCount = 0;
    const int results = CallUpvalue(L);
    limits.resumeCount = saved;
    if (!lua_toboolean(L, 1)) Count(limits, ErrorWork);  // the thread died of an error
    // A stopped state fails in the resuming thread at once, before it runs anything else.
    if (limits.stopped) CheckBudget(L);
    return results;
}

/// Loads source text as a chunk, never a precompiled one; false leaves the message on the stack.
bool LoadSourceText(lua_State* L, const char* text, std::size_t size, const char* chunkName) {
    if (size > 0 && text[0] == BinaryChunkMark) {
        lua_pushstring(L, "precompiled chunks are not loaded");
        return false;
    }
    return luaL_loadbuffer(L, text, size, chunkName) == 0;
}

/// load and loadstring of a sandbox: a string of source text and an optional chunk name.
int LoadStringOnly(lua_State* L) {
    std::size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* chunkName = luaL_optstring(L, 2, text);
    if (LoadSourceText(L, text, size, chunkName)) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

/// A module name of letters, digits and "_" in parts joined by "." (each a folder).
bool IsModuleName(const char* name) {
    bool partEmpty = true;
    for (const char* p = name;; ++p) {
        if (*p == '.' || *p == '\0') {
            if (partEmpty) return false;
            if (*p == '\0') return true;
            partEmpty = true;
        } else if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') {
            partEmpty = false;
        } else {
            return false;
        }
    }
}

/// require of a sandbox: a Lua file of the scripts folder, run once; C modules are never loaded.
int RequireScript(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, LoadedModulesKey);
    lua_getfield(L, 2, name);
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    if (!IsModuleName(name)) return luaL_error(L, "module '%s' not found: not a module name", name);
    std::string path = LimitsOf(L).scriptsFolder + "/" + name + ".lua";
    for (std::size_t i = LimitsOf(L).scriptsFolder.size() + 1; i + 4 < path.size(); ++i)
        if (path[i] == '.') path[i] = '/';
    std::ifstream file(path, std::ios::binary);
    if (!platform::IsRegularFile(misc::Utf8ToWide(path)) || !file)
        return luaL_error(L, "module '%s' not found in the scripts folder", name);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!LoadSourceText(L, text.data(), text.size(), ("@" + path).c_str())) return lua_error(L);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

/// The libraries of a sandbox (see CLua::Options::sandbox).
void OpenSandboxLibraries(lua_State* L) {
    OpenLibrary(L, luaopen_base, "");  // also opens coroutine
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_os, LUA_OSLIBNAME);

    // Globals replaced, or left out (null). newproxy would give scripts userdata of their own, whose
    // finalizer runs outside the budget.
    const struct {
        const char* name;
        lua_CFunction function;
    } globals[] = {
        {"dofile", nullptr},       {"loadfile", nullptr},           {"newproxy", nullptr},
        {"load", &LoadStringOnly}, {"loadstring", &LoadStringOnly}, {"require", &RequireScript},
        {"pcall", &BudgetedPcall}, {"xpcall", &BudgetedXpcall},
    };
    for (const auto& global : globals) {
        if (global.function)
            lua_pushcfunction(L, global.function);
        else
            lua_pushnil(L);
        lua_setglobal(L, global.name);
    }
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LoadedModulesKey);

    // os keeps its clock only.
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char* kept : {"time", "clock", "date", "difftime"}) {
        lua_getfield(L, -2, kept);
        lua_setfield(L, -2, kept);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);

    // Library functions whose C work is counted.
    const struct {
        const char* library;
        const char* name;
        lua_CFunction wrapper;
    } budgeted[] = {
        {LUA_COLIBNAME, "resume", &BudgetedResume},
        {LUA_TABLIBNAME, "sort", &BudgetedSort},
        {LUA_STRLIBNAME, "rep", &BudgetedRep},
        {"_G", "collectgarbage", &BudgetedCollect},
    };
    for (const auto& entry : budgeted) {
        lua_getglobal(L, entry.library);
        lua_getfield(L, -1, entry.name);
        lua_pushcclosure(L, entry.wrapper, 1);
        lua_setfield(L, -2, entry.name);
        lua_pop(L, 1);
    }
}

}  // namespace

namespace {

lua_State* NewState(const CLua::Options& options) {
    auto* limits = new CLua::Limits;  // adopted by the state's owner right after
    limits->limit = options.memoryLimit;
    limits->budget = options.instructionBudget;
    limits->updateBudget = options.updateBudget;
    limits->scriptsFolder = platform::NativePath(options.scriptsFolder);
    lua_State* L = lua_newstate(&Allocate, limits);
    if (!L) {
        delete limits;
        return nullptr;
    }
    lua_atpanic(L, &Panic);
    return L;
}

}  // namespace

CLua::CLua(const std::wstring& id, bool watchFiles, const Options& options)
    : corvid::CHost(NewState(options)),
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
    BoundPatternRecursion(m_L);
    if (m_Limits->budget) lua_sethook(m_L, &BudgetHook, BudgetHookMask, HookInterval);
    SetCountsEngineMemory(m_Limits->limit != 0);
    if (!m_Id.empty()) Registry().emplace(m_Id, this);  // an id already registered keeps its entry
}

CLua::ScriptCall::ScriptCall(CLua& lua) : m_Lua(lua) {
    Limits& limits = *lua.m_Limits;
    if (limits.callDepth++ > 0) return;
    limits.callCount = 0;
    limits.resumeCount = 0;
    // A call that ran past the budget left the main thread failing at every instruction; a stopped
    // state keeps failing.
    if (limits.budget && !limits.stopped) lua_sethook(lua.m_L, &BudgetHook, BudgetHookMask, HookInterval);
}

void CLua::CountWork(std::uint64_t work) {
    Count(*m_Limits, work);
}

void CLua::CountReport(std::size_t length) {
    Count(*m_Limits, ReportWork + ReportWorkPerByte * length);
}

void CLua::BeginUpdate() {
    m_Limits->updateCount = 0;
}

bool CLua::IsStopped() const {
    return m_Limits->stopped;
}

CLua::ScriptCall::~ScriptCall() {
    Limits& limits = *m_Lua.m_Limits;
    if (--limits.callDepth > 0 || !limits.overLimit) return;
    // What the refused call held is garbage now or after the threads' next pass; the reserve closes
    // once it is collected.
    lua_cpcall(
        m_Lua.m_L, [](lua_State* L) { return lua_gc(L, LUA_GCCOLLECT, 0), 0; }, nullptr);
}

std::size_t CLua::GetMemoryUsed() const {
    return Held(*m_Limits);
}

namespace {

/// Whether the state holds more than it may (its limit, or with the reserve open the reserve too),
/// once the garbage is collected: garbage may hold what the collector does not know of.
bool OverMemory(lua_State* L, CLua::Limits& limits, std::size_t room = 0) {
    if (Held(limits) + room <= Cap(limits)) return false;
    Count(limits, limits.used / CollectedBytesPerInstruction);  // the collection is work of the call
    lua_gc(L, LUA_GCCOLLECT, 0);
    if (Held(limits) + room <= Cap(limits)) return false;
    limits.overLimit = true;
    return true;
}

}  // namespace

void CLua::CountEngineMemory(lua_State* L, std::ptrdiff_t delta) {
    Limits& limits = *m_Limits;
    if (delta < 0) {
        limits.engine -= std::min(limits.engine, static_cast<std::size_t>(-delta));
        Released(limits);
        return;
    }
    limits.engine += static_cast<std::size_t>(delta);
    // Fails the bound call that made it; an object the program pushes is refused at the next call.
    if (limits.limit && IsInBoundCall() && OverMemory(L, limits)) luaL_error(L, "not enough memory");
}

void CLua::CheckEngineMemory(lua_State* L, std::size_t room) {
    if (m_Limits->limit && OverMemory(L, *m_Limits, room)) luaL_error(L, "not enough memory");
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
