// The script namespace "std": the classes std.string and std.wstring with their iterators, and the
// mathematical, random-number and text-to-number functions. Every script state gets it from the
// engine's miscellaneous registration.
#pragma once

#include "binding/corvid/declarations.h"

namespace corvid {

class CHost;

/// Inserts the namespace "std" into the host's state; always true.
bool RegisterStdBindings(CHost& host);

namespace impl {
/// The functions of "std" as a root namespace declaration (abs, acos, ... tanh).
DeclaratedNamespace* DeclareMathFunctions();
}  // namespace impl

}  // namespace corvid
