// The game's script interface, namespace tarn: the game application and the main script state.
#pragma once

namespace brio::lua {
class CLua;
}

namespace tarn {

/// Declares the tarn namespace in the state; the engine's interfaces must be registered first.
void DeclareGameBindings(brio::lua::CLua& lua);

}  // namespace tarn
