// The level's script interface: the level and its objects, the guarded brick handles and lists and
// the functions Error and GetElapsedTime. Each level load inserts it at the root of the level's new
// script state (after the engine's interfaces); the game declaration holds a copy under "tarn".
#pragma once

#include <string>

namespace corvid::impl {
class DeclaratedNamespace;
}
namespace brio::lua {
class CLua;
}

namespace tarn {

/// A new root declaration (empty name) holding the level declaration; it registers nothing itself.
corvid::impl::DeclaratedNamespace* DeclareLevelBindings();

/// Inserts the level declaration into a level's state, without what a level does not play with
/// (see LevelDeclarationRefusals in the source); the state's insert filter stays set to that.
void InsertLevelBindings(brio::lua::CLua& lua);

/// The script function Error: the message through the script error report.
void Error(const std::string& message);
/// The time of the timer "script_timer"; 0 without it.
float GetElapsedTime();

}  // namespace tarn
