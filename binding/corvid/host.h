// corvid::CHost: one per Lua state. Owns every class and global function bound into the state, finds
// classes by native type or script name, owns the temporaries made while converting arguments, and
// defines the error report every binding failure goes through (the base raises a Lua error).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "binding/corvid/declarations.h"
#include "binding/corvid/generic_class.h"
#include "binding/corvid/record.h"
#include "binding/corvid/short_string.h"

namespace corvid::impl {

/// Owner of one temporary (or of one deferred release) on the host's holder stack.
class ImplicitCreatedHolder {
public:
    virtual ~ImplicitCreatedHolder() = default;
};

/// Deletes the temporary; a counted temporary is held by one reference and released instead, so that
/// a counted pointer the callee kept keeps it alive.
template <class T>
class ConcreteImplicitCreatedHolder : public ImplicitCreatedHolder {
public:
    explicit ConcreteImplicitCreatedHolder(T* object) : m_Object(object) {
        if constexpr (IsCountedObject<T>) {
            if (m_Object) intrusive_ptr_add_ref(m_Object);
        }
    }
    ~ConcreteImplicitCreatedHolder() override {
        if constexpr (IsCountedObject<T>) {
            if (m_Object) intrusive_ptr_release(m_Object);
        } else {
            delete m_Object;
        }
    }

private:
    T* m_Object;
};

/// Releases the script's reference to a counted object that a call's policy gave up, when the
/// enclosing scope closes. When nothing took a reference of its own by then (a refused adoption), the
/// record owns the object again instead, so the object neither dies nor loses its owner.
class DeferredReleaseHolder : public ImplicitCreatedHolder {
public:
    DeferredReleaseHolder(void (*release)(void*), int (*count)(void*), UserdataRecord* record)
        : m_Release(release), m_Count(count), m_Record(record), m_Object(record->object) {}
    ~DeferredReleaseHolder() override {
        if (m_Count(m_Object) == 1 && m_Record->object == m_Object && !m_Record->owned)
            m_Record->owned = 1;
        else
            m_Release(m_Object);
    }

private:
    void (*m_Release)(void*);
    int (*m_Count)(void*);
    UserdataRecord* m_Record;  ///< an argument of the call, alive while its scope is open
    void* m_Object;
};

}  // namespace corvid::impl

namespace corvid {

class CHost {
public:
    /// Registers the script built-ins and stores the host pointer in the state. Does not own L.
    explicit CHost(lua_State* L);
    /// Deletes the bound classes and functions; does not close the state.
    virtual ~CHost();
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;

    /// Formats printf-style and raises the text as a Lua error (does not return). Overridden by hosts
    /// that report elsewhere and let the failing call return no values.
    virtual void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    lua_State* GetLuaState() const { return m_L; }

    /// Whether the host counts the heap memory its script objects hold (GenericClass::FootprintOf):
    /// hosts that limit their state's memory do.
    bool CountsEngineMemory() const { return m_CountsEngineMemory; }
    /// Bytes script objects of the state came to hold (less when negative), from code running on L;
    /// with mayRaise a host may raise a Lua error on L when its state is past its limit.
    virtual void CountEngineMemory(lua_State* L, std::ptrdiff_t delta, bool mayRaise);
    /// Asked before a bound call a script makes on objects with footprints that the call may change,
    /// which may grow by room bytes (counting hosts only); may raise on L.
    virtual void CheckEngineMemory(lua_State* L, std::size_t room);
    /// Asked after every bound call a script makes (guarding hosts only), once what it changed is
    /// counted: a host may end the call with a Lua error on L (past its memory, budget or time).
    virtual void SettleBoundCall(lua_State* L);
    /// Whether every bound call passes the guard (impl::GuardedCall): hosts that count engine memory
    /// or keep a budget do.
    bool GuardsCalls() const { return m_Guards; }
    /// Whether bound code called by a script runs now (guarding hosts only).
    bool IsInBoundCall() const { return m_BoundCalls > 0; }
    void EnterBoundCall() { ++m_BoundCalls; }
    void LeaveBoundCall() { --m_BoundCalls; }
    /// Bytes that objects the state made held when the state gave them up; they stay counted.
    std::size_t GetGivenUpMemory() const { return m_GivenUp; }
    void CountGivenUp(std::size_t bytes) { m_GivenUp += bytes; }

