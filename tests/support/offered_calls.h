// The C functions a script state offers, for walks that hold each of them to a list: every C
// function by the name a script reaches it under, below the globals ("string.len"), the
// constructors, methods, properties and operators of the state's classes ("brio.misc.FloatVector:Dot",
// "...:()"), the string metatable's ("(string).__index"), the iterators and wrappers the library
// makes ("ipairs()"), and the metatables of objects a script makes, under their classes
// ("std.wstring:__concat"); each is true when the sandbox prices it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/lua/level_reach.h"

namespace brio::lua {
class CLua;
}

namespace brio::test {

/// objects: a script that sets the global "objects" to a list of objects whose metatables are walked.
std::map<std::string, bool> OfferedCalls(lua::CLua& lua, const char* objects);

/// Whether the call, named as OfferedCalls names it, is one of the sandbox's bounded library calls
/// or on one of the lists (a class's member, or a function below its table).
bool IsListedCall(const std::string& name, const std::vector<const lua::ReachList*>& lists);

/// The offered calls neither priced by the sandbox nor on one of the lists.
std::vector<std::string> UnlistedCalls(const std::map<std::string, bool>& calls,
                                       const std::vector<const lua::ReachList*>& lists);

}  // namespace brio::test
