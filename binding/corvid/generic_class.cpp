#include "binding/corvid/generic_class.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "binding/corvid/dispatch.h"
#include "binding/corvid/host.h"
#include "binding/corvid/type_names.h"

namespace corvid::impl {

const char* const OperatorNames[OperatorCount] = {"__add", "__sub",      "__mul",    "__div",
                                                  "__mod", "__unm",      "__eq",     "__lt",
                                                  "__le",  "__tostring", "__concat", "__call"};

namespace {

constexpr std::size_t NoPath = 10000;
constexpr int MaxCastDepth = 32;

/// Counts changes of what a method search can find (methods, adapters, classes inserted or gone).
std::atomic<unsigned> g_DeclarationEdition{1};
void DeclarationsChanged() {
    g_DeclarationEdition.fetch_add(1, std::memory_order_relaxed);
}

constexpr const char* IndexKey = "__index";

// Keys no script can make: the object in its method table, and the method tables' shared metatable in
// the registry.
const char g_SelfKey = 0;
const char g_MissMetatableKey = 0;

void* CastToDepth(GenericClass* cls, CHost* host, const std::type_index& target, void* object, int depth);

// Type identities compared by their name's address first: one type_info object gives one address,
// and the ordered comparison walks the mangled names.
bool SameType(const std::type_index& a, const std::type_index& b) {
    return a.name() == b.name() || a == b;
}

template <class Map>
auto FindType(Map& map, const std::type_index& type) {
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->first.name() == type.name()) return it;
    return map.find(type);
}

}  // namespace

// Adapters

GenericClass* ClassUpCastConvertAdapter::GetTargetGenericClass(CHost* host) {
    if (!m_Asked) {
        m_Asked = true;
        m_TargetClass = host->FindClass(m_Target);
        if (!m_TargetClass)
            host->ReportError(
                "ClassUpCastConvertAdapter::GetTargetGenericClass: panic - can't find generic class "
                "for %s!\n",
                Demangle(m_Target.name()).c_str());
    }
    return m_TargetClass;
}

// Registration

GenericClass::GenericClass(const char* name, ReleaseFn release, std::type_index type)
    : DeclaratedClass(name && *name ? ShortString(name) : Demangle(type.name())),
      m_Type(type),
      m_ReleaseOwned(release) {}

GenericClass::~GenericClass() {
    DeclarationsChanged();
    for (auto& [type, adapter] : m_Adapters) delete adapter;
    for (auto& [name, list] : m_Methods)
        for (GenericMethod* m : list) delete m;
    for (ClassConstructor* c : m_Constructors) delete c;
    for (auto& [name, member] : m_Members) delete member;
    for (auto& [name, constant] : m_Constants) delete constant;
    for (auto& [op, list] : m_Operators)
        for (GenericMethod* m : list) delete m;
}

void GenericClass::AddConstructor(ClassConstructor* constructor) {
    if (constructor) m_Constructors.push_back(constructor);
    m_LastDeclared = constructor;
}

void GenericClass::AddMethod(const ShortString& name, GenericMethod* method) {
    if (!method) return;
    method->SetOwner(this);
    m_Methods[name].push_back(method);
    m_LastDeclared = method;
    DeclarationsChanged();
}

void GenericClass::RemoveMethodsIf(const std::function<bool(const ShortString& name)>& refused) {
    DeclarationsChanged();
    m_LastDeclared = nullptr;
    for (auto it = m_Methods.begin(); it != m_Methods.end();) {
        if (!refused(it->first)) {
            ++it;
            continue;
        }
        for (GenericMethod* m : it->second) delete m;
        it = m_Methods.erase(it);
    }
    for (auto it = m_Members.begin(); it != m_Members.end();) {
        if (!refused(it->first)) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_Members.erase(it);
    }
    for (auto it = m_Operators.begin(); it != m_Operators.end();) {
        if (!refused(ShortString(OperatorNames[it->first]))) {
            ++it;
            continue;
        }
        for (GenericMethod* m : it->second) delete m;
        it = m_Operators.erase(it);
    }
    if (!refused(ShortString(ConstructorName))) return;
    for (ClassConstructor* c : m_Constructors) delete c;
    m_Constructors.clear();
}

void GenericClass::AddOperator(int op, GenericMethod* method) {
    if (!method) return;
    if (op < 0 || op >= OperatorCount) {
        delete method;
        return;
    }
    m_Operators[op].push_back(method);
    m_LastDeclared = method;
}

void GenericClass::AddMember(const ShortString& name, GenericMember* member) {
    if (!member) return;
    GenericMember*& slot = m_Members[name];
    delete slot;
    slot = member;
    m_LastDeclared = member;
}

void GenericClass::AddClassConstant(const ShortString& name, GenericConstant* constant) {
    if (!constant) return;
    GenericConstant*& slot = m_Constants[name];
    delete slot;
    slot = constant;
    m_LastDeclared = nullptr;
}

void GenericClass::AddAdapter(ClassConvertAdapter* adapter) {
    if (!adapter) return;
    if (!m_Adapters.emplace(adapter->GetTargetType(), adapter).second) delete adapter;
    m_LastDeclared = nullptr;
    DeclarationsChanged();
}

void GenericClass::DeclareLastWork(CallWork kind, const char* reason) {
    if (!m_LastDeclared)
        throw std::logic_error(std::string("corvid: a work declaration of ") + GetName().c_str() +
                               " follows no registered call");
    m_LastDeclared->DeclareWork(kind, reason);
}

