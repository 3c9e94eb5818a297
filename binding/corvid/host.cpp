#include "binding/corvid/host.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "binding/corvid/dispatch.h"
#include "binding/corvid/generic_items.h"
#include "binding/corvid/type_names.h"
#include "engine/core/log.h"

namespace corvid {

namespace {

constexpr std::size_t ReportBufferSize = 4096;
constexpr std::size_t MaxComponentLength = 255;

char g_ReportBuffer[ReportBufferSize];

/// The registry key of the state's host.
const char g_HostKey = 0;

/// One item of Insert, run in protected mode so that a failure of one item leaves the others.
struct InsertJob {
    CHost* host;
    impl::GenericClass* cls = nullptr;
    impl::GenericFunction* function = nullptr;
    impl::GenericConstant* constant = nullptr;
};

/// Splits a dotted name; false when a component is empty or too long.
bool SplitName(const char* name, std::vector<std::string>& parts) {
    parts.clear();
    std::string current;
    for (const char* p = name;; ++p) {
        if (*p == '.' || *p == '\0') {
            if (current.empty() || current.size() > MaxComponentLength) return false;
            parts.push_back(current);
            current.clear();
            if (*p == '\0') break;
        } else {
            current += *p;
        }
    }
    return !parts.empty();
}

/// Reads and writes the field of the table at idx raw: no script metatable runs.
void GetRawField(lua_State* L, int idx, const std::string& key) {
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, idx < 0 ? idx - 1 : idx);
}
void SetRawField(lua_State* L, int idx, const std::string& key) {
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    lua_rawset(L, idx < 0 ? idx - 1 : idx);
}

/// Pushes the globals and the tables of every component but the last (made when missing).
/// Returns the number of tables pushed, or -1 (stack unchanged) when a component names a non-table.
int OpenNamespaceTables(lua_State* L, const std::vector<std::string>& parts) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    int pushed = 1;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        GetRawField(L, -1, parts[i]);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
        } else if (!lua_istable(L, -1)) {
            lua_pop(L, pushed + 1);
            return -1;
        }
        ++pushed;
    }
    return pushed;
}

/// Stores every opened table back under its component and pops them all.
void CloseNamespaceTables(lua_State* L, const std::vector<std::string>& parts, int pushed) {
    for (int i = pushed - 1; i >= 1; --i) SetRawField(L, -2, parts[static_cast<std::size_t>(i) - 1]);
    lua_pop(L, 1);
}

}  // namespace

CHost::CHost(lua_State* L) : m_L(L) {
    impl::RegisterBuiltins(L);
    lua_pushlightuserdata(L, this);
    impl::SetRegistryValue(L, &g_HostKey);
}

CHost::~CHost() {
    PopHoldersTo(0);
    for (auto& [type, cls] : m_ClassesByType) delete cls;
    for (auto& [name, list] : m_Functions)
        for (impl::GenericFunction* f : list) delete f;
}

void CHost::ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_ReportBuffer, sizeof(g_ReportBuffer), format, args);
    va_end(args);
    lua_pushstring(m_L, g_ReportBuffer);
    lua_error(m_L);
}

impl::GenericClass* CHost::FindClass(const std::type_index& type) const {
    // Every push of an object asks for its class: the recent answers are kept by the address of the
    // type's name, which one type_info object always gives (another copy only misses the cache).
    const char* name = type.name();
    FoundClass& slot = m_FoundClasses[(reinterpret_cast<std::uintptr_t>(name) >> 4) % FoundClassSlots];
    if (slot.name == name) return slot.cls;
    auto it = m_ClassesByType.find(type);
    impl::GenericClass* cls = it == m_ClassesByType.end() ? nullptr : it->second;
    slot = FoundClass{name, cls};
    return cls;
}

impl::GenericClass* CHost::FindClassByName(const char* qualifiedName) const {
    auto it = m_ClassesByName.find(impl::ShortString(qualifiedName));
    return it == m_ClassesByName.end() ? nullptr : it->second;
}

const std::vector<impl::GenericFunction*>* CHost::FindFunctions(
    const impl::ShortString& qualifiedName) const {
    auto it = m_Functions.find(qualifiedName);
    return it == m_Functions.end() ? nullptr : &it->second;
}

void CHost::CountEngineMemory(lua_State*, std::ptrdiff_t, bool) {}

void CHost::CheckEngineMemory(lua_State*, std::size_t) {}

void CHost::SettleBoundCall(lua_State*) {}

void CHost::PopHoldersTo(std::size_t depth) {
    while (m_Holders.size() > depth) {
        impl::ImplicitCreatedHolder* holder = m_Holders.back();
        m_Holders.pop_back();
        delete holder;
    }
}

