// Declaring native classes to scripts. CustomClass<T> is the GenericClass of T; registration code
// builds it by chaining and adds it to a namespace declaration:
//   auto* cls = new corvid::impl::CustomClass<CCounter>("CCounter");
//   cls->DeclareConstructor<int>()                    // CCounter(int), script-owned objects
//       .DeclareMethod("Add", &CCounter::Add)          // overloads: declare the name again
//       .DeclareMethod("Twice", &Twice)                // free function taking CCounter& first
//       .DeclareMember("value", &CCounter::m_Value)    // property
//       .DeclareFreeProperty("total", &GetTotal, &SetTotal)  // property through free functions
//       .DeclareOperator<OpAdd, 1, 1, int>()           // operator+(const CCounter&, int)
//       .DeclareOperatorMethod(OpToString, &CCounter::Text)
//       .DeclareBase<CBase>()                          // inheritance (bind CBase first)
//       .AddEnumConstant("Max", 10);
//   host.Insert(corvid::Namespace("game")->AddClass(cls));
//   host.Insert(corvid::Namespace("game")->AddFunction(corvid::Function("Sum", &Sum)));
// Policies are passed as heap objects that the callable takes over, e.g. corvid::impl::NewAdoptPolicy(-1);
// an empty policy (a default-constructed stack object) means none and stays the caller's.
#pragma once

#include <cstddef>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binding/corvid/dispatch.h"
#include "binding/corvid/generic_class.h"
#include "binding/corvid/generic_items.h"
#include "binding/corvid/host.h"
#include "binding/corvid/parameter_matcher.h"
#include "binding/corvid/push.h"
#include "binding/corvid/record.h"

namespace corvid::impl {

// Per-signature matcher, signature text and call.

/// Cost of the argument list A... (see ArgumentMatcher).
template <class... A>
int MatchArguments(lua_State* L, int first, int offered, bool allowImplicit) {
    constexpr int count = static_cast<int>(sizeof...(A));
    const int available = lua_gettop(L) - first + 1;
    if constexpr (count == 0) {
        (void)offered;
        (void)allowImplicit;
        return available <= 0 ? CostExact : CostNoMatch;
    } else {
        if (offered == 0 ? available != count : (offered < count || available < offered)) return CostNoMatch;
        int cost = CostExact;
        int idx = first;
        const bool matched =
            ((cost = MultiplyCost(cost, ParameterMatcher<A>::MatchParam(L, idx++, allowImplicit)),
              cost < CostNoMatch) &&
             ...);
        return matched ? cost : CostNoMatch;
    }
}

/// A handle type (one with an element_type) passed by value reaches its object.
template <class H>
constexpr bool HoldsChangeable(typename H::element_type*) {
    return !std::is_const_v<typename H::element_type>;
}
template <class H>
constexpr bool HoldsChangeable(...) {
    return false;
}

/// True when the values from first are exactly one per parameter of A..., each an exact match.
template <class... A>
bool ExactArguments(lua_State* L, int first) {
    if (lua_gettop(L) - first + 1 != static_cast<int>(sizeof...(A))) return false;
    int idx = first;
    (void)idx;
    return ((ParameterMatcher<A>::MatchParam(L, idx++, false) == CostExact) && ...);
}

/// The DirectCall of an overload of the family M taking A...: M::Call when every argument matches
/// exactly.
template <class M, class... A>
int CallWhenExact(GenericMethod* method, CHost* host, lua_State* L, UserdataRecord* record) {
    if (!ExactArguments<A...>(L, 1)) return -1;
    return static_cast<M*>(method)->M::Call(host, L, record);
}

/// Whether a parameter of type A reaches an object the callee may change: a non-const reference or
/// pointer, or a counted or shared pointer to a non-const object.
template <class A>
constexpr bool MayChange() {
    using Bare = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_pointer_v<Bare>)
        return !std::is_const_v<std::remove_pointer_t<Bare>>;
    else if constexpr (std::is_lvalue_reference_v<A>)
        return !std::is_const_v<std::remove_reference_t<A>>;
    else if constexpr (std::is_class_v<Bare>)
        return HoldsChangeable<Bare>(0);
    else
        return false;
}

/// The ChangeMask of the parameters A... read from stack index 1, with bit 0 for the object itself.
template <class... A>
constexpr ChangeMask ChangesOf(bool self) {
    ChangeMask mask = self ? 1u : 0u;
    ChangeMask bit = 2u;
    ((mask |= MayChange<A>() ? bit : 0u, bit <<= 1), ...);
    return mask;
}

/// Results pushed as plain Lua values, never as a userdata: no owner needs keeping for them.
template <class R>
constexpr bool IsPlainResult =
    std::is_void_v<R> || std::is_arithmetic_v<std::remove_cv_t<std::remove_reference_t<R>>> ||
    std::is_enum_v<std::remove_cv_t<std::remove_reference_t<R>>>;

/// The parameter types of A... joined by ", ".
template <class... A>
ShortString SignatureText(CHost* host) {
    ShortString text;
    bool first = true;
    ((text = first ? TypeName<A>::Get(host) : text + ", " + TypeName<A>::Get(host), first = false), ...);
    (void)host;
    (void)first;
    return text;
}

