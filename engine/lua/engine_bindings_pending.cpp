// Registrations whose areas have no script interface yet. Each definition moves to its area's
// binding files when that interface is written.
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::gui {
void RegisterBindings(lua::CLua&) {}
}  // namespace brio::gui
