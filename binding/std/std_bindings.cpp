#include "binding/std/std_bindings.h"

#include <string>

#include "binding/corvid/host.h"
#include "binding/std/string_binding.h"

namespace corvid {

bool RegisterStdBindings(CHost& host) {
    impl::DeclaratedNamespace* wide = impl::DeclareStringClass<std::wstring>("wstring");
    impl::DeclaratedNamespace* narrow = impl::DeclareStringClass<std::string>("string");
    impl::DeclaratedNamespace* ns = Namespace("std")->AddNamespace(narrow)->AddNamespace(wide)->AddNamespace(
        impl::DeclareMathFunctions());
    host.Insert(ns);
    return true;
}

}  // namespace corvid