template <class... A>
using ArgumentStorage = std::tuple<typename ParameterMatcher<A>::Storage...>;

template <class... A, std::size_t... I>
bool ExtractArguments(CHost* host, lua_State* L, int first, ArgumentStorage<A...>& storage,
                      std::index_sequence<I...>) {
    (void)host;
    (void)L;
    (void)first;
    (void)storage;
    return (ParameterMatcher<A>::ExtractParam(host, L, first + static_cast<int>(I), std::get<I>(storage)) &&
            ...);
}

/// Whether a parameter of type A takes a number (or an enumerator) read without side effects.
template <class A>
constexpr bool IsNumberParameter() {
    using Bare = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_arithmetic_v<Bare> || std::is_enum_v<Bare>)
        return std::is_base_of_v<NumberParam<Bare>, ParameterMatcher<A>>;
    else
        return false;
}

/// One number argument of ReadExactNumbers: read when it matches exactly (a number, not a boolean).
template <class A>
bool ReadExactNumber(lua_State* L, int idx, typename ParameterMatcher<A>::Storage& out) {
    if (ParameterMatcher<A>::MatchParam(L, idx, false) != CostExact) return false;
    out = ParameterMatcher<A>::FromNumber(lua_tonumber(L, idx));
    return true;
}

/// ExactArguments and ExtractArguments in one pass, for parameters that are all numbers: true, with
/// storage filled, when the values from index 1 are exactly one per parameter, each an exact match.
template <class... A, std::size_t... I>
bool ReadExactNumbers(lua_State* L, ArgumentStorage<A...>& storage, std::index_sequence<I...>) {
    static_assert((IsNumberParameter<A>() && ...), "corvid: numbers only");
    if (lua_gettop(L) != static_cast<int>(sizeof...(A))) return false;
    (void)storage;
    return (ReadExactNumber<A>(L, static_cast<int>(I) + 1, std::get<I>(storage)) && ...);
}

/// Calls f with the extracted arguments and pushes its result.
template <class R, class... A, class F>
int InvokeStored(CHost* host, lua_State* L, ArgumentStorage<A...>& storage, F&& f) {
    return std::apply(
        [&](auto&... stored) -> int {
            if constexpr (std::is_void_v<R>) {
                f(ParameterMatcher<A>::Get(stored)...);
                return 0;
            } else {
                return ResultPusher<R>::Push(L, host, f(ParameterMatcher<A>::Get(stored)...));
            }
        },
        storage);
}

/// Extracts A... from index first, calls f with them and pushes its result.
template <class R, class... A, class F>
int InvokeNative(CHost* host, lua_State* L, int first, F&& f) {
    ArgumentStorage<A...> storage;
    if (!ExtractArguments<A...>(host, L, first, storage, std::index_sequence_for<A...>{})) return 0;
    return InvokeStored<R, A...>(host, L, storage, std::forward<F>(f));
}

/// GenericMethod::Takes of the family M, whose constness is known when compiled.
template <class M>
bool TakesObject(const UserdataRecord* record) {
    return M::IsConstMethod || !record->isConst;
}

/// The closure function of a method that is the only overload of its name and plain (no policy, the
/// object not on the stack; chosen so at the lookup), with the general proxy's upvalues
/// (MethodClosureData): when every argument matches exactly and the object may be used through it,
/// it is called at once, without scoring or a temporaries scope, through the same guard as every
/// bound call; anything else (a released object too, which the general proxy clears and reports)
/// goes to the general proxy. The closure's data is read again after the Lua calls rather than kept
/// across them.
template <class M, class... A>
int OnlyOverloadProxy(lua_State* L) {
    const auto* data = static_cast<const MethodClosureData*>(lua_touserdata(L, lua_upvalueindex(1)));
    int n;
    if constexpr ((IsNumberParameter<A>() && ...)) {
        ArgumentStorage<A...> storage;
        if (!ReadExactNumbers<A...>(L, storage, std::index_sequence_for<A...>{}) ||
            !TakesObject<M>(data->record) || !RecordIsLive(data->record))
            return GenericClass::LuaMethodCallProxieFunction(L);
        auto* method = static_cast<M*>(data->only);
        UserdataRecord* own = data->record;
        CHost* host = data->host;
        n = GuardedCall<false>(
            host, L, own, method->GetChanges(),
            [=]() mutable { return method->M::CallStored(host, L, own, storage); },
            [=] { return method->GetOwner()->DescribeMethod(host, method); });
    } else {
        if (!TakesObject<M>(data->record) || !RefreshRecord(data->record) || !ExactArguments<A...>(L, 1))
            return GenericClass::LuaMethodCallProxieFunction(L);
        auto* method = static_cast<M*>(data->only);
        UserdataRecord* own = data->record;
        CHost* host = data->host;
        n = GuardedCall<false>(
            host, L, own, method->GetChanges(), [=] { return method->M::Call(host, L, own); },
            [=] { return method->GetOwner()->DescribeMethod(host, method); });
    }
    if constexpr (!IsPlainResult<typename M::Result>)
        GenericClass::KeepOwnerAlive(L, lua_upvalueindex(MethodClosureObject), data->record, n);
    return n;
}

