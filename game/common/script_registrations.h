// The script interfaces of the layers above the game: each adds its registration functions before
// start-up (the game's own interface for the main state and for every level state, the editors'
// for the game or the background editor), and the game application and the level run those of
// their table in the order they were added, without including any binding header.
#pragma once

namespace brio::lua {
class CLua;
}

namespace tarn {

using ScriptRegistration = void (*)(brio::lua::CLua& lua);

/// The tables: the main state as it is made (every mode), the start-up of the game or the background
/// editor, and each new level state.
enum class ScriptTable { MainState, Game, BackgroundEditor, LevelState };

/// A function already added to the table is not added again.
void AddScriptRegistration(ScriptTable table, ScriptRegistration registration);
/// Adds a registration for the game (backgroundEditor false) or the background editor.
void AddScriptRegistration(bool backgroundEditor, ScriptRegistration registration);
/// Runs the table's registrations in the state.
void RunScriptRegistrations(brio::lua::CLua& lua, ScriptTable table);
void RunScriptRegistrations(brio::lua::CLua& lua, bool backgroundEditor);

}  // namespace tarn
