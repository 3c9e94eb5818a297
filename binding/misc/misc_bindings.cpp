// Registration of the utility and clip namespaces: the std interface, the global text conversions,
// then brio.misc with brio.misc.anim.
#include "binding/misc/anim_bindings.h"
#include "binding/std/std_bindings.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::misc {

void RegisterBindings(lua::CLua& lua) {
    corvid::RegisterStdBindings(lua);  // before the misc classes, which use std.string
}

}  // namespace brio::misc