/// The same for the overload found through an adapter: the object as the overload's class sees it
/// now, through the conversion path fixed at insertion; anything else goes to the general proxy.
template <bool Light, class M, class... A>
int OnlyAdaptedOverloadProxy(lua_State* L) {
    const MethodClosure<Light> closure(L);
    UserdataRecord* own = closure.record;
    auto* method = static_cast<M*>(closure.only);
    if (!method->Takes(own) || !RefreshRecord(own) || !ExactArguments<A...>(L, 1))
        return GenericClass::LuaAdaptedMethodCallProxieFunction<Light>(L);
    GenericClass* found = method->GetOwner();
    CHost* host = found->GetInsertedHost();
    bool fixed = false;
    void* object = own->cls->ConvertTo(found, own->object, fixed);
    if (!fixed) return GenericClass::LuaAdaptedMethodCallProxieFunction<Light>(L);
    if (!object) return GenericClass::ReportMethodNotFound(host, method->GetName());
    UserdataRecord view{object, found, 0, own->isConst, 0, RecordMagic};
    const int n = GuardedCall<false>(
        host, L, own, method->GetChanges(), [&] { return method->M::Call(host, L, &view); },
        [&] { return found->DescribeMethod(host, method); });
    if constexpr (!IsPlainResult<typename M::Result>)
        GenericClass::KeepOwnerAlive(L, lua_upvalueindex(MethodClosureObject), own, n);
    return n;
}

// Families.

/// A member function of T bound as a method (or, with selfOnStack, as an operator handler).
template <class T, bool ConstMethod, class R, class... A>
class MethodClass : public GenericMethod {
public:
    using Result = R;
    static constexpr bool IsConstMethod = ConstMethod;
    using Function = std::conditional_t<ConstMethod, R (T::*)(A...) const, R (T::*)(A...)>;

    MethodClass(const ShortString& name, Function function, GenericMethodPolicy* policy,
                bool selfOnStack = false)
        : GenericMethod(name, ConstMethod, selfOnStack, &MatchArguments<A...>, &SignatureText<A...>, policy,
                        &CallWhenExact<MethodClass, A...>),
          m_Function(function) {
        m_OnlyProxy = &OnlyOverloadProxy<MethodClass, A...>;
        m_OnlyAdaptedProxies[0] = &OnlyAdaptedOverloadProxy<false, MethodClass, A...>;
        m_OnlyAdaptedProxies[1] = &OnlyAdaptedOverloadProxy<true, MethodClass, A...>;
        m_Changes = ChangesOf<A...>(!ConstMethod);
        m_Result = ShapeOf<R>();
    }

    int Call(CHost* host, lua_State* L, UserdataRecord* record) override {
        ArgumentStorage<A...> storage;
        if (!ExtractArguments<A...>(host, L, 1, storage, std::index_sequence_for<A...>{})) return 0;
        return CallStored(host, L, record, storage);
    }
    /// Call with the arguments read already.
    int CallStored(CHost* host, lua_State* L, UserdataRecord* record, ArgumentStorage<A...>& storage) {
        T* object = static_cast<T*>(record->object);
        return InvokeStored<R, A...>(host, L, storage, [&](auto&&... args) -> R {
            return (object->*m_Function)(std::forward<decltype(args)>(args)...);
        });
    }

private:
    Function m_Function;
};

/// A free function whose first parameter is T& (or const T&) bound as a method of T.
template <class T, bool ConstMethod, class R, class... A>
class GlobalMethodClass : public GenericMethod {
public:
    using Result = R;
    static constexpr bool IsConstMethod = ConstMethod;
    using Object = std::conditional_t<ConstMethod, const T&, T&>;
    using Function = R (*)(Object, A...);

    GlobalMethodClass(const ShortString& name, Function function, GenericMethodPolicy* policy)
        : GenericMethod(name, ConstMethod, false, &MatchArguments<A...>, &SignatureText<A...>, policy,
                        &CallWhenExact<GlobalMethodClass, A...>),
          m_Function(function) {
        m_OnlyProxy = &OnlyOverloadProxy<GlobalMethodClass, A...>;
        m_OnlyAdaptedProxies[0] = &OnlyAdaptedOverloadProxy<false, GlobalMethodClass, A...>;
        m_OnlyAdaptedProxies[1] = &OnlyAdaptedOverloadProxy<true, GlobalMethodClass, A...>;
        m_Changes = ChangesOf<A...>(!ConstMethod);
        m_Result = ShapeOf<R>();
    }

    int Call(CHost* host, lua_State* L, UserdataRecord* record) override {
        ArgumentStorage<A...> storage;
        if (!ExtractArguments<A...>(host, L, 1, storage, std::index_sequence_for<A...>{})) return 0;
        return CallStored(host, L, record, storage);
    }
    /// Call with the arguments read already.
    int CallStored(CHost* host, lua_State* L, UserdataRecord* record, ArgumentStorage<A...>& storage) {
        T* object = static_cast<T*>(record->object);
        return InvokeStored<R, A...>(host, L, storage, [&](auto&&... args) -> R {
            return m_Function(*object, std::forward<decltype(args)>(args)...);
        });
    }

private:
    Function m_Function;
};

/// A global function.
template <class R, class... A>
class FunctionClass : public GenericFunction {
public:
    using Function = R (*)(A...);

