// The level's script interface: the level and its objects, the guarded brick handles and lists and
// the functions Error and GetElapsedTime. Each level load inserts it at the root of the level's new
// script state (after the engine's interfaces); the game declaration holds a copy under "tarn".
#pragma once

#include <string>

#include "engine/lua/level_reach.h"

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace tarn {

/// A new root declaration (empty name) holding the level declaration; it registers nothing itself.
corvid::impl::DeclaratedNamespace* DeclareLevelBindings();

/// Everything a level state reaches: the engine's part (EngineLevelReach) and the level declaration's.
const brio::lua::ReachList& LevelStateReach();
/// The level declaration's calls (of LevelStateReach) whose work is bounded whatever their arguments,
/// and those priced by their arguments before they run, in the same form: with the engine's
/// (EngineLevelBoundedCalls) and the sandbox's, every C function a level state reaches.
const brio::lua::ReachList& LevelDeclarationBoundedCalls();
const brio::lua::ReachList& LevelDeclarationPricedCalls();
/// Limits the state to LevelStateReach (its insert filter stays set to it) and inserts the level
/// declaration into it.
void InsertLevelBindings(brio::lua::CLua& lua);

/// The script function Error: the message through the script error report.
void Error(const std::string& message);
/// The time of the timer "script_timer"; 0 without it.
float GetElapsedTime();

}  // namespace tarn
