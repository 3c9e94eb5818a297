// Registration of the application frame's script interface (brio.core).
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::core {

void RegisterBindings(lua::CLua&) {}

}  // namespace brio::core
