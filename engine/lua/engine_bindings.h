// The registration functions of the engine's script interface, one per area; each builds its
// namespace declarations and inserts them into the script state. RegisterEngineBindings (lua.h)
// calls them in the order declared here.
#pragma once

namespace brio::lua {
class CLua;
}

namespace brio::core {
void RegisterBindings(lua::CLua& lua);  // brio.core
}
namespace brio::graphics {
void RegisterBindings(lua::CLua& lua);  // brio.graphics
}
namespace brio::misc {
void RegisterBindings(lua::CLua& lua);  // std strings and mathematics, then brio.misc and brio.misc.anim
}
namespace brio::lua {
void RegisterBindings(CLua& lua);  // brio.lua
}
namespace brio::gui {
void RegisterBindings(lua::CLua& lua);  // brio.gui
}
namespace brio::sound {
void RegisterBindings(lua::CLua& lua);  // brio.sound
}