const std::vector<GenericMethod*>* GenericClass::FindMethods(const ShortString& name) const {
    auto it = m_Methods.find(name);
    return it == m_Methods.end() ? nullptr : &it->second;
}

const std::vector<GenericMethod*>* GenericClass::FindOperators(int op) const {
    auto it = m_Operators.find(op);
    return it == m_Operators.end() || it->second.empty() ? nullptr : &it->second;
}

// Conversions

void GenericClass::BuildConversionPaths(CHost* host) {
    DeclarationsChanged();
    m_Host = host;
    for (auto& [type, adapter] : m_Adapters) {
        if (!adapter->GetTargetGenericClass(host)) continue;
        m_Paths.emplace(type, std::vector<GenericClass*>{this});
    }
    for (auto& [type, adapter] : m_Adapters) {
        GenericClass* base = adapter->GetTargetGenericClass(host);
        if (!base || base == this) continue;
        for (const auto& [target, path] : base->m_Paths) {
            if (target == m_Type) continue;
            auto it = m_Paths.find(target);
            const std::size_t current = it == m_Paths.end() ? NoPath : it->second.size();
            if (path.size() + 1 < current) {
                std::vector<GenericClass*> longer = path;
                longer.push_back(this);
                m_Paths[target] = std::move(longer);
            }
        }
    }
    // The adapters Convert walks for each target, so that a call need not find them again.
    m_Chains.clear();
    for (const auto& [target, path] : m_Paths) {
        Chain chain{nullptr, {}};
        const GenericClass* current = this;
        while (!chain.target) {
            auto at = current->m_Paths.find(target);
            if (at == current->m_Paths.end() || at->second.empty()) break;
            const std::vector<GenericClass*>& steps = at->second;
            const std::type_index next = steps.size() == 1 ? target : steps[steps.size() - 2]->m_Type;
            auto adapter = current->m_Adapters.find(next);
            if (adapter == current->m_Adapters.end()) break;
            chain.steps.push_back(adapter->second);
            if (steps.size() == 1)
                chain.target = adapter->second->GetTargetGenericClass(host);
            else
                current = steps[steps.size() - 2];
        }
        if (chain.target) m_Chains.push_back(std::move(chain));
    }
}

bool GenericClass::CanConvert(const std::type_index& target) const {
    return SameType(target, m_Type) || FindType(m_Paths, target) != m_Paths.end();
}

void* GenericClass::Convert(const std::type_index& target, void* object) const {
    const GenericClass* current = this;
    while (!SameType(current->m_Type, target)) {
        auto path = FindType(current->m_Paths, target);
        if (path == current->m_Paths.end() || path->second.empty()) return nullptr;
        const std::type_index next =
            path->second.size() == 1 ? target : path->second[path->second.size() - 2]->m_Type;
        auto adapter = FindType(current->m_Adapters, next);
        if (adapter == current->m_Adapters.end()) return nullptr;
        object = adapter->second->UpCast(object);
        if (path->second.size() == 1) return object;
        current = path->second[path->second.size() - 2];
    }
    return object;
}

void* GenericClass::ConvertTo(const GenericClass* target, void* object, bool& found) const {
    // A method's calls convert to one target again and again: try where the last search ended first.
    std::size_t at = m_LastChain.load(std::memory_order_relaxed);
    if (at >= m_Chains.size() || m_Chains[at].target != target) {
        at = 0;
        while (at < m_Chains.size() && m_Chains[at].target != target) ++at;
        if (at == m_Chains.size()) {
            found = false;
            return nullptr;
        }
        m_LastChain.store(at, std::memory_order_relaxed);
    }
    found = true;
    for (ClassConvertAdapter* step : m_Chains[at].steps) object = step->UpCast(object);
    return object;
}

namespace {

void* CastToDepth(GenericClass* cls, CHost* host, const std::type_index& target, void* object, int depth) {
    if (!object || depth > MaxCastDepth) return nullptr;
    if (cls->CanConvert(target)) return cls->Convert(target, object);
    return cls->CastTo(host, target, object);
}

}  // namespace

void* GenericClass::CastTo(CHost* host, const std::type_index& target, void* object) {
    static thread_local int depth = 0;
    if (!object) return nullptr;
    if (CanConvert(target)) return Convert(target, object);
    // Down the target's own path to this class, each step checked by its down-cast.
    if (GenericClass* targetClass = host->FindClass(target)) {
        if (void* pointer = DownCastTo(targetClass, object)) return pointer;
    }
    // Across to a sibling base: down to a common derived class, then up to the target.
    for (const auto& [type, derived] : host->GetClasses()) {
        if (derived == this || !derived->CanConvert(target) || !derived->m_Paths.count(m_Type)) continue;
        if (void* pointer = DownCastTo(derived, object)) return derived->Convert(target, pointer);
    }
    // Through the bases: a sibling base is reached through a common derived class.
    if (depth >= MaxCastDepth) return nullptr;
    ++depth;
    void* result = nullptr;
    for (auto& [type, adapter] : m_Adapters) {
        GenericClass* base = adapter->GetTargetGenericClass(host);
        if (!base) continue;
        result = CastToDepth(base, host, target, adapter->UpCast(object), depth);
        if (result) break;
    }
    --depth;
    return result;
}

