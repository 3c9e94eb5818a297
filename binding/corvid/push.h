// Native values into Lua. By pointer: a userdata that refers to an object owned elsewhere (nil for a
// null pointer). By value: a userdata owning a copy that the class's gc handler releases, stored in
// the userdata itself unless the object is counted (others may keep it) or aligned beyond a pointer.
//   corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr, CWindow>(L, host, window);
//   corvid::impl::CreateCustomLuaVariable<corvid::impl::ByVal, Vector>(L, host, v, false);
// ResultPusher<R> pushes a bound call's result by the kind of R.
#pragma once

#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "binding/corvid/generic_class.h"
#include "binding/corvid/host.h"
#include "binding/corvid/parameter_matcher.h"
#include "binding/corvid/type_names.h"
#include "engine/base/text_conversion.h"

namespace corvid::impl {

struct ByPtr {};
struct ByVal {};

/// Values pushed by value that live in their userdata (RecordInline).
template <class T>
constexpr bool IsStoredInline = !IsCountedObject<T> && alignof(T) <= alignof(UserdataRecord);

namespace detail {

template <class T>
int PushPointer(lua_State* L, CHost* host, T* object, bool isConst) {
    if (!object) {
        lua_pushnil(L);
        return 1;
    }
    if (!host) host = GetHost(L);
    GenericClass* cls = host ? host->FindClass(ClassTypeOf<T>()) : nullptr;
    if (!cls) {
        if (host)
            host->ReportError("CreateCustomLuaVariable<ByPtr> can't find GenericClass for %s!\n",
                              Demangle(ClassTypeOf<T>().name()).c_str());
        return 0;
    }
    cls->CreateReferenceUserdata(L, static_cast<void*>(object), isConst);
    return 1;
}

template <class T, class V>
int PushValue(lua_State* L, CHost* host, V&& value, bool isConst) {
    if (!host) host = GetHost(L);
    GenericClass* cls = host ? host->FindClass(ClassTypeOf<T>()) : nullptr;
    if (!cls) {
        if (host)
            host->ReportError("CreateCustomLuaVariable<ByVal> can't find GenericClass for %s!\n",
                              Demangle(ClassTypeOf<T>().name()).c_str());
        return 0;
    }
    if constexpr (IsStoredInline<T>) {
        UserdataRecord* record = cls->CreateOwnedUserdata(L, sizeof(T));
        T* object = new (InlineStorage(record)) T(std::forward<V>(value));
        record->extras |= RecordInline;
        cls->AttachOwnedObject(L, record, object);
        record->isConst = isConst ? 1 : 0;
    } else {
        UserdataRecord* record = cls->CreateOwnedUserdata(L);
        cls->AttachOwnedObject(L, record, new (std::nothrow) T(std::forward<V>(value)));
        record->isConst = isConst ? 1 : 0;
    }
    return 1;
}

}  // namespace detail

/// By pointer: not owned by Lua. Returns the number of values pushed (1, or 0 after a report).
template <class Tag, class T>
int CreateCustomLuaVariable(lua_State* L, CHost* host, T* object) {
    static_assert(std::is_same_v<Tag, ByPtr>, "pointers are pushed ByPtr");
    return detail::PushPointer<std::remove_cv_t<T>>(L, host, const_cast<std::remove_cv_t<T>*>(object),
                                                    std::is_const_v<T>);
}

/// By value: a heap copy owned by Lua, with the given const flag.
template <class Tag, class T>
int CreateCustomLuaVariable(lua_State* L, CHost* host, const T& value, bool isConst) {
    static_assert(std::is_same_v<Tag, ByVal>, "values are pushed ByVal");
    return detail::PushValue<T>(L, host, value, isConst);
}

/// Pushes a result of type R; returns the number of values pushed.
template <class R>
struct ResultPusher {
    using Bare = std::remove_cv_t<std::remove_reference_t<R>>;