    FunctionClass(const ShortString& name, Function function, GenericMethodPolicy* policy)
        : GenericFunction(name, &MatchArguments<A...>, &SignatureText<A...>, policy), m_Function(function) {
        m_Changes = ChangesOf<A...>(false);
        m_Result = ShapeOf<R>();
    }

    int Call(CHost* host, lua_State* L) override {
        return InvokeNative<R, A...>(host, L, 1, [&](auto&&... args) -> R {
            return m_Function(std::forward<decltype(args)>(args)...);
        });
    }

private:
    Function m_Function;
};

// The families by parameter count, as registration code and diagnostics name them.
template <class T, bool C, class R>
using MethodClass0 = MethodClass<T, C, R>;
template <class T, bool C, class R, class A1>
using MethodClass1 = MethodClass<T, C, R, A1>;
template <class T, bool C, class R, class A1, class A2>
using MethodClass2 = MethodClass<T, C, R, A1, A2>;
template <class T, bool C, class R, class A1, class A2, class A3>
using MethodClass3 = MethodClass<T, C, R, A1, A2, A3>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4>
using MethodClass4 = MethodClass<T, C, R, A1, A2, A3, A4>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4, class A5>
using MethodClass5 = MethodClass<T, C, R, A1, A2, A3, A4, A5>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4, class A5, class A6>
using MethodClass6 = MethodClass<T, C, R, A1, A2, A3, A4, A5, A6>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4, class A5, class A6, class A7>
using MethodClass7 = MethodClass<T, C, R, A1, A2, A3, A4, A5, A6, A7>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4, class A5, class A6, class A7,
          class A8>
using MethodClass8 = MethodClass<T, C, R, A1, A2, A3, A4, A5, A6, A7, A8>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4, class A5, class A6, class A7,
          class A8, class A9>
using MethodClass9 = MethodClass<T, C, R, A1, A2, A3, A4, A5, A6, A7, A8, A9>;

template <class T, bool C, class R>
using GlobalMethodClass0 = GlobalMethodClass<T, C, R>;
template <class T, bool C, class R, class A1>
using GlobalMethodClass1 = GlobalMethodClass<T, C, R, A1>;
template <class T, bool C, class R, class A1, class A2>
using GlobalMethodClass2 = GlobalMethodClass<T, C, R, A1, A2>;
template <class T, bool C, class R, class A1, class A2, class A3>
using GlobalMethodClass3 = GlobalMethodClass<T, C, R, A1, A2, A3>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4>
using GlobalMethodClass4 = GlobalMethodClass<T, C, R, A1, A2, A3, A4>;
template <class T, bool C, class R, class A1, class A2, class A3, class A4, class A5>
using GlobalMethodClass5 = GlobalMethodClass<T, C, R, A1, A2, A3, A4, A5>;

template <class R>
using FunctionClass0 = FunctionClass<R>;
template <class R, class A1>
using FunctionClass1 = FunctionClass<R, A1>;
template <class R, class A1, class A2>
using FunctionClass2 = FunctionClass<R, A1, A2>;
template <class R, class A1, class A2, class A3>
using FunctionClass3 = FunctionClass<R, A1, A2, A3>;
template <class R, class A1, class A2, class A3, class A4>
using FunctionClass4 = FunctionClass<R, A1, A2, A3, A4>;
template <class R, class A1, class A2, class A3, class A4, class A5>
using FunctionClass5 = FunctionClass<R, A1, A2, A3, A4, A5>;

/// Other operand of a BinaryOperatorGenerator: the bound class itself, const T&.
struct ConstSelfTypeTag {};
/// Other operand of a BinaryOperatorGenerator: the bound class itself (matched as const T&).
struct SelfTypeTag {};

namespace detail {

template <class T, class Other>
struct OtherOperand {
    using Type = Other;
};
template <class T>
struct OtherOperand<T, ConstSelfTypeTag> {
    using Type = const T&;
};
template <class T>
struct OtherOperand<T, SelfTypeTag> {
    using Type = const T&;
};
template <class T>
struct OtherOperand<T, const T> {
    using Type = const T&;
};

/// A null text operand counts as the empty text.
template <class V>
decltype(auto) OperandValue(V&& value) {
    using Bare = std::remove_cv_t<std::remove_reference_t<V>>;
    if constexpr (std::is_same_v<Bare, const char*>)
        return value ? value : "";
    else if constexpr (std::is_same_v<Bare, const wchar_t*>)
        return value ? value : L"";
    else
        return std::forward<V>(value);
}

template <int Op, class L, class R>
decltype(auto) ApplyOperator(L&& l, R&& r) {
    if constexpr (Op == OpAdd || Op == OpConcat)
        return l + r;
    else if constexpr (Op == OpSub)
        return l - r;
    else if constexpr (Op == OpMul)
        return l * r;
    else if constexpr (Op == OpDiv)
        return l / r;
    else if constexpr (Op == OpMod)
        return l % r;
    else if constexpr (Op == OpEq)
        return static_cast<bool>(l == r);
    else if constexpr (Op == OpLt)
        return static_cast<bool>(l < r);
    else if constexpr (Op == OpLe)
        return static_cast<bool>(l <= r);
    else
        static_assert(Op == OpAdd, "corvid: not a two-operand operator");
}

}  // namespace detail