void* GenericClass::DownCastTo(GenericClass* derived, void* object) const {
    auto path = derived->m_Paths.find(m_Type);
    if (path == derived->m_Paths.end()) return nullptr;
    const GenericClass* reached = this;
    void* pointer = object;
    for (GenericClass* step : path->second) {
        auto adapter = step->m_Adapters.find(reached->m_Type);
        if (adapter == step->m_Adapters.end() || !adapter->second->CanDownCast()) return nullptr;
        pointer = adapter->second->DownCast(pointer);
        if (!pointer) return nullptr;
        reached = step;
    }
    return reached == derived ? pointer : nullptr;
}

bool GenericClass::CanConstructObjectFrom(CHost* host, lua_State* L, int idx) const {
    for (ClassConstructor* c : m_Constructors)
        if (c->CanConstructFrom(host, L, idx)) return true;
    return false;
}

void* GenericClass::ConstructObjectFrom(CHost* host, lua_State* L, int idx) {
    for (ClassConstructor* c : m_Constructors)
        if (c->CanConstructFrom(host, L, idx)) return c->CreateTemporary(host, L, idx);
    host->ReportError(
        "GenericClass::ConstructObjectFrom: panic - can't find constructor to impicity create object '%s'",
        m_QualifiedName.c_str());
    return nullptr;
}

// Userdata

void ClearRecord(UserdataRecord* record) {
    // An untracked object Lua owns that has a weak reference borrowed it from what it points into (a
    // position): it is released with that. A tracked one was destroyed with its own.
    if (record->owned && record->object && !record->cls->IsTracked()) record->cls->ReleaseOwned(record);
    record->object = nullptr;
    record->owned = 0;
    if (record->token) {
        record->token->Release();
        record->token = nullptr;
    }
}

void GenericClass::SetMetatable(lua_State* L) {
    // The registry keeps the metatable under the class's address: one lookup per new object. Only the
    // library reaches it there; scripts never see a class metatable.
    PushRegistryValue(L, this);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        CHost* host = GetHost(L);
        lua_createtable(L, 0, MetatableSize());
        // __index first: the key a table takes first keeps its main position, so every index of an
        // object finds it at once.
        lua_pushlightuserdata(L, host);
        lua_pushcclosure(L, &GenericClass::MetaOperatorIndex, 1);
        lua_setfield(L, -2, IndexKey);
        lua_pushcfunction(L, &GenericClass::MetaGc);
        lua_setfield(L, -2, "__gc");
        // getmetatable gives false: a script calling __gc itself would free what handles to the
        // object's parts still keep alive.
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
        lua_pushlightuserdata(L, host);
        lua_pushcclosure(L, &GenericClass::MetaOperatorNewIndex, 1);
        lua_setfield(L, -2, "__newindex");
        for (const auto& [op, list] : m_Operators) {
            if (list.empty()) continue;
            lua_pushnumber(L, op);
            lua_pushlightuserdata(L, host);
            lua_pushcclosure(L, &GenericClass::LuaOperatorCallProxieFunction, 2);
            lua_setfield(L, -2, OperatorNames[op]);
        }
        lua_pushvalue(L, -1);
        SetRegistryValue(L, this);
    }
    lua_setmetatable(L, -2);
}

UserdataRecord* GenericClass::CreateOwnedUserdata(lua_State* L, std::size_t inlineSize) {
    static_assert(sizeof(UserdataRecord) % alignof(UserdataRecord) == 0, "inline objects follow the record");
    auto* record = static_cast<UserdataRecord*>(lua_newuserdata(L, sizeof(UserdataRecord) + inlineSize));
    *record = UserdataRecord{nullptr, this, 1, 0, 0, RecordMagic};
    SetMetatable(L);
    return record;
}

void GenericClass::Track(UserdataRecord* record) const {
    if (m_Token && record->object && !record->token) record->token = m_Token(record->object);
}

UserdataRecord* GenericClass::CreateReferenceUserdata(lua_State* L, void* object, bool isConst) {
    auto* record = static_cast<UserdataRecord*>(lua_newuserdata(L, sizeof(UserdataRecord)));
    *record = UserdataRecord{object, this, 0, static_cast<std::uint8_t>(isConst ? 1 : 0), 0, RecordMagic};
    Track(record);
    SetMetatable(L);
    return record;
}

UserdataRecord* GenericClass::CreateAliasUserdata(lua_State* L, void* object, bool isConst,
                                                  brio::misc::CLifetimeToken* token) {
    auto* record = static_cast<UserdataRecord*>(lua_newuserdata(L, sizeof(UserdataRecord)));
    *record = UserdataRecord{object, this, 0, static_cast<std::uint8_t>(isConst ? 1 : 0), 0, RecordMagic};
    if (token && object) {
        token->AddRef();
        record->token = token;
    }
    SetMetatable(L);
    return record;
}

void GenericClass::AttachOwnedObject(lua_State* L, UserdataRecord* record, void* object) const {
    record->object = object;
    Track(record);
    if (m_AddRef && object && record->owned) m_AddRef(object);
    if (m_Footprint && m_Host && m_Host->CountsEngineMemory() && record->owned)
        CountFootprint(m_Host, L, record, 0, FootprintOf(object));
}

