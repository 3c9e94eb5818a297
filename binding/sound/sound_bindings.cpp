// Registration of the audio manager's script interface (brio.sound).
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::sound {

void RegisterBindings(lua::CLua&) {}

}  // namespace brio::sound
