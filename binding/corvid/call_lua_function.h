// Calling a script function by dotted name ("menu.OnChildAction") from native code, as windows, the
// Lua widget, the tree widget's handler and the editors do:
//     bool handled = corvid::CallLuaFunction<bool>(L, "menu.OnMouseDown", window, point, button, keys);
//     corvid::CallLuaFunction<void>(L, "tarn_le_window.on_quit", window);
// The name is looked up part by part from the global table (corvid::FindLuaObject); the arguments are
// pushed in order and the function runs in protected mode with one result (none for void). A missing
// function, a run error and a result of the wrong type are reported through the state's host
// (CHost::ReportError) and give the empty result (false, 0, an empty string). A boolean result takes a
// boolean as it is and a number as true when its value truncated toward zero is not 0. The stack is as
// it was afterwards, whatever happened.
//
// Arguments: booleans, numbers, enumerations, characters and texts as script values; pointers and
// references to objects of bound classes as references to them, counted pointers as values of their
// bound counted-pointer class (else as a reference to the object), other objects as copies; an object
// whose class the state has not bound arrives as nil.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/corvid/custom_class.h"
#include "binding/corvid/host.h"
#include "binding/corvid/push.h"

namespace corvid {

/// True when the dotted name leads to a function; nothing is reported, the stack stays as it was.
bool HasLuaFunction(lua_State* L, const std::string& name);

namespace impl {

/// Pushes the function under the dotted name; reports "CallLuaFunction: error - can't find function
/// <name>." and pushes nothing when there is none.
bool PushLuaFunction(lua_State* L, const std::string& name);
/// lua_pcall of the function below its arguments; a run error is reported with its text and popped,
/// except that with one result an error value that is not text is left as the result.
bool ProtectedLuaCall(lua_State* L, int argumentCount, int resultCount);
/// Reports the text through the state's host; a host whose report raises a script error is contained.
void ReportCallError(lua_State* L, const char* text);
/// Pops the result at the top of the stack as the type; the wrong type is reported, the empty result.
bool PopBoolResult(lua_State* L);
lua_Number PopNumberResult(lua_State* L);
std::string PopStringResult(lua_State* L);

template <class T>
struct IsCountedPointer : std::false_type {};
template <class T>
struct IsCountedPointer<boost::intrusive_ptr<T>> : std::true_type {};

inline bool IsBound(lua_State* L, const std::type_index& type) {
    CHost* host = GetHost(L);
    return host && host->FindClass(type);
}

template <class A>
void PushArgument(lua_State* L, const A& value) {
    using Bare = std::remove_cv_t<A>;
    if constexpr (std::is_same_v<Bare, std::string>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_same_v<Bare, std::wstring>) {
        const std::string text = brio::misc::ToNarrowString(value);
        lua_pushlstring(L, text.data(), text.size());
    } else if constexpr (std::is_same_v<Bare, std::nullptr_t>) {
        lua_pushnil(L);
    } else if constexpr (std::is_pointer_v<Bare> && std::is_class_v<std::remove_pointer_t<Bare>>) {
        using U = std::remove_cv_t<std::remove_pointer_t<Bare>>;
        if (value && IsBound(L, ClassTypeOf<U>()))
            ResultPusher<Bare>::Push(L, GetHost(L), Bare(value));
        else
            lua_pushnil(L);
    } else if constexpr (IsCountedPointer<Bare>::value) {
        using U = typename Bare::element_type;
        if (value && IsBound(L, ClassTypeOf<Bare>()))
            ResultPusher<Bare>::Push(L, GetHost(L), Bare(value));
        else
            PushArgument<U*>(L, value.get());
    } else if constexpr (std::is_class_v<Bare>) {
        // An object of a bound class: a reference for arguments that live on (windows, widgets,
        // settings groups); the script must not keep it beyond the call.
        if (IsBound(L, ClassTypeOf<Bare>()))
            ResultPusher<const Bare&>::Push(L, GetHost(L), value);
        else
            lua_pushnil(L);
    } else {
        ResultPusher<Bare>::Push(L, GetHost(L), Bare(value));
    }
}

}  // namespace impl

/// Calls the function under the dotted name with the arguments; R is void, bool, an arithmetic type,
/// std::string or std::wstring.
template <class R, class... Args>
R CallLuaFunction(lua_State* L, const std::string& name, const Args&... args) {
    if (!impl::PushLuaFunction(L, name)) return R();
    (impl::PushArgument(L, args), ...);
    constexpr int resultCount = std::is_void_v<R> ? 0 : 1;
    if (!impl::ProtectedLuaCall(L, static_cast<int>(sizeof...(Args)), resultCount)) return R();
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, bool>) {
        return impl::PopBoolResult(L);
    } else if constexpr (std::is_integral_v<R>) {
        return impl::NumberToInteger<R>(impl::PopNumberResult(L));
    } else if constexpr (std::is_floating_point_v<R>) {
        return static_cast<R>(impl::PopNumberResult(L));
    } else if constexpr (std::is_same_v<R, std::string>) {
        return impl::PopStringResult(L);
    } else {
        static_assert(std::is_same_v<R, std::wstring>, "CallLuaFunction: this result type cannot be read");
        return brio::misc::ToWideString(impl::PopStringResult(L));
    }
}

}  // namespace corvid