std::ptrdiff_t GenericClass::ChargeFootprint(UserdataRecord* record, std::size_t before, std::size_t now) {
    std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(now) - static_cast<std::ptrdiff_t>(before);
    if (record->owned) {
        if (delta < 0 && static_cast<std::size_t>(-delta) > record->charged)
            delta = -static_cast<std::ptrdiff_t>(record->charged);
        record->charged = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(record->charged) + delta);
    }
    return delta;
}

void GenericClass::CountFootprint(CHost* host, lua_State* L, UserdataRecord* record, std::size_t before,
                                  std::size_t now) {
    if (now == before) return;
    host->CountEngineMemory(L, ChargeFootprint(record, before, now), host->IsInBoundCall());
}

bool GenericClass::SetOwned(CHost* host, lua_State* L, UserdataRecord* record, bool owned) const {
    if (static_cast<bool>(record->owned) == owned) return true;
    if (record->extras & RecordInline) return false;  // the object is the userdata's own memory
    record->owned = owned ? 1 : 0;
    if (!owned) {
        host->CountGivenUp(record->charged);
        record->charged = 0;  // stays counted: the state made it
    } else if (m_Footprint && host->CountsEngineMemory())
        CountFootprint(host, L, record, 0, FootprintOf(record->object));
    if (!m_AddRef || !record->object) return true;
    if (owned)
        m_AddRef(record->object);
    else  // the new owner takes its reference during this call; release Lua's afterwards
        host->PushHolder(new DeferredReleaseHolder(m_Release, m_Count, record));
    return true;
}

void GenericClass::PushConstantsInto(CHost* host, lua_State* L) {
    for (auto& [name, constant] : m_Constants) {
        const int top = lua_gettop(L);
        lua_pushlstring(L, name.c_str(), name.size());
        if (constant->Push(L) == 1)
            lua_rawset(L, -3);
        else
            lua_settop(L, top);
    }
    for (auto& [type, adapter] : m_Adapters) {
        if (!adapter->IsInheritance()) continue;
        if (GenericClass* base = adapter->GetTargetGenericClass(host)) base->PushConstantsInto(host, L);
    }
}

// Lookups

bool GenericClass::SearchMethod(CHost* host, void* object, const ShortString& name, Found& found,
                                const std::vector<GenericMethod*>*& methods) {
    auto it = m_Methods.find(name);
    if (it != m_Methods.end() && !it->second.empty()) {
        found.cls = this;
        found.object = object;
        methods = &it->second;
        return true;
    }
    for (auto& [type, adapter] : m_Adapters) {
        GenericClass* base = adapter->GetTargetGenericClass(host);
        void* converted = base ? adapter->UpCast(object) : nullptr;
        // A conversion that yields nothing (an empty counted pointer) offers nothing of its target.
        if (converted && base->SearchMethod(host, converted, name, found, methods)) return true;
    }
    return false;
}

bool GenericClass::LookUpMethod(CHost* host, void* object, const ShortString& name, const void* slotKey,
                                Found& found, const std::vector<GenericMethod*>*& methods) {
    FoundMethods& slot = m_FoundMethods[(reinterpret_cast<std::uintptr_t>(slotKey) >> 4) % FoundMethodSlots];
    const unsigned edition = g_DeclarationEdition.load(std::memory_order_relaxed);
    if (slot.edition == edition && slot.name == name) {
        // The object as the class found sees it, along the path fixed at insertion; a conversion
        // that yields nothing (an empty counted pointer) is left to the full search.
        bool fixed = true;
        void* converted = slot.cls == this ? object : ConvertTo(slot.cls, object, fixed);
        if (fixed && converted) {
            found.cls = slot.cls;
            found.object = converted;
            methods = slot.methods;
            return true;
        }
    }
    if (!SearchMethod(host, object, name, found, methods)) return false;
    slot.name = name;
    slot.cls = found.cls;
    slot.methods = methods;
    slot.edition = edition;
    return true;
}

const std::vector<GenericMethod*>* GenericClass::FindMethodsByName(CHost* host, const ShortString& name) {
    auto it = m_Methods.find(name);
    if (it != m_Methods.end() && !it->second.empty()) return &it->second;
    for (auto& [type, adapter] : m_Adapters) {
        if (!adapter->IsInheritance()) continue;
        GenericClass* base = adapter->GetTargetGenericClass(host);
        if (const auto* methods = base ? base->FindMethodsByName(host, name) : nullptr) return methods;
    }
    return nullptr;
}

int GenericClass::SearchProperty(CHost* host, lua_State* L, const UserdataRecord& record,
                                 const ShortString& name) {
    auto member = m_Members.find(name);
    if (member != m_Members.end()) {
        UserdataRecord view = record;
        return member->second->Get(L, &view);
    }
    auto constant = m_Constants.find(name);
    if (constant != m_Constants.end()) return constant->second->Push(L);
    for (auto& [type, adapter] : m_Adapters) {
        GenericClass* base = adapter->GetTargetGenericClass(host);
        void* converted = base ? adapter->UpCast(record.object) : nullptr;
        if (!converted) continue;
        UserdataRecord view{converted, base, 0, record.isConst, 0, RecordMagic};
        const int n = base->SearchProperty(host, L, view, name);
        if (n >= 0) return n;
    }
    return -1;
}