    /// Binds everything declared in ns into the state; takes ownership of ns.
    void Insert(impl::DeclaratedNamespace* ns);

    /// Decides what Insert binds: asked with each item's qualified name and a null member, then with
    /// each method name of a class it kept; false leaves the item or the method out.
    using InsertFilter = std::function<bool(const char* qualifiedName, const char* member)>;
    void SetInsertFilter(InsertFilter filter) { m_Filter = std::move(filter); }

    /// Type identity of CustomClass<T>.
    impl::GenericClass* FindClass(const std::type_index& type) const;
    impl::GenericClass* FindClassByName(const char* qualifiedName) const;
    const std::map<std::type_index, impl::GenericClass*, impl::TypeOrder>& GetClasses() const {
        return m_ClassesByType;
    }
    const std::map<impl::ShortString, std::vector<impl::GenericFunction*>>& GetFunctions() const {
        return m_Functions;
    }
    /// The overloads of a global function, or null.
    const std::vector<impl::GenericFunction*>* FindFunctions(const impl::ShortString& qualifiedName) const;

    std::size_t GetHolderStackDepth() const { return m_Holders.size(); }
    /// Destroys the topmost holders (newest first) until depth remain.
    void PopHoldersTo(std::size_t depth);
    template <class T>
    void PushImplicitCreated(T* object) {
        PushHolder(new impl::ConcreteImplicitCreatedHolder<T>(object));
    }
    /// Takes ownership of the holder.
    void PushHolder(impl::ImplicitCreatedHolder* holder) { m_Holders.push_back(holder); }

protected:
    void SetCountsEngineMemory(bool counts) {
        m_CountsEngineMemory = counts;
        m_Guards = m_GuardsCalls || m_CountsEngineMemory;
    }
    void SetGuardsCalls(bool guards) {
        m_GuardsCalls = guards;
        m_Guards = m_GuardsCalls || m_CountsEngineMemory;
    }

private:
    static int InsertProtected(lua_State* L);
    void InsertClass(impl::GenericClass* cls);
    void InsertFunction(impl::GenericFunction* function);
    void InsertConstant(impl::GenericConstant* constant);

    std::map<std::type_index, impl::GenericClass*, impl::TypeOrder> m_ClassesByType;
    /// Recent answers of FindClass (misses included), emptied whenever a class is inserted.
    struct FoundClass {
        const char* name = nullptr;
        impl::GenericClass* cls = nullptr;
    };
    static constexpr std::size_t FoundClassSlots = 64;
    mutable std::array<FoundClass, FoundClassSlots> m_FoundClasses{};
    std::map<impl::ShortString, impl::GenericClass*> m_ClassesByName;
    std::map<impl::ShortString, std::vector<impl::GenericFunction*>> m_Functions;
    std::deque<impl::ImplicitCreatedHolder*> m_Holders;
    InsertFilter m_Filter;
    /// Classes displaced by a later class of the same type; kept for the objects that refer to them.
    std::vector<std::unique_ptr<impl::GenericClass>> m_Replaced;
    lua_State* m_L;
    bool m_CountsEngineMemory = false;
    bool m_GuardsCalls = false;
    bool m_Guards = false;  ///< GuardsCalls(), read by every bound call
    int m_BoundCalls = 0;
    std::size_t m_GivenUp = 0;
};

/// The host stored in the state, or null.
CHost* GetHost(lua_State* L);

/// Pushes the value under a dotted name ("game.update") and returns true; false leaves the stack as it was.
bool FindLuaObject(lua_State* L, const char* name);

namespace impl {

/// Destroys the temporaries made inside it when it closes (also on unwinding).
class ImplicitCreatedHolderScope {
public:
    explicit ImplicitCreatedHolderScope(CHost* host) : m_Host(host), m_Depth(host->GetHolderStackDepth()) {}
    ~ImplicitCreatedHolderScope() {
        if (m_Host->GetHolderStackDepth() > m_Depth) m_Host->PopHoldersTo(m_Depth);
    }
    ImplicitCreatedHolderScope(const ImplicitCreatedHolderScope&) = delete;
    ImplicitCreatedHolderScope& operator=(const ImplicitCreatedHolderScope&) = delete;

private:
    CHost* m_Host;
    std::size_t m_Depth;
};

/// The closure of every global function; upvalue 1 is the qualified name.
int LuaGlobalFunctionDispatcher(lua_State* L);

}  // namespace impl
}  // namespace corvid