    static int Push(lua_State* L, CHost* host, R&& value) {
        if constexpr (std::is_same_v<Bare, bool>) {
            lua_pushboolean(L, value ? 1 : 0);
            return 1;
        } else if constexpr (std::is_same_v<Bare, char>) {
            const char c = value;
            lua_pushlstring(L, &c, c ? 1 : 0);
            return 1;
        } else if constexpr (std::is_same_v<Bare, wchar_t>) {
            const std::string text = brio::misc::ToNarrowString(std::wstring(1, value));
            lua_pushlstring(L, text.data(), value ? text.size() : 0);
            return 1;
        } else if constexpr (std::is_arithmetic_v<Bare> || std::is_enum_v<Bare>) {
            lua_pushnumber(L, static_cast<lua_Number>(value));
            return 1;
        } else if constexpr (std::is_same_v<Bare, const char*> || std::is_same_v<Bare, char*>) {
            if (value)
                lua_pushstring(L, value);
            else
                lua_pushnil(L);
            return 1;
        } else if constexpr (std::is_same_v<Bare, const wchar_t*> || std::is_same_v<Bare, wchar_t*>) {
            if (value) {
                const std::string text = brio::misc::ToNarrowString(value);
                lua_pushlstring(L, text.data(), text.size());
            } else {
                lua_pushnil(L);
            }
            return 1;
        } else if constexpr (std::is_pointer_v<Bare>) {
            using U = std::remove_pointer_t<Bare>;
            static_assert(std::is_class_v<U>, "corvid: this result type cannot be pushed");
            return detail::PushPointer<std::remove_cv_t<U>>(L, host, const_cast<std::remove_cv_t<U>*>(value),
                                                            std::is_const_v<U>);
        } else if constexpr (std::is_lvalue_reference_v<R>) {
            using U = std::remove_reference_t<R>;
            return detail::PushPointer<std::remove_cv_t<U>>(
                L, host, const_cast<std::remove_cv_t<U>*>(std::addressof(value)), std::is_const_v<U>);
        } else {
            static_assert(std::is_class_v<Bare>, "corvid: this result type cannot be pushed");
            return detail::PushValue<Bare>(L, host, std::move(value), false);
        }
    }
};

/// The shape of a result of type R as ResultPusher<R> pushes it; `type` names the class as the host
/// registers it (ClassTypeOf). A binding that pushes a result type of its own specialises it.
template <class R>
struct ResultShapeOf {
    static ResultShape Get() {
        using Bare = std::remove_cv_t<std::remove_reference_t<R>>;
        if constexpr (std::is_void_v<R> || std::is_arithmetic_v<Bare> || std::is_enum_v<Bare> ||
                      std::is_same_v<Bare, const char*> || std::is_same_v<Bare, char*> ||
                      std::is_same_v<Bare, const wchar_t*> || std::is_same_v<Bare, wchar_t*>)
            return {};
        else if constexpr (std::is_pointer_v<Bare>)
            return {ResultShape::Reference,
                    &typeid(CustomClass<std::remove_cv_t<std::remove_pointer_t<Bare>>>)};
        else if constexpr (std::is_lvalue_reference_v<R>)
            return {ResultShape::Reference, &typeid(CustomClass<Bare>)};
        else
            return {ResultShape::Copy, &typeid(CustomClass<Bare>)};
    }
};
template <class R>
ResultShape ShapeOf() {
    return ResultShapeOf<R>::Get();
}

/// A reference result that lives exactly as long as another tracked object, the one that owns what it
/// points to (a resource manager's texture): pushed with that object's weak reference, as nil when
/// no owner vouches for it.
template <class T>
struct LivesWith {
    T* object;
    const brio::misc::CTrackedObject* owner;
};

template <class T>
struct ResultPusher<LivesWith<T>> {
    static int Push(lua_State* L, CHost* host, LivesWith<T>&& ref) {
        const int pushed = ResultPusher<T*>::Push(L, host, ref.owner ? ref.object : nullptr);
        if (pushed == 1)
            if (UserdataRecord* record = ToRecord(L, -1); record && !record->token)
                record->token = ref.owner->AcquireToken();
        return pushed;
    }
};

template <class T>
struct ResultShapeOf<LivesWith<T>> {
    static ResultShape Get() { return ResultShapeOf<T*>::Get(); }
};

}  // namespace corvid::impl
