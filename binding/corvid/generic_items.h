// Polymorphic bases of everything a binding declares: call policies, one method or operator overload,
// one global function overload, one constructor, one property and one constant. The concrete template
// families (custom_class.h) fill in the per-signature matcher, signature text and Call.
#pragma once

#include <cstdint>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "binding/corvid/call_work.h"
#include "binding/corvid/declarations.h"
#include "binding/corvid/record.h"
#include "binding/corvid/short_string.h"

namespace corvid {
class CHost;
}

namespace corvid::impl {

class GenericClass;

/// Argument-list matcher of one native signature: the values from `first` are the arguments. With
/// offered 0 the stack must hold exactly the parameter count; with offered n > 0 at least n values must
/// be there and only the first parameter-count values are scored (the implicit-construction test).
using ArgumentMatcher = int (*)(lua_State* L, int first, int offered, bool allowImplicit);
/// Parameter types joined by ", ".
using SignatureTextFn = ShortString (*)(CHost* host);
class GenericMethod;
/// The objects a call may change, whose growth the state must have room for: bit 0 the object a
/// method is called on, bit k the value at stack index k. A read-only call needs no room.
using ChangeMask = std::uint32_t;
constexpr ChangeMask ChangesAll = ~ChangeMask{0};
/// Calls the overload when the stack from 1 holds exactly one value per parameter and each matches
/// exactly; -1, with nothing done, otherwise.
using DirectCall = int (*)(GenericMethod* method, CHost* host, lua_State* L, UserdataRecord* record);

/// What a bound call's result hands a script: nothing or a plain Lua value; a copy the script owns; or
/// a reference (a C++ reference or a pointer) to an object kept elsewhere. `type` is the class copied
/// or referred to, as the host registers it (ClassTypeOf); null for plain values.
struct ResultShape {
    /// Element: a reference to an element of a container that answers "the object is gone" once
    /// the container is edited.
    enum Kind : std::uint8_t { Plain, Copy, Reference, Element };
    Kind kind = Plain;
    const std::type_info* type = nullptr;
};

/// A call policy and a policy list at once. A default-constructed policy has an empty list and stands
/// for "no policy"; a concrete policy puts itself into its own list when constructed.
class GenericMethodPolicy {
public:
    GenericMethodPolicy() = default;
    /// Deletes the policies appended with Add (never itself).
    virtual ~GenericMethodPolicy();
    GenericMethodPolicy(const GenericMethodPolicy&) = delete;
    GenericMethodPolicy& operator=(const GenericMethodPolicy&) = delete;

    virtual void Before(CHost* host, lua_State* L, UserdataRecord* record, bool isConst);
    virtual int After(CHost* host, lua_State* L, UserdataRecord* record, bool isConst, int results);
    /// True, after a report, when the call must not run (asked of every policy before any Before).
    virtual bool Refuses(CHost* host, lua_State* L, UserdataRecord* record);

    /// Appends a further policy, owned by this list.
    GenericMethodPolicy* Add(GenericMethodPolicy* policy);
    bool IsEmpty() const { return m_Policies.empty(); }

    /// False, after a report, when a policy refuses the call; then no Before has run.
    bool RunBefore(CHost* host, lua_State* L, UserdataRecord* record, bool isConst);
    int RunAfter(CHost* host, lua_State* L, UserdataRecord* record, bool isConst, int results);

protected:
    struct ConcreteTag {};
    explicit GenericMethodPolicy(ConcreteTag) { m_Policies.push_back(this); }

private:
    std::vector<GenericMethodPolicy*> m_Policies;
};

/// Moves ownership across the call: index -1 the result becomes owned by Lua; 0 the object the method
/// is called on gives it up; k > 0 Lua argument k gives it up.
class AdoptPolicy : public GenericMethodPolicy {
public:
    explicit AdoptPolicy(int index) : GenericMethodPolicy(ConcreteTag{}), m_Index(index) {}

