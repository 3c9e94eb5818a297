// Matching and converting one Lua value for one native parameter type: MatchParam scores the value
// (CostExact, CostConversion, CostImplicitConstruction or CostNoMatch) without converting anything;
// ExtractParam converts it into Storage once the overload is chosen, and Get hands it to the call.
// TypeName gives the parameter's text in candidate lists.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "binding/corvid/generic_class.h"
#include "binding/corvid/host.h"
#include "binding/corvid/record.h"
#include "binding/corvid/short_string.h"
#include "binding/corvid/type_names.h"
#include "engine/base/text_conversion.h"

namespace corvid::impl {

template <class T>
class CustomClass;

/// The type identity under which the class of T is registered.
template <class T>
std::type_index ClassTypeOf() {
    return std::type_index(typeid(CustomClass<T>));
}

/// Lua number to an integer type: truncated toward zero through 64 bits (so -1 becomes the largest
/// unsigned value); NaN gives 0 and out-of-range values are clamped to the 64-bit range first.
template <class N>
N NumberToInteger(lua_Number value) {
    constexpr double low = -9223372036854775808.0;
    constexpr double high = 9223372036854775807.0;
    // The usual case first: one test in range (the bounds are -high and high), which NaN fails.
    static_assert(low == -high, "corvid: the 64-bit range is symmetric as doubles");
    const long long whole = std::fabs(value) < high ? static_cast<long long>(value)
                            : std::isnan(value)     ? 0
                            : value <= low          ? std::numeric_limits<long long>::min()
                                                    : std::numeric_limits<long long>::max();
    return static_cast<N>(static_cast<unsigned long long>(whole));
}

/// The native type name of an arithmetic parameter.
template <class N>
ShortString ArithmeticTypeName() {
    if constexpr (std::is_same_v<N, int>)
        return "int";
    else if constexpr (std::is_same_v<N, unsigned>)
        return "unsigned";
    else if constexpr (std::is_same_v<N, unsigned long>)
        return "unsigned long";
    else if constexpr (std::is_same_v<N, float>)
        return "float";
    else if constexpr (std::is_same_v<N, double>)
        return "double";
    else
        return Demangle(typeid(N).name());
}

struct BoolParam {
    using Storage = bool;
    static int MatchParam(lua_State* L, int idx, bool) {
        const int type = lua_type(L, idx);
        return type == LUA_TBOOLEAN ? CostExact : type == LUA_TNUMBER ? CostConversion : CostNoMatch;
    }
    static bool ExtractParam(CHost*, lua_State* L, int idx, Storage& out) {
        out = lua_type(L, idx) == LUA_TNUMBER ? NumberToInteger<long long>(lua_tonumber(L, idx)) != 0
                                              : lua_toboolean(L, idx) != 0;
        return true;
    }
    static bool Get(Storage& s) { return s; }
    static ShortString TypeName(CHost*) { return "bool"; }
};

/// The enumerators of an enumeration E that a bound parameter takes; every enumeration bound as a
/// parameter specialises EnumeratorsOf<E> (the build names the ones that do not):
///   template <> struct EnumeratorsOf<CWidget::Align> : Enumerators<CWidget::Align, CWidget::Left, ...> {};
template <class E, E... Values>
struct Enumerators {
    static bool Names(long long value) { return ((value == static_cast<long long>(Values)) || ...); }
};
template <class E>
struct EnumeratorsOf {
    static_assert(sizeof(E) == 0, "corvid: an enumeration parameter needs its EnumeratorsOf<E>");
};

/// The number a parameter receives: a boolean counts as 0 or 1.
inline lua_Number NumberArgument(lua_State* L, int idx) {
    // A boolean reads as 0 through lua_tonumber; only then is the type asked.
    const lua_Number value = lua_tonumber(L, idx);
    if (value == 0 && lua_type(L, idx) == LUA_TBOOLEAN) return lua_toboolean(L, idx) ? 1 : 0;
    return value;
}

template <class N>
struct NumberParam {
    using Storage = N;
    /// A negative number is no unsigned value, and a number that names no enumerator no value of
    /// an enumeration: both match nothing.
    static int MatchParam(lua_State* L, int idx, bool) {
        const int type = lua_type(L, idx);
        if (type != LUA_TNUMBER && type != LUA_TBOOLEAN) return CostNoMatch;
        if constexpr (std::is_enum_v<N>) {
            const lua_Number value = NumberArgument(L, idx);
            if (std::isnan(value) || value != std::trunc(value) ||
                !EnumeratorsOf<N>::Names(NumberToInteger<long long>(value)))
                return CostNoMatch;
        } else if constexpr (std::is_unsigned_v<N>) {
            if (NumberArgument(L, idx) < 0) return CostNoMatch;
        }
        return type == LUA_TNUMBER ? CostExact : CostConversion;
    }
    static bool ExtractParam(CHost*, lua_State* L, int idx, Storage& out) {
        out = FromNumber(NumberArgument(L, idx));
        return true;
    }
    /// The parameter's value of a number.
    static N FromNumber(lua_Number value) {
        if constexpr (std::is_enum_v<N>)
            return static_cast<N>(NumberToInteger<std::underlying_type_t<N>>(value));
        else if constexpr (std::is_floating_point_v<N>)
            return static_cast<N>(value);
        else if constexpr (std::is_same_v<N, unsigned long>)
            return NumberToInteger<std::uint32_t>(value);  // a 32-bit quantity on every platform
        else
            return NumberToInteger<N>(value);
    }
    static N Get(Storage& s) { return s; }
    static ShortString TypeName(CHost*) { return ArithmeticTypeName<N>(); }
};

/// const N& of an arithmetic N: matched and read as N, named "const N&".
template <class N>
struct ConstRefNumberParam : NumberParam<N> {
    static ShortString TypeName(CHost*) { return ShortString("const ") + ArithmeticTypeName<N>() + "&"; }
};

/// char and const char&: a one-byte string.
template <bool Ref>
struct CharParam {
    using Storage = char;
    static int MatchParam(lua_State* L, int idx, bool) {
        return lua_type(L, idx) == LUA_TSTRING && lua_objlen(L, idx) == 1 ? CostExact : CostNoMatch;
    }
    static bool ExtractParam(CHost*, lua_State* L, int idx, Storage& out) {
        out = lua_tostring(L, idx)[0];
        return true;
    }
    static char& Get(Storage& s) { return s; }
    static ShortString TypeName(CHost*) { return Ref ? "const char&" : "char"; }
};

/// wchar_t and const wchar_t&: a one-byte string converted from the ANSI code page.
template <bool Ref>
struct WideCharParam {
    using Storage = wchar_t;
    static int MatchParam(lua_State* L, int idx, bool) { return CharParam<Ref>::MatchParam(L, idx, false); }
    static bool ExtractParam(CHost*, lua_State* L, int idx, Storage& out) {
        const std::wstring wide = brio::misc::ToWideString(std::string(lua_tostring(L, idx), 1));
        out = wide.empty() ? L'\0' : wide[0];
        return true;
    }
    static wchar_t& Get(Storage& s) { return s; }
    static ShortString TypeName(CHost*) { return Ref ? "const wchar_t&" : "wchar_t"; }
};

/// The string at idx as a C string; one holding a zero byte, which the C string would cut short, is
/// refused (thrown, so reported to the script as the call's failure).
inline const char* WholeText(lua_State* L, int idx, std::size_t& length) {
    const char* text = lua_tolstring(L, idx, &length);
    if (std::memchr(text, 0, length))
        throw std::invalid_argument("a text holding a zero character is refused");
    return text;
}

/// const char*: nil (null) or a string, valid while the value stays on the stack.
struct TextParam {
    using Storage = const char*;
    static int MatchParam(lua_State* L, int idx, bool) {
        const int type = lua_type(L, idx);
        return type == LUA_TNIL || type == LUA_TSTRING ? CostExact : CostNoMatch;
    }
    static bool ExtractParam(CHost*, lua_State* L, int idx, Storage& out) {
        std::size_t length = 0;
        out = lua_type(L, idx) == LUA_TNIL ? nullptr : WholeText(L, idx, length);
        return true;
    }
    static const char* Get(Storage& s) { return s; }
    static ShortString TypeName(CHost*) { return "const char*"; }
};

/// const wchar_t*: nil (null) or a string converted from the ANSI code page. The text lives in the
/// argument's own storage until the call returns (no shared buffer to overrun or be overwritten).
struct WideTextParam {
    struct Storage {
        std::wstring text;
        bool null = true;
    };
    static int MatchParam(lua_State* L, int idx, bool) {
        const int type = lua_type(L, idx);
        return type == LUA_TNIL || type == LUA_TSTRING ? CostConversion : CostNoMatch;
    }
    static bool ExtractParam(CHost*, lua_State* L, int idx, Storage& out) {
        out.null = lua_type(L, idx) == LUA_TNIL;
        if (!out.null) {
            std::size_t length = 0;
            const char* text = WholeText(L, idx, length);
            out.text = brio::misc::ToWideString(std::string(text, length));
        }
        return true;
    }
    static const wchar_t* Get(Storage& s) { return s.null ? nullptr : s.text.c_str(); }
    static ShortString TypeName(CHost*) { return "const wchar_t*"; }
};

/// The cost of a bound class U at idx (ParameterMatcherForClasses<U>::MatchParam).
template <class U>
struct ParameterMatcherForClasses {
    static int MatchParam(lua_State* L, int idx, bool allowImplicit, bool acceptConst) {
        const std::type_index type = ClassTypeOf<U>();
        if (UserdataRecord* record = ToRecord(L, idx)) {
            if (acceptConst || !record->isConst) {
                if (record->cls->GetTypeInfo() == type) return CostExact;
                if (record->cls->CanConvert(type)) return CostConversion;
            }
        }
        if (!allowImplicit) return CostNoMatch;
        CHost* host = GetHost(L);
        // A class the state does not bind (left out by its insert filter) makes no temporary: such an
        // overload is no candidate, without a report.
        GenericClass* cls = host ? host->FindClass(type) : nullptr;
        return cls && cls->CanConstructObjectFrom(host, L, idx) ? CostImplicitConstruction : CostNoMatch;
    }

