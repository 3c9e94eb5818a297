// Script classes std.string and std.wstring: the standard string operations under their standard
// names, operators, iterators and "npos". Positions and counts are 32-bit unsigned numbers for
// scripts: the library's npos is seen as 4294967295 and 4294967295 given by a script means npos.
#pragma once

#include "binding/corvid/declarations.h"

namespace corvid::impl {

/// Script value of npos.
constexpr unsigned ScriptNpos = 4294967295u;

/// The class S (std::string or std::wstring) named name, with its four iterator classes in a
/// namespace of the same name, both in a new root namespace declaration (empty name).
template <class S>
DeclaratedNamespace* DeclareStringClass(const char* name);

}  // namespace corvid::impl
