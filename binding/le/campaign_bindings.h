// `tarn.le`, the level editor's script interface for the game's main state: `tarn.le.CCampaign`,
// `tarn.le.g_Campaigns.Instance`, `tarn.le.CCampaigns`, `tarn.le.CLevelEditorMainWindow` (a
// `brio.gui.CWindow`) and `tarn.le.Brick`. The editor's window lives above this layer: the level
// editor hands its class declaration in through SetMainWindowClass before the first registration.
//
//   tarn::le::SetMainWindowClass(&tarn::le::DeclareMainWindowClass<CLevelEditorMainWindow>);
//   AddScriptRegistration(false, &tarn::le::RegisterBindings);
#pragma once

#include "binding/corvid/custom_class.h"
#include "engine/gui/window.h"

namespace brio::lua {
class CLua;
}

namespace tarn::le {

using MainWindowClassDeclarer = corvid::impl::GenericClass* (*)();

/// The class of the editor's window for every later RegisterBindings; null: none is declared.
void SetMainWindowClass(MainWindowClassDeclarer declarer);

/// Inserts `tarn.le` into the state (after the engine's `brio.gui` and the game's `tarn`).
void RegisterBindings(brio::lua::CLua& lua);

/// The window class with its base `brio.gui.CWindow` and a constructor without arguments; the
/// script owns the windows it makes (a counted pointer that takes one over keeps it alive).
template <class Window>
corvid::impl::GenericClass* DeclareMainWindowClass() {
    auto* cls = new corvid::impl::CustomClass<Window>("CLevelEditorMainWindow");
    cls->template DeclareBase<brio::gui::CWindow>();
    cls->template DeclareConstructor<>();
    return cls;
}

}  // namespace tarn::le
