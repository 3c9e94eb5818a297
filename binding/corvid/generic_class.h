// One native class as scripts see it: constructors, method and operator overloads, properties,
// constants and conversions to other bound classes. Every object of the class starts with one metatable
// per Lua state whose __index/__newindex search the class and its bases and whose __gc releases
// objects Lua owns; the first method lookup gives the object a metatable of its own whose __index is a
// table of the object's method closures, so later lookups of a method are plain table reads.
// CustomClass<T> (custom_class.h) makes the GenericClass of a native type T.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "binding/corvid/declarations.h"
#include "binding/corvid/generic_items.h"
#include "binding/corvid/record.h"

namespace corvid {
class CHost;
}

namespace corvid::impl {

/// Conversion of objects of the owning class to objects of a target class.
class ClassConvertAdapter {
public:
    virtual ~ClassConvertAdapter() = default;
    virtual std::type_index GetTargetType() const = 0;
    /// The target class, asked of the host once; null (reported once) when it is not bound.
    virtual GenericClass* GetTargetGenericClass(CHost* host) = 0;
    virtual void* UpCast(void* object) const = 0;
    virtual bool CanDownCast() const = 0;
    virtual void* DownCast(void* object) const = 0;
    virtual bool IsInheritance() const = 0;
};

/// Conversion without inheritance (a counted pointer to the class it points to).
class ClassUpCastConvertAdapter : public ClassConvertAdapter {
public:
    using CastFn = void* (*)(void*);
    ClassUpCastConvertAdapter(std::type_index target, CastFn upCast) : m_Target(target), m_UpCast(upCast) {}

    std::type_index GetTargetType() const override { return m_Target; }
    GenericClass* GetTargetGenericClass(CHost* host) override;
    void* UpCast(void* object) const override { return m_UpCast && object ? m_UpCast(object) : nullptr; }
    bool CanDownCast() const override { return false; }
    void* DownCast(void*) const override { return nullptr; }
    bool IsInheritance() const override { return false; }

    /// The cached answer, without asking the host.
    GenericClass* GetCachedTargetClass() const { return m_TargetClass; }

private:
    std::type_index m_Target;
    GenericClass* m_TargetClass = nullptr;
    bool m_Asked = false;
    CastFn m_UpCast;
};

/// Conversion to a base class; the down-cast is checked at run time (null when it fails).
class ClassInheritanceConvertAdapter : public ClassUpCastConvertAdapter {
public:
    ClassInheritanceConvertAdapter(std::type_index target, CastFn upCast, CastFn downCast)
        : ClassUpCastConvertAdapter(target, upCast), m_DownCast(downCast) {}

    bool CanDownCast() const override { return true; }
    void* DownCast(void* object) const override {
        return m_DownCast && object ? m_DownCast(object) : nullptr;
    }
    bool IsInheritance() const override { return true; }

private:
    CastFn m_DownCast;
};

/// Orders type identities as the platform does (type_info::before).
struct TypeOrder {
    bool operator()(const std::type_index& a, const std::type_index& b) const { return a < b; }
};

/// Upvalue 1 of a method closure (a small full userdata): the object's record and the overloads
/// found, whose owner is the class in which they were found, with that class's host. Upvalue 2 is the
/// object's userdata, which the closure keeps alive.
struct MethodClosureData {
    UserdataRecord* record;
    const std::vector<GenericMethod*>* methods;
    GenericMethod* only;  ///< the overload when it is the only one, else null
    CHost* host;
};
constexpr int MethodClosureObject = 2;

/// What a method closure's function reads from its upvalues. The closures of an object's first
/// lookup of a method found through an adapter, which are not cached (a temporary's, as in
/// it.Get().GetHp()), are light: upvalue 1 is then the overloads as a light userdata and the record
/// is the object's userdata itself, so the lookup allocates the closure alone.
template <bool Light>
struct MethodClosure {
    explicit MethodClosure(lua_State* L) {
        if constexpr (Light) {
            methods = static_cast<const std::vector<GenericMethod*>*>(lua_touserdata(L, lua_upvalueindex(1)));
            record = static_cast<UserdataRecord*>(lua_touserdata(L, lua_upvalueindex(MethodClosureObject)));
            only = methods->size() == 1 ? methods->front() : nullptr;
        } else {
            const auto* data = static_cast<const MethodClosureData*>(lua_touserdata(L, lua_upvalueindex(1)));
            record = data->record;
            methods = data->methods;
            only = data->only;
        }
    }

