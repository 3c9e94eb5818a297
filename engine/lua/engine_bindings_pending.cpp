// Registrations whose areas have no script interface yet. Each definition moves to its area's
// binding files when that interface is written.
#include "binding/std/std_bindings.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::core {
void RegisterBindings(lua::CLua&) {}
}  // namespace brio::core
namespace brio::graphics {
void RegisterBindings(lua::CLua&) {}
}  // namespace brio::graphics
namespace brio::misc {
void RegisterBindings(lua::CLua& lua) {
    corvid::RegisterStdBindings(lua);  // before the misc classes, which use std.string
}
}  // namespace brio::misc
namespace brio::lua {
void RegisterBindings(CLua&) {}
}  // namespace brio::lua
namespace brio::gui {
void RegisterBindings(lua::CLua&) {}
}  // namespace brio::gui
namespace brio::sound {
void RegisterBindings(lua::CLua&) {}
}  // namespace brio::sound