int GenericClass::SearchAssignable(CHost* host, lua_State* L, const UserdataRecord& record,
                                   const ShortString& name, bool& found) {
    auto member = m_Members.find(name);
    if (member != m_Members.end()) {
        found = true;
        UserdataRecord view = record;
        return member->second->PerformNewIndexOperator(L, &view, lua_gettop(L));
    }
    for (auto& [type, adapter] : m_Adapters) {
        GenericClass* base = adapter->GetTargetGenericClass(host);
        void* converted = base ? adapter->UpCast(record.object) : nullptr;
        if (!converted) continue;
        UserdataRecord view{converted, base, 0, record.isConst, 0, RecordMagic};
        const int n = base->SearchAssignable(host, L, view, name, found);
        if (found) return n;
    }
    return 0;
}

// Metamethods

namespace {

/// A property as the report of a C++ exception its accessor threw names it.
std::string DescribeMember(const UserdataRecord& record, const ShortString& name) {
    return std::string(record.cls->GetQualifiedName().c_str()) + "." + name.c_str();
}

}  // namespace

int GenericClass::MetaOperatorIndex(lua_State* L) {
    auto* host = static_cast<CHost*>(lua_touserdata(L, lua_upvalueindex(1)));
    return IndexObject(host, L);
}

int GenericClass::MetaCacheMiss(lua_State* L) {
    auto* host = static_cast<CHost*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!lua_istable(L, 1)) return 0;
    lua_pushlightuserdata(L, const_cast<char*>(&g_SelfKey));
    lua_rawget(L, 1);
    lua_replace(L, 1);  // the object in place of its method table
    return IndexObject(host, L);
}

namespace {

/// The closure function of overloads found through an adapter.
lua_CFunction AdaptedProxy(const std::vector<GenericMethod*>* methods, bool light) {
    if (methods->size() == 1)
        if (lua_CFunction proxy = methods->front()->GetOnlyAdaptedProxy(light)) return proxy;
    return light ? &GenericClass::LuaAdaptedMethodCallProxieFunction<true>
                 : &GenericClass::LuaAdaptedMethodCallProxieFunction<false>;
}

}  // namespace

int GenericClass::IndexObject(CHost* host, lua_State* L) {
    UserdataRecord* record = ToRecord(L, 1);
    if (!record) return 0;
    if (lua_type(L, 2) != LUA_TSTRING) {
        host->ReportError("MetaOperatorIndex: panic - currently supports only string indexes.\n");
        return 0;
    }
    std::size_t length = 0;
    const char* key = lua_tolstring(L, 2, &length);
    const ShortString name(key, length);
    Found found;
    const std::vector<GenericMethod*>* methods = nullptr;
    if (!record->object) {
        // A method of the released object is still found: calling it gives the one report.
        if ((methods = record->cls->FindMethodsByName(host, name))) {
            PushMethodClosure(L, record, methods, &GenericClass::LuaMethodCallProxieFunction);
            return 1;
        }
        host->ReportError("%s", ReleasedObjectReport);
        return 0;
    }
    if (record->cls->LookUpMethod(host, record->object, name, key, found, methods)) {
        // Found through an adapter, the object as that class sees it is found again at each call, as a
        // conversion that is not inheritance (a counted pointer) may point elsewhere by then.
        const bool only = found.cls == record->cls && methods->size() == 1;
        // An object looked up once (typically a temporary, as in it.Get().GetHp()) builds no tables;
        // from its second lookup on, its methods are cached. A method found through an adapter on a
        // first lookup (a counted pointer's) gets a light closure: one object less for a temporary.
        // Others keep the data block, which their calls read faster when the closure is kept.
        const bool first = !(record->extras & RecordLookedUp);
        record->extras |= RecordLookedUp;
        if (first && found.cls != record->cls) {
            PushLightMethodClosure(L, methods, AdaptedProxy(methods, true));
            return 1;
        }
        lua_CFunction proxy = &GenericClass::LuaMethodCallProxieFunction;
        if (found.cls != record->cls)
            proxy = AdaptedProxy(methods, false);
        else if (only && methods->front()->GetOnlyOverloadProxy())
            proxy = methods->front()->GetOnlyOverloadProxy();
        PushMethodClosure(L, record, methods, proxy);
        if (!first) CacheMethod(L, record);
        return 1;
    }
    const int top = lua_gettop(L);
    // A property is read through the guard too: what it pushes is counted.
    bool threw = true;
    const int n = GuardedCall<false>(
        host, L, record, 0,
        [&] {
            const int pushed = record->cls->SearchProperty(host, L, *record, name);
            threw = false;
            return pushed;
        },
        [&] { return DescribeMember(*record, name); });
    if (threw) {  // reported
        lua_settop(L, top);
        return 0;
    }
    if (n >= 0) {
        KeepOwnerAlive(L, 1, record, n);
        return n;
    }
    host->ReportError("MetaOperatorIndex: error - unknown symbol %s.\n", name.c_str());
    return 0;
}

void GenericClass::PushMethodClosure(lua_State* L, UserdataRecord* record,
                                     const std::vector<GenericMethod*>* methods, lua_CFunction proxy) {
    auto* data = static_cast<MethodClosureData*>(lua_newuserdata(L, sizeof(MethodClosureData)));
    *data = MethodClosureData{record, methods, methods->size() == 1 ? methods->front() : nullptr,
                              methods->front()->GetOwner()->m_Host};
    // The closure holds the object's userdata itself, so the object outlives every closure.
    lua_pushvalue(L, 1);
    lua_pushcclosure(L, proxy, 2);
}