/// A two-operand operator of T whose operation follows from Op; both operands are taken from the
/// stack by position, (self, other) when SelfLeft is 1 and (other, self) otherwise.
template <class T, int Op, int SelfConst, int SelfLeft, class Other>
class BinaryOperatorGenerator : public GenericMethod {
public:
    using Self = std::conditional_t<SelfConst != 0, const T&, T&>;
    using OtherType = typename detail::OtherOperand<T, Other>::Type;
    using Left = std::conditional_t<SelfLeft != 0, Self, OtherType>;
    using Right = std::conditional_t<SelfLeft != 0, OtherType, Self>;

    BinaryOperatorGenerator()
        : GenericMethod(OperatorNames[Op], SelfConst != 0, false, &MatchArguments<Left, Right>,
                        &SignatureText<Left, Right>, nullptr,
                        &CallWhenExact<BinaryOperatorGenerator, Left, Right>) {
        // The operand that is the object is watched as the object.
        m_Changes = ChangesOf<Left, Right>(SelfConst == 0);
        m_Result = ShapeOf<decltype(detail::ApplyOperator<Op>(
            detail::OperandValue(
                ParameterMatcher<Left>::Get(std::declval<typename ParameterMatcher<Left>::Storage&>())),
            detail::OperandValue(ParameterMatcher<Right>::Get(
                std::declval<typename ParameterMatcher<Right>::Storage&>()))))>();
    }

    int Call(CHost* host, lua_State* L, UserdataRecord*) override {
        ImplicitCreatedHolderScope scope(host);
        typename ParameterMatcher<Left>::Storage left{};
        typename ParameterMatcher<Right>::Storage right{};
        if (!ParameterMatcher<Left>::ExtractParam(host, L, 1, left) ||
            !ParameterMatcher<Right>::ExtractParam(host, L, 2, right))
            return 0;
        using Result =
            decltype(detail::ApplyOperator<Op>(detail::OperandValue(ParameterMatcher<Left>::Get(left)),
                                               detail::OperandValue(ParameterMatcher<Right>::Get(right))));
        return ResultPusher<Result>::Push(
            L, host,
            detail::ApplyOperator<Op>(detail::OperandValue(ParameterMatcher<Left>::Get(left)),
                                      detail::OperandValue(ParameterMatcher<Right>::Get(right))));
    }
};

/// A property made of free functions of the object: a getter returning G and a setter taking S, or
/// no setter (read-only; S is then int).
template <class T, class S, class G>
class FreePropertyClass : public GenericMember {
public:
    using Getter = G (*)(T&);
    using Setter = void (*)(T&, S);

    FreePropertyClass(Getter getter, Setter setter) : m_Getter(getter), m_Setter(setter) {}

    ResultShape GetResult() const override { return ShapeOf<G>(); }

    int Get(lua_State* L, UserdataRecord* record) override {
        return ResultPusher<G>::Push(L, GetHost(L), m_Getter(*static_cast<T*>(record->object)));
    }

    int PerformNewIndexOperator(lua_State* L, UserdataRecord* record, int valueIndex) override {
        CHost* host = GetHost(L);
        if (!host) return 0;
        if (!m_Setter) {
            host->ReportError(
                "FreePropertyClass::PerformNewIndexOperator: can't assign - no setter available.\n");
            return 0;
        }
        if (record->isConst) {
            host->ReportError(
                "FreePropertyClass::PerformNewIndexOperator: can't change property at const object.\n");
            return 0;
        }
        if (ParameterMatcher<S>::MatchParam(L, valueIndex, true) >= CostNoMatch) {
            const ShortString params = DescribeLuaParams(L, valueIndex);
            host->ReportError(
                "FreePropertyClass::PerformNewIndexOperator: can't convert params to call setter.\n"
                "Parameters are:\n%s",
                params.c_str());
            return 0;
        }
        ImplicitCreatedHolderScope scope(host);
        typename ParameterMatcher<S>::Storage stored{};
        if (ParameterMatcher<S>::ExtractParam(host, L, valueIndex, stored))
            m_Setter(*static_cast<T*>(record->object), ParameterMatcher<S>::Get(stored));
        return 0;
    }

private:
    Getter m_Getter;
    Setter m_Setter;
};

/// A data member of T bound as a property.
template <class T, class M>
class MemberClass : public GenericMember {
public:
    explicit MemberClass(M T::*member) : m_Member(member) {}

    /// A class member is read as a reference to the part of the object.
    ResultShape GetResult() const override { return ShapeOf<M&>(); }

