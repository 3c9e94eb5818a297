// Registration of the renderer's and the images' script interface (brio.graphics).
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::graphics {

void RegisterBindings(lua::CLua&) {}

}  // namespace brio::graphics