    void Before(CHost* host, lua_State* L, UserdataRecord* record, bool isConst) override;
    int After(CHost* host, lua_State* L, UserdataRecord* record, bool isConst, int results) override;
    /// An object stored in its userdata cannot change owner.
    bool Refuses(CHost* host, lua_State* L, UserdataRecord* record) override;

    int GetIndex() const { return m_Index; }

private:
    int m_Index;
};

AdoptPolicy* NewAdoptPolicy(int index);

/// One method or operator overload.
class GenericMethod : public WorkDeclared {
public:
    /// Takes ownership of a non-empty policy; an empty one is not kept and stays the caller's.
    GenericMethod(const ShortString& name, bool isConst, bool selfOnStack, ArgumentMatcher matcher,
                  SignatureTextFn signature, GenericMethodPolicy* policy, DirectCall direct = nullptr);
    virtual ~GenericMethod();
    GenericMethod(const GenericMethod&) = delete;
    GenericMethod& operator=(const GenericMethod&) = delete;

    /// Extracts the arguments from index 1, calls the native code on the record's object and pushes
    /// the results; returns their number.
    virtual int Call(CHost* host, lua_State* L, UserdataRecord* record);

    int Match(lua_State* L, UserdataRecord* record) const;
    /// Calls the overload at once when, were it the only one, the scoring would choose it anyway: no
    /// policy, the object usable, every argument an exact match (so no temporary is made). Returns -1,
    /// with nothing done, otherwise.
    int CallDirectly(CHost* host, lua_State* L, UserdataRecord* record) {
        if (!m_Direct || !IsPlainFor(record)) return -1;
        return m_Direct(this, host, L, record);
    }
    /// No policy, the object not on the stack, and usable through this overload.
    bool IsPlainFor(const UserdataRecord* record) const { return IsPlain() && Takes(record); }
    /// Whether the record's object may be used through this overload (a const object by const ones).
    bool Takes(const UserdataRecord* record) const { return m_IsConst || !record->isConst; }
    /// The closure function for this overload as the only one of its name, for plain overloads only:
    /// it checks no policy and no object on the stack (null: the general proxy).
    lua_CFunction GetOnlyOverloadProxy() const { return IsPlain() ? m_OnlyProxy : nullptr; }
    /// The same for the overload found through an adapter, of a closure with its data block or light
    /// (MethodClosure).
    lua_CFunction GetOnlyAdaptedProxy(bool light) const {
        return IsPlain() ? m_OnlyAdaptedProxies[light ? 1 : 0] : nullptr;
    }
    ShortString GetSignature(CHost* host) const;
    int Invoke(CHost* host, lua_State* L, UserdataRecord* record);

    const ShortString& GetName() const { return m_Name; }
    /// The class the overload was added to.
    GenericClass* GetOwner() const { return m_Owner; }
    void SetOwner(GenericClass* owner) { m_Owner = owner; }
    bool IsConst() const { return m_IsConst; }
    bool IsSelfOnStack() const { return m_SelfOnStack; }
    ChangeMask GetChanges() const { return m_Changes; }
    void SetChanges(ChangeMask changes) { m_Changes = changes; }
    const ResultShape& GetResult() const { return m_Result; }

protected:
    bool IsPlain() const { return !m_Policy && !m_SelfOnStack; }

    bool m_IsConst;
    bool m_SelfOnStack;
    ShortString m_Name;
    ArgumentMatcher m_Matcher;
    SignatureTextFn m_Signature;
    GenericMethodPolicy* m_Policy;
    DirectCall m_Direct;
    GenericClass* m_Owner = nullptr;
    lua_CFunction m_OnlyProxy = nullptr;
    lua_CFunction m_OnlyAdaptedProxies[2] = {nullptr, nullptr};
    ChangeMask m_Changes = ChangesAll;
    ResultShape m_Result;
};

/// One global function overload.
class GenericFunction : public DeclaratedClass, public WorkDeclared {
public:
    GenericFunction(const ShortString& name, ArgumentMatcher matcher, SignatureTextFn signature,
                    GenericMethodPolicy* policy);
    ~GenericFunction() override;