    int Get(lua_State* L, UserdataRecord* record) override {
        M& value = static_cast<T*>(record->object)->*m_Member;
        if constexpr (std::is_same_v<M, bool>) {
            lua_pushboolean(L, value ? 1 : 0);
            return 1;
        } else if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>) {
            lua_pushnumber(L, static_cast<lua_Number>(value));
            return 1;
        } else if constexpr (std::is_pointer_v<M>) {
            using U = std::remove_pointer_t<M>;
            static_assert(std::is_class_v<U> && std::is_const_v<U>,
                          "corvid: pointer properties point to const");
            return detail::PushPointer<std::remove_cv_t<U>>(L, nullptr,
                                                            const_cast<std::remove_cv_t<U>*>(value), true);
        } else {
            const int pushed = detail::PushPointer<M>(L, nullptr, &value, false);
            if (pushed == 1 && record->isConst) {
                if (UserdataRecord* pushedRecord = ToRecord(L, -1)) pushedRecord->isConst = 1;
            }
            return pushed;
        }
    }

    int PerformNewIndexOperator(lua_State* L, UserdataRecord* record, int valueIndex) override {
        CHost* host = GetHost(L);
        if (!host) return 0;
        M& value = static_cast<T*>(record->object)->*m_Member;
        if constexpr (std::is_enum_v<M>) {
            host->ReportError("MemberClass::PerformNewIndexOperator: left value has no assign operator.\n");
        } else if constexpr (std::is_pointer_v<M>) {
            host->ReportError("MemberClass::PerformNewIndexOperator: can't assign to a const variable.\n");
        } else if constexpr (std::is_arithmetic_v<M>) {
            const int type = lua_type(L, valueIndex);
            if (type != LUA_TNUMBER && type != LUA_TBOOLEAN) {
                host->ReportError(
                    "MemberClass::PerformNewIndexOperator: can't convert a variable to assign.\n");
                return 0;
            }
            ImplicitCreatedHolderScope scope(host);
            typename ParameterMatcher<M>::Storage stored{};
            if (ParameterMatcher<M>::ExtractParam(host, L, valueIndex, stored))
                value = ParameterMatcher<M>::Get(stored);
        } else {
            if (ParameterMatcher<const M&>::MatchParam(L, valueIndex, true) > CostNoMatch - 1) {
                host->ReportError(
                    "MemberClass::PerformNewIndexOperator: can't convert a variable to assign.\n");
                return 0;
            }
            ImplicitCreatedHolderScope scope(host);
            typename ParameterMatcher<const M&>::Storage stored{};
            if (ParameterMatcher<const M&>::ExtractParam(host, L, valueIndex, stored) && stored != &value)
                value = *stored;
        }
        return 0;
    }

private:
    M T::*m_Member;
};

/// A constant: a number, or an object pointer that scripts see as a live, not owned object.
template <class V>
class CustomConstant : public GenericConstant {
public:
    CustomConstant(const ShortString& name, V value) : GenericConstant(name), m_Value(value) {}

    int Push(lua_State* L) override {
        if constexpr (std::is_pointer_v<V>) {
            using U = std::remove_pointer_t<V>;
            return detail::PushPointer<std::remove_cv_t<U>>(
                L, nullptr, const_cast<std::remove_cv_t<U>*>(m_Value), std::is_const_v<U>);
        } else {
            static_assert(std::is_arithmetic_v<V>, "corvid: constants are numbers or object pointers");
            lua_pushnumber(L, static_cast<lua_Number>(m_Value));
            return 1;
        }
    }

private:
    V m_Value;
};

/// Conversion to a class B through a function (a counted pointer to the object it points to).
template <class T, class B>
class TypedUpCastAdapter : public ClassUpCastConvertAdapter {
public:
    using Cast = B* (*)(T&);
    explicit TypedUpCastAdapter(Cast cast)
        : ClassUpCastConvertAdapter(ClassTypeOf<B>(), nullptr), m_Cast(cast) {}
    void* UpCast(void* object) const override {
        return object && m_Cast ? static_cast<void*>(m_Cast(*static_cast<T*>(object))) : nullptr;
    }

private:
    Cast m_Cast;
};

template <class T>
class CustomClass : public GenericClass {
public:
    using Constructor = ClassConstructor;

    /// An empty name takes the demangled run-time name of CustomClass<T>.
    explicit CustomClass(const char* name = "")
        : GenericClass(name, &CustomClass::ReleaseOwnedObject, ClassTypeOf<T>()) {
        if constexpr (IsCountedObject<T>)
            SetCounting([](void* p) { intrusive_ptr_add_ref(static_cast<T*>(p)); },
                        [](void* p) { intrusive_ptr_release(static_cast<T*>(p)); },
                        [](void* p) { return static_cast<T*>(p)->GetRefCount(); });
        if constexpr (std::is_base_of_v<brio::misc::CTrackedObject, T>)
            SetTracking([](void* p) {
                return static_cast<const brio::misc::CTrackedObject*>(static_cast<T*>(p))->AcquireToken();
            });
    }

    /// Footprint(object): the heap bytes an object of T holds, counted against the memory of states
    /// that limit theirs (see GenericClass::FootprintOf).
    template <std::size_t (*Footprint)(const T&)>
    CustomClass& DeclareFootprint() {
        SetFootprint([](const void* p) { return Footprint(*static_cast<const T*>(p)); });
        return *this;
    }

    /// Objects of T returned by value point into the object they came from (see IsDependent);
    /// watchesOwner: they learn themselves when it is gone (a cursor then at its end).
    CustomClass& DeclareDependent(bool watchesOwner = false) {
        SetDependent(watchesOwner);
        return *this;
    }

