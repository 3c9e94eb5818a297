#include "engine/lua/engine_bindings.h"

#include "engine/lua/level_reach.h"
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

void RegisterLevelEngineBindings(CLua& lua) {
    // Only what a level plays with: the standard strings and mathematics and the value types of the
    // level's interface, all of them registered by these two.
    LimitToReach(lua, EngineLevelReach());
    graphics::RegisterBindings(lua);
    misc::RegisterBindings(lua);
}

}  // namespace brio::lua
