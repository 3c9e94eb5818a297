// What a level state reaches: a list of what level and brick scripts play with, closed by default.
// A level state binds only the listed classes, methods, functions and constants and keeps only the
// listed globals and library fields; a binding added to the engine or the level declaration stays
// out of level states until it is entered here (the engine's part) or its registration in the level
// declaration states its work.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "binding/corvid/call_work.h"

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::lua {

class CLua;

/// One item a level state reaches, by qualified name: a class, function, constant or library table,
/// with its members separated by single spaces: the methods, properties and operators ("__add") a
/// class keeps ("()" for its constructors) or the fields a library table keeps; null for an item
/// without members.
struct ReachableItem {
    const char* item;
    const char* members;
};
using ReachList = std::vector<ReachableItem>;

/// How the work of the calls of one declaration is held (None: no calls, as classes, namespaces and
/// constants).
using CallWork = corvid::CallWork;

/// Members of an item a level state reaches, in ReachableItem's form, with how their work is held;
/// an item may have several. Of an item with objects (a class) the binding's own calls of every
/// object (member lookup, assignment, release) are bounded too.
struct ReachDeclaration {
    const char* item;
    CallWork work;
    const char* members;
    bool objects = true;
};

/// What the declarations reach, their bounded calls and their priced calls, made once from them.
struct DeclaredReach {
    ReachList reach;
    ReachList bounded;
    ReachList priced;
    std::unique_ptr<std::list<std::string>> texts;  ///< the members the lists point at
};
/// The lists keep the items in the order of their first declaration.
DeclaredReach MakeDeclaredReach(const std::vector<ReachDeclaration>& declarations);
/// The same made from what a declaration's registrations state (corvid's Work): a call reaches a
/// level state when it states its work, a name of overloads when every overload does, a class when
/// one of its calls does; then the declarations of further, followed by more (names registered
/// elsewhere). The root item ("") comes first.
DeclaredReach MakeDeclaredReach(const corvid::impl::DeclaratedNamespace& declaration,
                                const std::vector<ReachDeclaration>& more);

/// The engine's part, a table of its own (its calls stated there, not at their registrations): the
/// sandboxed library and the corvid state's own globals, the standard
/// strings and mathematics of "std", the text conversions _T and T_, and the value types the
/// level's interface takes and gives (vectors, rectangles, colours).
const ReachList& EngineLevelReach();

/// The engine's bound calls of EngineLevelReach whose work is bounded (by their nature, or by the
/// binding's refusal of a count or a search past its bound), in the same form; with the sandbox's
/// (SandboxBoundedCalls) and its priced calls every C function a level state reaches of the engine.
const ReachList& EngineLevelBoundedCalls();

/// Whether list holds the item (member null) or the member of the item.
bool Reaches(const ReachList& list, const char* item, const char* member);

/// Makes list what the state binds from now on (its insert filter) and takes every global and
/// library field it does not hold out of the state.
void LimitToReach(CLua& lua, const ReachList& list);

}  // namespace brio::lua
