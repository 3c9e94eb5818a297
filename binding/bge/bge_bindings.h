// The background editor's script interface, `tarn.bge`: the class CBackgroundEditorMainWindow, made
// without arguments, used wherever a brio.gui.CWindow is taken, with its LoadBackgrounds. Registered
// for the background editor only, through the editors' script-registration table.
#pragma once

namespace brio::lua {
class CLua;
}

namespace tarn::bge {

/// Inserts `tarn.bge` into the state.
void RegisterBindings(brio::lua::CLua& lua);

}  // namespace tarn::bge