void GenericClass::PushLightMethodClosure(lua_State* L, const std::vector<GenericMethod*>* methods,
                                          lua_CFunction proxy) {
    lua_pushlightuserdata(L, const_cast<std::vector<GenericMethod*>*>(methods));
    lua_pushvalue(L, 1);
    lua_pushcclosure(L, proxy, 2);
}

void GenericClass::CacheMethod(lua_State* L, UserdataRecord* record) {
    // Stack: object (1), key (2), ..., closure (top).
    if (!(record->extras & RecordOwnMetatable)) {
        // The object's own metatable: __index, its method table, whose misses come back here through
        // the shared metatable of method tables, entered first (see SetMetatable); then the class's
        // other entries.
        if (!lua_getmetatable(L, 1)) return;
        lua_createtable(L, 0, record->cls->MetatableSize());
        lua_createtable(L, 0, 4);
        lua_pushlightuserdata(L, const_cast<char*>(&g_SelfKey));
        lua_pushvalue(L, 1);
        lua_rawset(L, -3);
        PushRegistryValue(L, &g_MissMetatableKey);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_createtable(L, 0, 1);
            lua_pushlightuserdata(L, GetHost(L));
            lua_pushcclosure(L, &GenericClass::MetaCacheMiss, 1);
            lua_setfield(L, -2, IndexKey);
            lua_pushvalue(L, -1);
            SetRegistryValue(L, &g_MissMetatableKey);
        }
        lua_setmetatable(L, -2);  // stack: ..., closure, class mt, own mt, methods
        lua_setfield(L, -2, IndexKey);
        lua_pushnil(L);
        while (lua_next(L, -3) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && std::strcmp(lua_tostring(L, -2), IndexKey) == 0) {
                lua_pop(L, 1);
                continue;
            }
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -4);
        }
        lua_setmetatable(L, 1);
        lua_pop(L, 1);
        record->extras |= RecordOwnMetatable;
    }
    if (!lua_getmetatable(L, 1)) return;
    lua_getfield(L, -1, IndexKey);
    if (lua_istable(L, -1)) {  // a script may have replaced it
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -4);
        lua_rawset(L, -3);
    }
    lua_pop(L, 2);
}

brio::misc::CLifetimeToken* GenericClass::ConvertedToken(const UserdataRecord* self) {
    for (const auto& [type, adapter] : self->cls->m_Adapters) {
        if (adapter->IsInheritance()) continue;
        const GenericClass* target = static_cast<const ClassUpCastConvertAdapter*>(adapter)->GetCachedTargetClass();
        if (!target || !target->m_Token) continue;
        if (void* object = adapter->UpCast(self->object)) return target->m_Token(object);
    }
    return nullptr;
}

void GenericClass::KeepOwnerOfResults(lua_State* L, int selfIdx, const UserdataRecord* self, int results) {
    const int top = lua_gettop(L);
    // A handle with no token of its own that converts to a tracked object (a checked handle, a
    // counted pointer) ran the call on that object: its results share that object's token.
    brio::misc::CLifetimeToken* converted = nullptr;
    for (int idx = top - results + 1; idx <= top; ++idx) {
        UserdataRecord* result = ToRecord(L, idx);
        if (!result || result == self) continue;
        if (result->owned && !result->cls->m_Dependent) continue;
        const bool watchesItself = result->owned && result->cls->m_WatchesOwner;
        if (!self->token && !converted && result->object && !result->token && !watchesItself && self->object)
            converted = ConvertedToken(self);
        brio::misc::CLifetimeToken* owner = self->token ? self->token : converted;
        if (owner && result->object && !watchesItself) {
            if (!result->token) {
                owner->AddRef();
                result->token = owner;
            } else if (result->extras & RecordElement) {
                result->token->LieWithin(owner);  // the container's edition ends with its owner
            }
        }
        if ((result->extras & RecordKeeper) || !(self->owned || (self->extras & RecordKeeper))) continue;
        // The keeper: what keeps self alive, else self when Lua owns it; chains stay one step long.
        if (self->extras & RecordKeeper) {
            lua_getfenv(L, selfIdx);
            lua_rawgeti(L, -1, 1);
            lua_remove(L, -2);
        } else {
            lua_pushvalue(L, selfIdx);
        }
        lua_createtable(L, 1, 0);
        lua_insert(L, -2);
        lua_rawseti(L, -2, 1);
        lua_setfenv(L, idx);
        result->extras |= RecordKeeper;
    }
    if (converted) converted->Release();
}

int GenericClass::MetaGc(lua_State* L) {
    UserdataRecord* record = ToRecord(L, 1);
    if (!record) return 0;
    lua_settop(L, 1);
    if (record->charged && record->cls->m_Host)
        CountFootprint(record->cls->m_Host, L, record, record->charged, 0);
    record->cls->ReleaseOwned(record);
    ClearRecord(record);
    return 0;
}

