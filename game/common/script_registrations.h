// The script interfaces of the editors, which stand on the game: the editor layer adds its
// registration functions before start-up, and the game application runs those of its mode in the
// order they were added, without including any editor header.
#pragma once

namespace brio::lua {
class CLua;
}

namespace tarn {

using ScriptRegistration = void (*)(brio::lua::CLua& lua);

/// Adds a registration for the game (backgroundEditor false) or the background editor; a function
/// already added for that mode is not added again.
void AddScriptRegistration(bool backgroundEditor, ScriptRegistration registration);
/// Runs the mode's registrations in the state.
void RunScriptRegistrations(brio::lua::CLua& lua, bool backgroundEditor);

}  // namespace tarn