    /// Releases an object Lua owns: deleted (destroyed in place when inline), or for a counted object
    /// its script reference released.
    static void ReleaseOwnedObject(UserdataRecord* record) {
        if (!record->owned || !record->object) return;
        T* object = static_cast<T*>(record->object);
        record->object = nullptr;
        record->owned = 0;
        if constexpr (IsCountedObject<T>)
            intrusive_ptr_release(object);
        else if (record->extras & RecordInline)
            object->~T();
        else
            delete object;
    }

    /// T(A...); objects made by scripts are owned by Lua. A one-argument constructor also serves
    /// implicit construction of parameters.
    template <class... A>
    CustomClass& DeclareConstructor(GenericMethodPolicy* policy = nullptr) {
        AddConstructor(MakeConstructor<A...>(policy, false));
        return *this;
    }
    /// As DeclareConstructor, never used for implicit construction.
    template <class... A>
    CustomClass& DeclareExplicitConstructor(GenericMethodPolicy* policy = nullptr) {
        AddConstructor(MakeConstructor<A...>(policy, true));
        return *this;
    }

    /// A member function of T (or of a base of T), or a free function taking T& / const T& first.
    template <class R, class C, class... A>
    CustomClass& DeclareMethod(const char* name, R (C::*function)(A...),
                               GenericMethodPolicy* policy = nullptr) {
        static_assert(std::is_base_of_v<C, T>, "corvid: member of an unrelated class");
        AddMethod(name,
                  new MethodClass<T, false, R, A...>(name, static_cast<R (T::*)(A...)>(function), policy));
        return *this;
    }
    template <class R, class C, class... A>
    CustomClass& DeclareMethod(const char* name, R (C::*function)(A...) const,
                               GenericMethodPolicy* policy = nullptr) {
        static_assert(std::is_base_of_v<C, T>, "corvid: member of an unrelated class");
        AddMethod(name, new MethodClass<T, true, R, A...>(name, static_cast<R (T::*)(A...) const>(function),
                                                          policy));
        return *this;
    }
    template <class R, class C, class... A>
    CustomClass& DeclareMethod(const char* name, R (C::*function)(A...) noexcept,
                               GenericMethodPolicy* policy = nullptr) {
        return DeclareMethod(name, static_cast<R (C::*)(A...)>(function), policy);
    }
    template <class R, class C, class... A>
    CustomClass& DeclareMethod(const char* name, R (C::*function)(A...) const noexcept,
                               GenericMethodPolicy* policy = nullptr) {
        return DeclareMethod(name, static_cast<R (C::*)(A...) const>(function), policy);
    }
    template <class R, class... A>
    CustomClass& DeclareMethod(const char* name, R (*function)(T&, A...),
                               GenericMethodPolicy* policy = nullptr) {
        AddMethod(name, new GlobalMethodClass<T, false, R, A...>(name, function, policy));
        return *this;
    }
    template <class R, class... A>
    CustomClass& DeclareMethod(const char* name, R (*function)(const T&, A...),
                               GenericMethodPolicy* policy = nullptr) {
        AddMethod(name, new GlobalMethodClass<T, true, R, A...>(name, function, policy));
        return *this;
    }

    /// A member function as the handler of an operator (OpUnm, OpToString: no parameters; others: the
    /// right operand); the object must be the left operand.
    template <class R, class... A>
    CustomClass& DeclareOperatorMethod(int op, R (T::*function)(A...),
                                       GenericMethodPolicy* policy = nullptr) {
        static_assert(sizeof...(A) <= 1, "corvid: operators take at most one operand besides the object");
        AddOperator(op, new MethodClass<T, false, R, A...>(OperatorKey(op), function, policy, true));
        return *this;
    }
    template <class R, class... A>
    CustomClass& DeclareOperatorMethod(int op, R (T::*function)(A...) const,
                                       GenericMethodPolicy* policy = nullptr) {
        static_assert(sizeof...(A) <= 1, "corvid: operators take at most one operand besides the object");
        AddOperator(op, new MethodClass<T, true, R, A...>(OperatorKey(op), function, policy, true));
        return *this;
    }

    template <class R, class... A>
    CustomClass& DeclareOperatorMethod(int op, R (T::*function)(A...) noexcept,
                                       GenericMethodPolicy* policy = nullptr) {
        return DeclareOperatorMethod(op, static_cast<R (T::*)(A...)>(function), policy);
    }
    template <class R, class... A>
    CustomClass& DeclareOperatorMethod(int op, R (T::*function)(A...) const noexcept,
                                       GenericMethodPolicy* policy = nullptr) {
        return DeclareOperatorMethod(op, static_cast<R (T::*)(A...) const>(function), policy);
    }

    /// A two-operand operator whose operation is Op applied to the operands in stack order; SelfConst
    /// accepts const objects, SelfLeft puts the object on the left, Other is the other operand's type
    /// (ConstSelfTypeTag or SelfTypeTag for T itself).
    template <int Op, int SelfConst, int SelfLeft, class Other>
    CustomClass& DeclareOperator() {
        static_assert(Op >= 0 && Op < OperatorCount && Op != OpUnm && Op != OpToString && Op != OpCall,
                      "corvid: not a two-operand operator");
        AddOperator(Op, new BinaryOperatorGenerator<T, Op, SelfConst, SelfLeft, Other>());
        return *this;
    }