int GenericClass::MetaOperatorNewIndex(lua_State* L) {
    auto* host = static_cast<CHost*>(lua_touserdata(L, lua_upvalueindex(1)));
    UserdataRecord* record = ToRecord(L, 1);
    if (!record) return 0;
    if (lua_type(L, 2) != LUA_TSTRING) {
        host->ReportError("MetaOperatorNewIndex: panic - currently supports only string indexes.\n");
        return 0;
    }
    if (!record->object) {
        host->ReportError("%s", ReleasedObjectReport);
        return 0;
    }
    std::size_t length = 0;
    const char* key = lua_tolstring(L, 2, &length);
    const ShortString name(key, length);
    if (record->isConst) {
        host->ReportError("MetaOperatorNewIndex: can't assign a value to a member '%s' of a const object.\n",
                          name.c_str());
        return 0;
    }
    bool found = false;
    const int n = GuardedCall<false>(
        host, L, record, 1, [&] { return record->cls->SearchAssignable(host, L, *record, name, found); },
        [&] { return DescribeMember(*record, name); });
    if (found) return n;
    host->ReportError("MetaOperatorIndex: error - unknown symbol %s.\n", name.c_str());
    return 0;
}

int GenericClass::LuaMethodCallProxieFunction(lua_State* L) {
    const MethodClosure<false> closure(L);
    UserdataRecord* own = closure.record;
    const std::vector<GenericMethod*>* methods = closure.methods;
    GenericClass* found = methods->front()->GetOwner();
    CHost* host = found->m_Host;
    if (!RefreshRecord(own)) {
        host->ReportError("%s", ReleasedObjectReport);
        return 0;
    }
    int n = methods->size() == 1 ? found->CallOnlyOverload(host, L, own, methods->front(), own) : -1;
    if (n < 0)
        n = found->MethodCallDispatcher(host, L, own, methods->front()->GetName().c_str(), *methods, false,
                                        own);
    KeepOwnerAlive(L, lua_upvalueindex(MethodClosureObject), own, n);
    return n;
}

template <bool Light>
int GenericClass::LuaAdaptedMethodCallProxieFunction(lua_State* L) {
    const MethodClosure<Light> closure(L);
    UserdataRecord* own = closure.record;
    const std::vector<GenericMethod*>* methods = closure.methods;
    GenericClass* found = methods->front()->GetOwner();
    CHost* host = found->m_Host;
    const ShortString& name = methods->front()->GetName();
    if (!RefreshRecord(own)) {
        host->ReportError("%s", ReleasedObjectReport);
        return 0;
    }
    // The object as seen by that base now, with the object's current const flag: through the
    // conversion path fixed at insertion, or else by searching again.
    bool fixed = false;
    Found current{found, own->cls->ConvertTo(found, own->object, fixed)};
    const std::vector<GenericMethod*>* currentMethods = methods;
    if (!current.object && !fixed &&
        !own->cls->SearchMethod(host, own->object, name, current, currentMethods))
        current = Found{};
    if (!current.object || current.cls != found || currentMethods != methods)
        return ReportMethodNotFound(host, name);
    UserdataRecord view{current.object, found, 0, own->isConst, 0, RecordMagic};
    int n = closure.only ? found->CallOnlyOverload(host, L, &view, closure.only, own) : -1;
    if (n < 0) n = found->MethodCallDispatcher(host, L, &view, name.c_str(), *methods, false, own);
    KeepOwnerAlive(L, lua_upvalueindex(MethodClosureObject), own, n);
    return n;
}

template int GenericClass::LuaAdaptedMethodCallProxieFunction<false>(lua_State* L);
template int GenericClass::LuaAdaptedMethodCallProxieFunction<true>(lua_State* L);

int GenericClass::LuaOperatorCallProxieFunction(lua_State* L) {
    const int op = static_cast<int>(lua_tonumber(L, lua_upvalueindex(1)));
    auto* host = static_cast<CHost*>(lua_touserdata(L, lua_upvalueindex(2)));
    if (op < 0 || op >= OperatorCount) return 0;
    int operand = 1;
    UserdataRecord* record = ToRecord(L, 1);
    const std::vector<GenericMethod*>* overloads = record ? record->cls->FindOperators(op) : nullptr;
    if (!overloads) {
        operand = 2;
        record = ToRecord(L, 2);
        overloads = record ? record->cls->FindOperators(op) : nullptr;
    }
    if (!overloads) {
        host->ReportError(
            "GenericClass::LuaOperatorCallProxieFunction: panic - can't find a variable to call "
            "operator handler for '%s'",
            OperatorNames[op]);
        return 0;
    }
    if (op == OpUnm) lua_pop(L, 1);
    const int before = lua_gettop(L);
    const int n =
        record->cls->MethodCallDispatcher(host, L, record, OperatorNames[op], *overloads, true, record);
    // A handler that took the object off the stack gives no results a keeper.
    if (lua_gettop(L) - n == before) KeepOwnerAlive(L, operand, record, n);
    return n;
}

int GenericClass::LuaConstructorCallProxieFunction(lua_State* L) {
    auto* cls = static_cast<GenericClass*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* host = static_cast<CHost*>(lua_touserdata(L, lua_upvalueindex(2)));
    return cls->ConstructorCallDispatcher(host, L);
}

// Dispatchers

