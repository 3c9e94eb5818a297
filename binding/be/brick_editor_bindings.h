// The brick-template editor as scripts see it: `tarn.be.CMainWindow` (the editor's window, without a
// layer list) and `tarn.be.CImageListWidget` (the image grid), each made with no arguments. Registered
// for the game through the editors' script-registration table.
#pragma once

namespace brio::lua {
class CLua;
}

namespace tarn::be {

/// Inserts `tarn.be` with the two classes into the state.
void RegisterBindings(brio::lua::CLua& lua);

}  // namespace tarn::be