    virtual int Call(CHost* host, lua_State* L) = 0;

    int Match(lua_State* L) const;
    ShortString GetSignature(CHost* host) const;
    int Invoke(CHost* host, lua_State* L);
    ChangeMask GetChanges() const { return m_Changes; }
    void SetChanges(ChangeMask changes) { m_Changes = changes; }
    const ResultShape& GetResult() const { return m_Result; }
    /// States how the function's work is held (see call_work.h).
    GenericFunction* Work(CallWork kind, const char* reason) {
        DeclareWork(kind, reason);
        return this;
    }

protected:
    ArgumentMatcher m_Matcher;
    SignatureTextFn m_Signature;
    GenericMethodPolicy* m_Policy;
    ChangeMask m_Changes = ChangesAll;
    ResultShape m_Result;
};

/// One constant: a class constant (read through objects and copied into the class table) or a
/// namespace constant (pushed once into its table at insertion).
class GenericConstant : public DeclaratedClass {
public:
    explicit GenericConstant(const ShortString& name) : DeclaratedClass(name) {}
    /// Pushes the value; returns the number of values pushed.
    virtual int Push(lua_State* L) = 0;
};

/// One property.
class GenericMember : public WorkDeclared {
public:
    virtual ~GenericMember() = default;
    /// Pushes the value of the property of the record's object; returns the number pushed.
    virtual int Get(lua_State* L, UserdataRecord* record);
    /// Assigns the value at valueIndex; returns 0.
    virtual int PerformNewIndexOperator(lua_State* L, UserdataRecord* record, int valueIndex);
    /// What reading the property hands a script.
    virtual ResultShape GetResult() const { return {}; }
};

/// One constructor of a class (the family member of CustomClass<T>).
class ClassConstructor : public WorkDeclared {
public:
    using Factory = void* (*)(CHost* host, lua_State* L, int first);

    /// Takes ownership of a non-empty policy; an empty one is not kept and stays the caller's.
    ClassConstructor(std::type_index type, ArgumentMatcher matcher, SignatureTextFn signature,
                     Factory factory, GenericMethodPolicy* policy, bool isExplicit, int argumentCount);
    ~ClassConstructor();
    ClassConstructor(const ClassConstructor&) = delete;
    ClassConstructor& operator=(const ClassConstructor&) = delete;

    int Match(lua_State* L) const { return m_Matcher(L, 1, 0, true); }
    /// True for a non-explicit one-argument constructor that accepts the value at idx without
    /// a further implicit construction.
    bool CanConstructFrom(CHost* host, lua_State* L, int idx) const;
    ShortString GetSignature(CHost* host) const;
    /// A new object from the arguments at first and above; null when an argument could not be extracted.
    void* Create(CHost* host, lua_State* L, int first);
    /// A temporary for implicit construction from the value at idx. Runs no policy: ownership of the
    /// call's arguments must not move to an object that dies with the call.
    void* CreateTemporary(CHost* host, lua_State* L, int idx) { return m_Factory(host, L, idx); }
    /// Creates the object from index 1 and pushes it as a userdata that Lua owns.
    int Call(CHost* host, lua_State* L);
    ChangeMask GetChanges() const { return m_Changes; }
    ClassConstructor* SetChanges(ChangeMask changes) { return m_Changes = changes, this; }

private:
    std::type_index m_Type;
    ArgumentMatcher m_Matcher;
    SignatureTextFn m_Signature;
    Factory m_Factory;
    GenericMethodPolicy* m_Policy;
    bool m_Explicit;
    int m_ArgumentCount;
    ChangeMask m_Changes = ChangesAll;
};

}  // namespace corvid::impl