    /// The object to use: the argument converted to U, or an implicit temporary owned by the host.
    static U* Extract(CHost* host, lua_State* L, int idx, bool acceptConst) {
        const int cost = MatchParam(L, idx, true, acceptConst);
        if (cost >= CostNoMatch) {
            host->ReportError(
                "ParameterMatcher::ExtractParam: panic - Corvid internal error: trying to extract an "
                "unconvertable parameter!");
            return nullptr;
        }
        if (cost == CostImplicitConstruction) {
            GenericClass* cls = host->FindClass(ClassTypeOf<U>());
            if (!cls) {
                host->ReportError(
                    "ParameterMatcher::ExtractParam: panic - can't find generic class for '%s'.",
                    Demangle(ClassTypeOf<U>().name()).c_str());
                return nullptr;
            }
            U* temporary = static_cast<U*>(cls->ConstructObjectFrom(host, L, idx));
            if (temporary) host->PushImplicitCreated<U>(temporary);
            return temporary;
        }
        UserdataRecord* record = ToRecord(L, idx);
        if (!record) {
            host->ReportError("ParameterMatcher::ExtractParam: panic - CPP object is not a userdata!\n");
            return nullptr;
        }
        U* object = static_cast<U*>(record->cls->Convert(ClassTypeOf<U>(), record->object));
        if (!object) host->ReportError("%s", ReleasedObjectReport);
        return object;
    }
};

enum class ClassForm { ConstRef, Ref, ConstPtr, Ptr, Value };

template <class U, ClassForm Form>
struct ClassParam {
    using Storage = U*;
    static constexpr bool AcceptConst = Form == ClassForm::ConstRef || Form == ClassForm::ConstPtr;
    /// Pointer parameters also take nil, passed as a null pointer.
    static constexpr bool AcceptNil = Form == ClassForm::ConstPtr || Form == ClassForm::Ptr;
    static int MatchParam(lua_State* L, int idx, bool allowImplicit) {
        if (AcceptNil && lua_isnil(L, idx)) return CostConversion;
        return ParameterMatcherForClasses<U>::MatchParam(L, idx, allowImplicit, AcceptConst);
    }
    static bool ExtractParam(CHost* host, lua_State* L, int idx, Storage& out) {
        if (AcceptNil && lua_isnil(L, idx)) {
            out = nullptr;
            return true;
        }
        out = ParameterMatcherForClasses<U>::Extract(host, L, idx, AcceptConst);
        return out != nullptr;
    }
    static decltype(auto) Get(Storage& s) {
        if constexpr (Form == ClassForm::ConstRef)
            return static_cast<const U&>(*s);
        else if constexpr (Form == ClassForm::Ref)
            return static_cast<U&>(*s);
        else if constexpr (Form == ClassForm::ConstPtr)
            return static_cast<const U*>(s);
        else if constexpr (Form == ClassForm::Ptr)
            return s;
        else
            return U(*s);
    }
    static ShortString TypeName(CHost* host) {
        const ShortString name = GetTypeName(host, ClassTypeOf<U>(), AcceptConst);
        if constexpr (Form == ClassForm::ConstRef || Form == ClassForm::Ref)
            return name + "&";
        else if constexpr (Form == ClassForm::ConstPtr || Form == ClassForm::Ptr)
            return name + "*";
        else
            return name;
    }
};

/// Picks the parameter kind of a declared parameter type A.
template <class A>
struct ParameterKind {
    using Bare = std::remove_cv_t<std::remove_reference_t<A>>;
    static auto Pick() {
        if constexpr (std::is_same_v<A, const char*>)
            return TextParam{};
        else if constexpr (std::is_same_v<A, const wchar_t*>)
            return WideTextParam{};
        else if constexpr (std::is_same_v<Bare, char>)
            return CharParam<std::is_reference_v<A>>{};
        else if constexpr (std::is_same_v<Bare, wchar_t>)
            return WideCharParam<std::is_reference_v<A>>{};
        else if constexpr (std::is_same_v<Bare, bool>)
            return BoolParam{};
        else if constexpr (std::is_arithmetic_v<Bare> && std::is_lvalue_reference_v<A> &&
                           std::is_const_v<std::remove_reference_t<A>>)
            return ConstRefNumberParam<Bare>{};
        else if constexpr (std::is_arithmetic_v<Bare> || std::is_enum_v<Bare>)
            return NumberParam<Bare>{};
        else if constexpr (std::is_pointer_v<A> && std::is_class_v<std::remove_pointer_t<A>>) {
            using U = std::remove_cv_t<std::remove_pointer_t<A>>;
            if constexpr (std::is_const_v<std::remove_pointer_t<A>>)
                return ClassParam<U, ClassForm::ConstPtr>{};
            else
                return ClassParam<U, ClassForm::Ptr>{};
        } else if constexpr (std::is_class_v<Bare>) {
            if constexpr (std::is_lvalue_reference_v<A> && std::is_const_v<std::remove_reference_t<A>>)
                return ClassParam<Bare, ClassForm::ConstRef>{};
            else if constexpr (std::is_lvalue_reference_v<A>)
                return ClassParam<Bare, ClassForm::Ref>{};
            else if constexpr (std::is_const_v<A>)
                return ClassParam<Bare, ClassForm::ConstRef>{};  // const T
            else
                return ClassParam<Bare, ClassForm::Value>{};
        } else {
            static_assert(sizeof(A) == 0, "corvid: this parameter type cannot be bound");
        }
    }
    using Type = decltype(Pick());
};

/// ParameterMatcher<A>::MatchParam / ExtractParam / Get / TypeName for a declared parameter type A.
template <class A>
struct ParameterMatcher : ParameterKind<A>::Type {};

/// A non-const reference parameter that only an existing non-const object of U satisfies: never an
/// implicit temporary (swap-like operations whose effect on a temporary would be lost).
template <class U>
struct ExistingRef {
    U& object;
};

template <class U>
struct ParameterMatcher<ExistingRef<U>> {
    using Storage = U*;
    static int MatchParam(lua_State* L, int idx, bool) {
        return ParameterMatcherForClasses<U>::MatchParam(L, idx, false, false);
    }
    static bool ExtractParam(CHost* host, lua_State* L, int idx, Storage& out) {
        out = ParameterMatcherForClasses<U>::Extract(host, L, idx, false);
        return out != nullptr;
    }
    static ExistingRef<U> Get(Storage& s) { return ExistingRef<U>{*s}; }
    static ShortString TypeName(CHost* host) { return GetTypeName(host, ClassTypeOf<U>(), false) + "&"; }
};

/// A pointer parameter that the callee keeps after the call (U is the pointee, const or not): only
/// nil or an object that no script value owns matches, never a Lua-owned value (nor one pointing
/// into such a value), which the collector would free under the keeper. Signatures read as U*.
template <class U>
struct KeptPointer {
    U* pointer;
    operator U*() const { return pointer; }
};

template <class U>
struct ParameterMatcher<KeptPointer<U>> {
    using Base = ParameterMatcher<U*>;
    using Storage = typename Base::Storage;
    static int MatchParam(lua_State* L, int idx, bool) {
        if (const UserdataRecord* record = ToRecord(L, idx))
            if (record->owned || (record->extras & RecordKeeper)) return CostNoMatch;
        return Base::MatchParam(L, idx, false);  // never an implicit temporary
    }
    static bool ExtractParam(CHost* host, lua_State* L, int idx, Storage& out) {
        return Base::ExtractParam(host, L, idx, out);
    }
    static KeptPointer<U> Get(Storage& s) { return KeptPointer<U>{Base::Get(s)}; }
    static ShortString TypeName(CHost* host) { return Base::TypeName(host); }
};

template <class A>
struct TypeName {
    static ShortString Get(CHost* host) { return ParameterMatcher<A>::TypeName(host); }
};

}  // namespace corvid::impl