void CHost::Insert(impl::DeclaratedNamespace* ns) {
    std::unique_ptr<impl::DeclaratedNamespace> declaration(ns);
    if (!declaration) return;
    auto run = [this](InsertJob& job) {
        const int top = lua_gettop(m_L);
        if (lua_cpcall(m_L, &CHost::InsertProtected, &job) != 0) {
            // Only a host whose report raises gets here; such a failure outside any script call is
            // written where the script state's reports go, and insertion goes on with the next item.
            const char* text = lua_tostring(m_L, -1);
            std::fprintf(stderr, "%s\n", text ? text : "corvid: insertion failed");
            brio::lua::GetLog().LogString(brio::core::Error, text ? text : "corvid: insertion failed");
        }
        lua_settop(m_L, top);
        // An item the step did not take over is deleted here.
        delete job.cls;
        delete job.function;
        delete job.constant;
    };
    auto kept = [this](const impl::DeclaratedClass* item) {
        return !m_Filter || m_Filter(item->GetQualifiedName().c_str(), nullptr);
    };
    for (impl::GenericClass*& cls : declaration->m_Classes) {
        InsertJob job{this};
        job.cls = std::exchange(cls, nullptr);
        if (!kept(job.cls)) {
            delete job.cls;
            continue;
        }
        if (m_Filter) {
            const char* name = job.cls->GetQualifiedName().c_str();
            job.cls->RemoveMethodsIf(
                [this, name](const impl::ShortString& method) { return !m_Filter(name, method.c_str()); });
        }
        run(job);
    }
    for (impl::GenericFunction*& function : declaration->m_Functions) {
        InsertJob job{this};
        job.function = std::exchange(function, nullptr);
        if (kept(job.function))
            run(job);
        else
            delete job.function;
    }
    for (impl::GenericConstant*& constant : declaration->m_Constants) {
        InsertJob job{this};
        job.constant = std::exchange(constant, nullptr);
        if (kept(job.constant))
            run(job);
        else
            delete job.constant;
    }
}

int CHost::InsertProtected(lua_State* L) {
    auto* job = static_cast<InsertJob*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    if (job->cls) job->host->InsertClass(std::exchange(job->cls, nullptr));
    if (job->function) job->host->InsertFunction(std::exchange(job->function, nullptr));
    if (job->constant) job->host->InsertConstant(std::exchange(job->constant, nullptr));
    return 0;
}

void CHost::InsertClass(impl::GenericClass* cls) {
    std::unique_ptr<impl::GenericClass> owned(cls);
    std::vector<std::string> parts;
    if (!SplitName(cls->GetQualifiedName().c_str(), parts)) {
        ReportError("CHost::Insert: bad class name '%s'.\n", cls->GetQualifiedName().c_str());
        return;
    }
    cls->BuildConversionPaths(this);

    // The registries own the class from here; a later class of the same key replaces the entry.
    impl::GenericClass*& byType = m_ClassesByType[cls->GetTypeInfo()];
    if (byType && byType != cls) {
        // The earlier class stays alive: objects already pushed still refer to it.
        m_Replaced.push_back(std::unique_ptr<impl::GenericClass>(byType));
    }
    byType = owned.release();
    for (FoundClass& slot : m_FoundClasses) slot = FoundClass{};
    m_ClassesByName[cls->GetQualifiedName()] = cls;

    const int pushed = OpenNamespaceTables(m_L, parts);
    if (pushed < 0) {
        ReportError("CHost::Insert: a part of '%s' is not a table.\n", cls->GetQualifiedName().c_str());
        return;
    }
    const std::string& shortName = parts.back();
    GetRawField(m_L, -1, shortName);
    if (!lua_istable(m_L, -1)) {
        lua_pop(m_L, 1);
        lua_newtable(m_L);
    }
    lua_pushstring(m_L, impl::NamespaceTagKey);
    lua_pushstring(m_L, cls->GetQualifiedName().c_str());
    lua_rawset(m_L, -3);
    if (!lua_getmetatable(m_L, -1)) lua_newtable(m_L);
    if (cls->HasConstructors()) {
        lua_pushlightuserdata(m_L, cls);
        lua_pushlightuserdata(m_L, this);
        lua_pushcclosure(m_L, &impl::GenericClass::LuaConstructorCallProxieFunction, 2);
        SetRawField(m_L, -2, "__call");
    }
    lua_setmetatable(m_L, -2);
    cls->PushConstantsInto(this, m_L);
    SetRawField(m_L, -2, shortName);
    CloseNamespaceTables(m_L, parts, pushed);
}