FootprintWatch::FootprintWatch(CHost* host, lua_State* L, UserdataRecord* self, ChangeMask changes)
    : m_Host(host), m_L(L) {
    if (host->CountsEngineMemory()) {
        // Only a call that changes such objects can grow what the state holds without making
        // anything new, by about their size at most (a sequence doubles its storage): the state must
        // have that room. Each object is watched once, however often it is passed.
        std::size_t room = 0;
        const auto watch = [&](int index, UserdataRecord* record) {
            for (int k = 0; k < m_Count; ++k)
                if (m_Watched[k].record == record) return;
            const std::size_t size = record->cls->FootprintOf(record->object);
            m_Watched[m_Count++] = Watched{index, record, size};
            if (changes & (ChangeMask{1} << std::min(index, 31))) room += size;
        };
        if (self && self->object && self->cls->HasFootprint()) watch(0, self);
        const int top = lua_gettop(L);
        for (int i = 1; i <= top && m_Count < Slots; ++i) {
            UserdataRecord* record = ToRecord(L, i);
            if (record && record->object && record->cls->HasFootprint())
                watch(record == self ? 0 : i, record);
        }
        if (room > 0) host->CheckEngineMemory(L, room);
    }
    host->EnterBoundCall();
    m_Entered = true;
}

FootprintWatch::~FootprintWatch() {
    if (m_Entered) m_Host->LeaveBoundCall();
}

void FootprintWatch::Settle(bool mayRaise) {
    if (!m_Entered) return;
    // Every object is counted before anything may raise.
    std::ptrdiff_t delta = 0;
    for (int k = 0; k < m_Count; ++k) {
        const Watched& watched = m_Watched[k];
        // Self is kept alive by the method's closure; an argument must still be where it was.
        UserdataRecord* record = watched.index == 0 ? watched.record : ToRecord(m_L, watched.index);
        if (record != watched.record || !record->object) continue;  // no longer the object measured
        delta +=
            GenericClass::ChargeFootprint(record, watched.size, record->cls->FootprintOf(record->object));
    }
    m_Count = 0;
    m_Entered = false;
    m_Host->LeaveBoundCall();
    if (delta != 0) m_Host->CountEngineMemory(m_L, delta, false);
    if (mayRaise) m_Host->SettleBoundCall(m_L);
}

int GenericClass::ConstructorCallDispatcher(CHost* host, lua_State* L) {
    if (lua_gettop(L) >= 1) lua_remove(L, 1);  // the class table Lua passes to __call
    OverloadChoice<ClassConstructor> choice;
    choice.Run(m_Constructors, MethodTieLimit, [L](ClassConstructor* c) { return c->Match(L); });
    if (choice.IsChosen()) {
        ClassConstructor* chosen = choice.ties[0];
        return GuardedCall(
            host, L, nullptr, chosen->GetChanges(), [&] { return chosen->Call(host, L); },
            [&] { return std::string(chosen->GetSignature(host).c_str()); });
    }
    const std::string candidates = choice.Candidates(
        MethodCandidateTextLimit, [host](ClassConstructor* c) { return c->GetSignature(host); });
    const ShortString params = DescribeLuaParams(L, 1);
    host->ReportError(
        "Can't match constructor to create %s, candidates are:\n%sParameters are:\n%sCaused by: %s.",
        m_QualifiedName.c_str(), candidates.c_str(), params.c_str(), choice.Cause());
    return 0;
}

int GenericClass::ReportMethodNotFound(CHost* host, const ShortString& name) {
    host->ReportError("GenericClass::LuaMethodCallProxieFunction: panic - can't find GenericMethod %s!\n",
                      name.c_str());
    return 0;
}

std::string GenericClass::DescribeMethod(CHost* host, GenericMethod* method) const {
    return std::string(m_QualifiedName.c_str()) + "." + method->GetSignature(host).c_str();
}

int GenericClass::CallOnlyOverload(CHost* host, lua_State* L, UserdataRecord* record, GenericMethod* only,
                                   UserdataRecord* self) {
    return GuardedCall<false>(
        host, L, self, only->GetChanges(), [&] { return only->CallDirectly(host, L, record); },
        [&] { return DescribeMethod(host, only); });
}

int GenericClass::MethodCallDispatcher(CHost* host, lua_State* L, UserdataRecord* record, const char* name,
                                       const std::vector<GenericMethod*>& overloads, bool tryDirect,
                                       UserdataRecord* self) {
    if (!record->object) {
        host->ReportError("%s", ReleasedObjectReport);
        return 0;
    }
    // One overload whose arguments all match exactly is the choice the full scoring would make.
    if (tryDirect && overloads.size() == 1) {
        const int n = CallOnlyOverload(host, L, record, overloads[0], self);
        if (n >= 0) return n;
    }
    OverloadChoice<GenericMethod> choice;
    choice.Run(overloads, MethodTieLimit, [L, record](GenericMethod* m) { return m->Match(L, record); });
    if (choice.IsChosen()) {
        GenericMethod* chosen = choice.ties[0];
        return GuardedCall(
            host, L, self, chosen->GetChanges(), [&] { return chosen->Invoke(host, L, record); },
            [&] { return DescribeMethod(host, chosen); });
    }
    const std::string candidates = choice.Candidates(
        MethodCandidateTextLimit, [host](GenericMethod* m) { return m->GetSignature(host); });
    const ShortString params = DescribeLuaParams(L, 1);
    host->ReportError(
        "Can't match method to call '%s.%s%s', candidates are:\n%sParameters are:\n%sCaused by: %s.\n",
        m_QualifiedName.c_str(), name, record->isConst ? " const" : "", candidates.c_str(), params.c_str(),
        choice.Cause());
    return 0;
}

}  // namespace corvid::impl
