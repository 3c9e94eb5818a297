// Registration of the script-state interface (brio.lua).
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::lua {

void RegisterBindings(CLua&) {}

}  // namespace brio::lua