    UserdataRecord* record;
    const std::vector<GenericMethod*>* methods;
    GenericMethod* only;
};

class GenericClass : public DeclaratedClass {
public:
    using ObjectFn = void (*)(void* object);
    using TokenFn = brio::misc::CLifetimeToken* (*)(void* object);
    /// Heap bytes an object holds beyond its own size (a string's characters, a sequence's elements).
    using FootprintFn = std::size_t (*)(const void* object);
    /// Releases the object a record owns (see ReleaseOwned).
    using ReleaseFn = void (*)(UserdataRecord* record);

    /// An empty name is replaced by the demangled run-time name of the type.
    GenericClass(const char* name, ReleaseFn release, std::type_index type);
    ~GenericClass() override;
    GenericClass(const GenericClass&) = delete;
    GenericClass& operator=(const GenericClass&) = delete;

    // Registration; each takes ownership.
    void AddConstructor(ClassConstructor* constructor);
    void AddMethod(const ShortString& name, GenericMethod* method);
    /// Deletes every method overload, member and operator (named by its metamethod key, "__add")
    /// whose name refused answers true for (a host that leaves them out); the constructors go when it
    /// answers true for ConstructorName.
    void RemoveMethodsIf(const std::function<bool(const ShortString& name)>& refused);
    static constexpr const char* ConstructorName = "()";
    void AddOperator(int op, GenericMethod* method);
    /// A second member or constant of one name replaces (deletes) the first.
    void AddMember(const ShortString& name, GenericMember* member);
    void AddClassConstant(const ShortString& name, GenericConstant* constant);
    /// A second adapter to the same target is deleted and not entered.
    void AddAdapter(ClassConvertAdapter* adapter);
    /// States the work of the call registered last (an overload, operator, property or constructor);
    /// throws std::logic_error when the last registration was none.
    void DeclareLastWork(CallWork kind, const char* reason);

    std::type_index GetTypeInfo() const { return m_Type; }
    /// The host the class was inserted into (null before).
    CHost* GetInsertedHost() const { return m_Host; }
    /// Reports that a closure's overloads are no longer found for its object; returns 0.
    static int ReportMethodNotFound(CHost* host, const ShortString& name);
    /// The overload as the report of a C++ exception it threw names it.
    std::string DescribeMethod(CHost* host, GenericMethod* method) const;

    /// Called by the host at insertion; the adapters' target classes must be inserted already.
    void BuildConversionPaths(CHost* host);
    bool CanConvert(const std::type_index& target) const;
    void* Convert(const std::type_index& target, void* object) const;
    /// Convert to the class target along the up-casts fixed at insertion; found tells whether there
    /// is such a path.
    void* ConvertTo(const GenericClass* target, void* object, bool& found) const;
    /// Up-casts, checked down-casts and casts through common derived classes; null when impossible.
    void* CastTo(CHost* host, const std::type_index& target, void* object);

    bool CanConstructObjectFrom(CHost* host, lua_State* L, int idx) const;
    void* ConstructObjectFrom(CHost* host, lua_State* L, int idx);

    /// Gives the userdata at the top of the stack this class's metatable (built on first use).
    void SetMetatable(lua_State* L);
    /// Pushes a userdata {null, this, owned 1, const 0} with the metatable, with room for an inline
    /// object of `inlineSize` bytes after the record; the caller stores the object with
    /// AttachOwnedObject.
    UserdataRecord* CreateOwnedUserdata(lua_State* L, std::size_t inlineSize = 0);
    /// Pushes a userdata that refers to object without owning it.
    UserdataRecord* CreateReferenceUserdata(lua_State* L, void* object, bool isConst);
    /// The same for an object whose type is not checked: the record shares token (the lifetime of the
    /// object it was taken from, or none) and never asks the object for one.
    UserdataRecord* CreateAliasUserdata(lua_State* L, void* object, bool isConst,
                                        brio::misc::CLifetimeToken* token);
    /// Stores a new object into an owned record; a counted object gains the script's reference. Its
    /// footprint is counted against the state (which may raise the host's memory error on L).
    void AttachOwnedObject(lua_State* L, UserdataRecord* record, void* object) const;
    /// Changes the owned flag. A counted object keeps a reference while Lua owns it; giving it up
    /// releases that reference when the current call's temporaries scope closes, unless nothing else
    /// took one by then (see DeferredReleaseHolder). An inline object is never given up: false.
    /// What an object given up holds stays counted against the state that made it.
    bool SetOwned(CHost* host, lua_State* L, UserdataRecord* record, bool owned) const;