    /// A property read through getter and written through setter, both free functions of the object.
    template <class G, class S>
    CustomClass& DeclareFreeProperty(const char* name, G (*getter)(T&), void (*setter)(T&, S)) {
        AddMember(name, new FreePropertyClass<T, S, G>(getter, setter));
        return *this;
    }
    /// A read-only property; assignments are refused.
    template <class G>
    CustomClass& DeclareFreeProperty(const char* name, G (*getter)(T&)) {
        AddMember(name, new FreePropertyClass<T, int, G>(getter, nullptr));
        return *this;
    }

    /// A constructor through a factory function (new object from A...), for types whose own
    /// constructors need a guard (a null text, for example).
    template <auto Factory>
    CustomClass& DeclareFactoryConstructor(GenericMethodPolicy* policy = nullptr, bool isExplicit = false) {
        AddConstructor(FactoryConstructor<Factory>::Make(policy, isExplicit));
        return *this;
    }

    /// A data member of T (or of a base of T) as a property.
    template <class M, class C>
    CustomClass& DeclareMember(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "corvid: member of an unrelated class");
        AddMember(name, new MemberClass<T, M>(static_cast<M T::*>(member)));
        return *this;
    }

    /// A base class B (bound and inserted before T). Objects convert up to B; down-casts from B are
    /// checked with dynamic_cast when B is polymorphic and refused otherwise.
    template <class B>
    CustomClass& DeclareBase() {
        static_assert(std::is_base_of_v<B, T>, "corvid: not a base class");
        ClassUpCastConvertAdapter::CastFn down = nullptr;
        if constexpr (std::is_polymorphic_v<B>)
            down = [](void* p) -> void* { return dynamic_cast<T*>(static_cast<B*>(p)); };
        AddAdapter(new ClassInheritanceConvertAdapter(
            ClassTypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }, down));
        return *this;
    }

    /// A conversion to B that is not inheritance (for example a counted pointer to its object).
    template <class B>
    CustomClass& DeclareUpCast(B* (*cast)(T&)) {
        AddAdapter(new TypedUpCastAdapter<T, B>(cast));
        return *this;
    }

    /// States how the work of the call registered just before is held, with its reason (see
    /// call_work.h): .DeclareMethod("Size", &Size).Work(CallWork::Bounded, "a count kept").
    CustomClass& Work(CallWork kind, const char* reason) {
        DeclareLastWork(kind, reason);
        return *this;
    }

    CustomClass& AddEnumConstant(const char* name, double value) {
        AddClassConstant(name, new CustomConstant<double>(name, value));
        return *this;
    }
    CustomClass& AddIntConstant(const char* name, int value) {
        AddClassConstant(name, new CustomConstant<int>(name, value));
        return *this;
    }

private:
    static const char* OperatorKey(int op) { return op >= 0 && op < OperatorCount ? OperatorNames[op] : ""; }

    template <auto Factory>
    struct FactoryConstructor;
    template <class... A, T* (*Factory)(A...)>
    struct FactoryConstructor<Factory> {
        static void* Construct(CHost* host, lua_State* L, int first) {
            ArgumentStorage<A...> storage;
            if (!ExtractArguments<A...>(host, L, first, storage, std::index_sequence_for<A...>{}))
                return nullptr;
            return std::apply(
                [](auto&... stored) -> void* { return Factory(ParameterMatcher<A>::Get(stored)...); },
                storage);
        }
        static ClassConstructor* Make(GenericMethodPolicy* policy, bool isExplicit) {
            return (new ClassConstructor(ClassTypeOf<T>(), &MatchArguments<A...>, &SignatureText<A...>,
                                         &Construct, policy, isExplicit, static_cast<int>(sizeof...(A))))
                ->SetChanges(ChangesOf<A...>(false));
        }
    };

    template <class... A>
    static void* Construct(CHost* host, lua_State* L, int first) {
        ArgumentStorage<A...> storage;
        if (!ExtractArguments<A...>(host, L, first, storage, std::index_sequence_for<A...>{})) return nullptr;
        return std::apply([](auto&... stored) -> void* { return new T(ParameterMatcher<A>::Get(stored)...); },
                          storage);
    }

    template <class... A>
    static ClassConstructor* MakeConstructor(GenericMethodPolicy* policy, bool isExplicit) {
        return (new ClassConstructor(ClassTypeOf<T>(), &MatchArguments<A...>, &SignatureText<A...>,
                                     &Construct<A...>, policy, isExplicit, static_cast<int>(sizeof...(A))))
            ->SetChanges(ChangesOf<A...>(false));
    }
};

}  // namespace corvid::impl

namespace corvid {

/// A global function overload, to be added to a namespace declaration with AddFunction.
template <class R, class... A>
impl::GenericFunction* Function(const char* name, R (*function)(A...),
                                impl::GenericMethodPolicy* policy = nullptr) {
    return new impl::FunctionClass<R, A...>(name, function, policy);
}

/// A namespace constant: a number or a live object pointer (not owned by scripts).
template <class V>
impl::GenericConstant* Constant(const char* name, V value) {
    return new impl::CustomConstant<V>(name, value);
}

}  // namespace corvid
