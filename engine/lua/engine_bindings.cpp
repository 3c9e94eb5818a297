#include "engine/lua/engine_bindings.h"

#include "engine/lua/lua.h"

namespace brio::lua {

void RegisterEngineBindings(CLua& lua) {
    core::RegisterBindings(lua);
    graphics::RegisterBindings(lua);
    misc::RegisterBindings(lua);
    lua::RegisterBindings(lua);
    gui::RegisterBindings(lua);
    sound::RegisterBindings(lua);
}

}  // namespace brio::lua