void CHost::InsertFunction(impl::GenericFunction* function) {
    std::unique_ptr<impl::GenericFunction> owned(function);
    std::vector<std::string> parts;
    if (!SplitName(function->GetQualifiedName().c_str(), parts)) {
        ReportError("CHost::Insert: bad function name '%s'.\n", function->GetQualifiedName().c_str());
        return;
    }
    const int pushed = OpenNamespaceTables(m_L, parts);
    if (pushed < 0) {
        ReportError("CHost::Insert: a part of '%s' is not a table.\n", function->GetQualifiedName().c_str());
        return;
    }
    lua_pushstring(m_L, function->GetQualifiedName().c_str());
    lua_pushcclosure(m_L, &impl::LuaGlobalFunctionDispatcher, 1);
    SetRawField(m_L, -2, parts.back());
    CloseNamespaceTables(m_L, parts, pushed);
    m_Functions[function->GetQualifiedName()].push_back(owned.release());
}

void CHost::InsertConstant(impl::GenericConstant* constant) {
    std::unique_ptr<impl::GenericConstant> owned(constant);
    std::vector<std::string> parts;
    if (!SplitName(constant->GetQualifiedName().c_str(), parts)) {
        ReportError("CHost::Insert: bad constant name '%s'.\n", constant->GetQualifiedName().c_str());
        return;
    }
    const int pushed = OpenNamespaceTables(m_L, parts);
    if (pushed < 0) {
        ReportError("CHost::Insert: a part of '%s' is not a table.\n", constant->GetQualifiedName().c_str());
        return;
    }
    const int top = lua_gettop(m_L);
    lua_pushstring(m_L, parts.back().c_str());
    if (constant->Push(m_L) == 1)
        lua_rawset(m_L, -3);
    else
        lua_settop(m_L, top);
    CloseNamespaceTables(m_L, parts, pushed);
}

CHost* GetHost(lua_State* L) {
    impl::PushRegistryValue(L, &g_HostKey);
    void* host = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    return static_cast<CHost*>(host);
}

bool FindLuaObject(lua_State* L, const char* name) {
    if (!name) return false;
    const int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const char* p = name;
    for (;;) {
        const char* dot = std::strchr(p, '.');
        const std::size_t length = dot ? static_cast<std::size_t>(dot - p) : std::strlen(p);
        if (length > MaxComponentLength) break;
        const int type = lua_type(L, -1);
        bool indexable = type == LUA_TTABLE;
        if (type == LUA_TUSERDATA && lua_getmetatable(L, -1)) {
            lua_pop(L, 1);
            indexable = true;
        }
        if (!indexable) break;
        lua_pushlstring(L, p, length);
        // A table is read raw: no script metatable runs (nor raises) here.
        if (type == LUA_TTABLE)
            lua_rawget(L, -2);
        else
            lua_gettable(L, -2);
        lua_remove(L, -2);
        if (!dot) {
            if (lua_isnil(L, -1)) break;
            return true;
        }
        p = dot + 1;
    }
    lua_settop(L, top);
    return false;
}

namespace impl {

int LuaGlobalFunctionDispatcher(lua_State* L) {
    CHost* host = GetHost(L);
    if (!host) return 0;
    std::size_t length = 0;
    const char* qualified = lua_tolstring(L, lua_upvalueindex(1), &length);
    const ShortString name(qualified, length);
    const std::vector<GenericFunction*>* overloads = host->FindFunctions(name);
    if (!overloads) {
        host->ReportError("LuaGlobalFunctionDispatcher: panic - can't find GenericFunction %s!\n",
                          name.c_str());
        return 0;
    }
    OverloadChoice<GenericFunction> choice;
    choice.Run(*overloads, FunctionTieLimit, [L](GenericFunction* f) { return f->Match(L); });
    if (choice.IsChosen()) {
        GenericFunction* chosen = choice.ties[0];
        return GuardedCall(
            host, L, nullptr, chosen->GetChanges(), [&] { return chosen->Invoke(host, L); },
            [&] { return std::string(chosen->GetSignature(host).c_str()); });
    }
    const std::string candidates = choice.Candidates(
        FunctionCandidateTextLimit, [host](GenericFunction* f) { return f->GetSignature(host); });
    const ShortString params = DescribeLuaParams(L, 1);
    host->ReportError(
        "Can't match function to call %s, candidates are:\n%sParameters are:\n%sCaused by: %s.\n",
        name.c_str(), candidates.c_str(), params.c_str(), choice.Cause());
    return 0;
}

}  // namespace impl
}  // namespace corvid