    bool HasFootprint() const { return m_Footprint != nullptr; }
    /// The object's footprint; 0 for a class without one.
    std::size_t FootprintOf(const void* object) const {
        return m_Footprint && object ? m_Footprint(object) : 0;
    }
    /// Counts a change of the record's object from before to now bytes against host's state; an owned
    /// record keeps its share, given back when it is collected.
    static void CountFootprint(CHost* host, lua_State* L, UserdataRecord* record, std::size_t before,
                               std::size_t now);
    /// The record's share of that change, kept by an owned record; the bytes to count.
    static std::ptrdiff_t ChargeFootprint(UserdataRecord* record, std::size_t before, std::size_t now);
    void PushConstantsInto(CHost* host, lua_State* L);

    bool HasConstructors() const { return !m_Constructors.empty(); }
    const std::vector<GenericMethod*>* FindMethods(const ShortString& name) const;
    const std::vector<GenericMethod*>* FindOperators(int op) const;
    bool IsCounted() const { return m_AddRef != nullptr; }
    /// Every handle of a tracked class learns when its object is destroyed.
    bool IsTracked() const { return m_Token != nullptr; }
    /// Releases the object the record owns, through the class (deleted, destroyed in place or its
    /// script reference released), and leaves the record without one.
    void ReleaseOwned(UserdataRecord* record) const {
        if (m_BeforeRelease && record->owned && record->object) m_BeforeRelease(record->object);
        m_ReleaseOwned(record);
    }
    /// Called with each object Lua owns just before the class releases it (a container ends the
    /// edition of its elements).
    void SetBeforeRelease(ObjectFn beforeRelease) { m_BeforeRelease = beforeRelease; }
    /// The class's own declarations, for walks over what a state offers.
    const std::map<ShortString, std::vector<GenericMethod*>>& GetMethods() const { return m_Methods; }
    const std::map<int, std::vector<GenericMethod*>>& GetOperators() const { return m_Operators; }
    const std::map<ShortString, GenericMember*>& GetMembers() const { return m_Members; }
    const std::vector<ClassConstructor*>& GetConstructors() const { return m_Constructors; }
    /// Objects of a dependent class point into the object they were obtained from (iterators): those
    /// returned by value keep that object alive, as references do, and share its weak reference unless
    /// they watch it themselves.
    bool IsDependent() const { return m_Dependent; }
    void SetDependent(bool watchesOwner) {
        m_Dependent = true;
        m_WatchesOwner = watchesOwner;
    }

    /// Makes the userdata among the top `results` values that refer to objects elsewhere (not owned,
    /// or of a dependent class) keep alive what the userdata at selfIdx owns or is kept by: a handle to
    /// a part of a script-owned object keeps that object alive. A handle to a part of an object owned
    /// elsewhere that is not tracked itself, or a script-owned position into it, shares the owner's
    /// weak reference, and an element's edition lies within it (RecordElement): each answers "the
    /// object is gone" once its owner is destroyed.
    static void KeepOwnerAlive(lua_State* L, int selfIdx, const UserdataRecord* self, int results) {
        // Only what Lua owns, what is itself kept, or what is tracked can keep anything; a single
        // result that is no userdata needs nothing.
        if (results > 0 && (self->owned || (self->extras & RecordKeeper) || self->token) &&
            (results > 1 || lua_type(L, -1) == LUA_TUSERDATA))
            KeepOwnerOfResults(L, selfIdx, self, results);
    }

    // Called by Lua.
    static int MetaOperatorIndex(lua_State* L);
    /// __index of an object's method table: a name not cached yet is looked up for the object.
    static int MetaCacheMiss(lua_State* L);
    /// __gc: releases the object through its class and drops the record's weak reference.
    static int MetaGc(lua_State* L);
    static int MetaOperatorNewIndex(lua_State* L);
    static int LuaMethodCallProxieFunction(lua_State* L);
    /// The same for overloads found through an adapter: the object as that class sees it is found
    /// again at each call.
    template <bool Light = false>
    static int LuaAdaptedMethodCallProxieFunction(lua_State* L);
    static int LuaOperatorCallProxieFunction(lua_State* L);
    static int LuaConstructorCallProxieFunction(lua_State* L);

    int ConstructorCallDispatcher(CHost* host, lua_State* L);
    /// found is the class in which the overloads were found (named in the failure report).
    /// self: the script's own record of the object, whose footprint the call may change.
    int MethodCallDispatcher(CHost* host, lua_State* L, UserdataRecord* record, const char* name,
                             const std::vector<GenericMethod*>& overloads, bool tryDirect = true,
                             UserdataRecord* self = nullptr);

protected:
    /// Counted classes give Lua's ownership its own reference.
    void SetCounting(ObjectFn addRef, ObjectFn release, int (*count)(void*)) {
        m_AddRef = addRef;
        m_Release = release;
        m_Count = count;
    }
    /// Tracked classes give every record a weak reference to its object.
    void SetTracking(TokenFn token) { m_Token = token; }
    /// Classes whose objects hold heap memory a script can grow say how much.
    void SetFootprint(FootprintFn footprint) { m_Footprint = footprint; }

private:
    struct Found {
        GenericClass* cls = nullptr;
        void* object = nullptr;
    };
    /// The object as the derived class, walking derived's path to this class with checked down-casts.
    void* DownCastTo(GenericClass* derived, void* object) const;
    bool SearchMethod(CHost* host, void* object, const ShortString& name, Found& found,
                      const std::vector<GenericMethod*>*& methods);
    /// SearchMethod through the recent answers, kept by slotKey (the key's interned Lua string).
    bool LookUpMethod(CHost* host, void* object, const ShortString& name, const void* slotKey, Found& found,
                      const std::vector<GenericMethod*>*& methods);
    int SearchProperty(CHost* host, lua_State* L, const UserdataRecord& record, const ShortString& name);
    /// The overloads of a name in this class or its base classes, found without an object.
    const std::vector<GenericMethod*>* FindMethodsByName(CHost* host, const ShortString& name);
    /// __index with the object at 1 and the key at 2.
    static int IndexObject(CHost* host, lua_State* L);
    static void KeepOwnerOfResults(lua_State* L, int selfIdx, const UserdataRecord* self, int results);
    /// The token of the tracked object self converts to without inheritance (acquired), or null.
    static brio::misc::CLifetimeToken* ConvertedToken(const UserdataRecord* self);
    /// Pushes a method closure of the object at 1 over methods, with the closure function proxy.
    static void PushMethodClosure(lua_State* L, UserdataRecord* record,
                                  const std::vector<GenericMethod*>* methods, lua_CFunction proxy);
    /// The same as a light closure (MethodClosure<true>), whose proxy reads it so.
    static void PushLightMethodClosure(lua_State* L, const std::vector<GenericMethod*>* methods,
                                       lua_CFunction proxy);
    /// Stores the closure at the top into the object's method table (made on first use).
    static void CacheMethod(lua_State* L, UserdataRecord* record);
    void Track(UserdataRecord* record) const;
    /// Entries of the class metatable: __gc, __metatable, __index, __newindex and the operators.
    int MetatableSize() const { return 4 + static_cast<int>(m_Operators.size()); }
    /// The overload called at once when its arguments match exactly (GenericMethod::CallDirectly); -1
    /// when they do not.
    int CallOnlyOverload(CHost* host, lua_State* L, UserdataRecord* record, GenericMethod* only,
                         UserdataRecord* self);
    int SearchAssignable(CHost* host, lua_State* L, const UserdataRecord& record, const ShortString& name,
                         bool& found);

    std::map<std::type_index, ClassConvertAdapter*, TypeOrder> m_Adapters;
    std::type_index m_Type;
    ReleaseFn m_ReleaseOwned;
    std::map<ShortString, std::vector<GenericMethod*>> m_Methods;
    std::vector<ClassConstructor*> m_Constructors;
    std::map<ShortString, GenericMember*> m_Members;
    std::map<ShortString, GenericConstant*> m_Constants;
    std::map<int, std::vector<GenericMethod*>> m_Operators;
    std::map<std::type_index, std::vector<GenericClass*>, TypeOrder> m_Paths;
    /// The up-casts of each path, first to last, by the class reached.
    struct Chain {
        const GenericClass* target;
        std::vector<ClassConvertAdapter*> steps;
    };
    std::vector<Chain> m_Chains;
    mutable std::atomic<std::size_t> m_LastChain{0};  ///< where ConvertTo last found its target
    /// Recent answers of the method search by name, valid while no declaration changed since.
    struct FoundMethods {
        ShortString name;
        GenericClass* cls = nullptr;
        const std::vector<GenericMethod*>* methods = nullptr;
        unsigned edition = 0;
    };
    static constexpr std::size_t FoundMethodSlots = 16;
    std::array<FoundMethods, FoundMethodSlots> m_FoundMethods{};
    CHost* m_Host = nullptr;  ///< the host the class was inserted into
    WorkDeclared* m_LastDeclared = nullptr;  ///< the call registered last, whose work Work states
    ObjectFn m_AddRef = nullptr;
    ObjectFn m_Release = nullptr;
    int (*m_Count)(void*) = nullptr;
    TokenFn m_Token = nullptr;
    FootprintFn m_Footprint = nullptr;
    ObjectFn m_BeforeRelease = nullptr;
    bool m_Dependent = false;
    bool m_WatchesOwner = false;  ///< a dependent object that learns itself when its owner is gone
};

}  // namespace corvid::impl
