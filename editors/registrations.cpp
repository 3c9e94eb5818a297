// The start-up registrations in their fixed order. The objects below are constructed one after the
// other in this unit while the program loads; each registration object enters its type into its
// factory. The engine's own widget types join later, when the frame initialises, so the game's come
// first. The editors' widgets join here, after the level widget, as the editors are built.
#include "editors/registrations.h"

#include "binding/be/brick_editor_bindings.h"
#include "binding/bge/bge_bindings.h"
#include "binding/le/campaign_bindings.h"
#include "binding/tarn/game_bindings.h"
#include "binding/tarn/level_bindings.h"
#include "editors/background/panel_widget.h"
#include "editors/background/time_line_widget.h"
#include "editors/brick/effect_data_windows.h"
#include "editors/brick/image_list_widget.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_panel_widget.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/object_dialogs.h"
#include "editors/level/special_object_dialogs.h"
#include "editors/level/special_object_widget.h"
#include "engine/lua/lua.h"
#include "game/common/script_registrations.h"
#include "game/effects/effects_factory.h"
#include "game/fx/particle_widget.h"
#include "game/gui/fixed_slider_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/gui/level_widget.h"
#include "game/gui/window_effects.h"
#include "game/world/background_widget.h"
#include "game/world/brick_template_renderer_widget.h"
#include "game/world/special/special_objects_factory.h"

namespace tarn {

namespace {

std::vector<StartUpRegistration>& Registrations() {
    static std::vector<StartUpRegistration> registrations;
    return registrations;
}

/// A registration object, constructed in its place, and the type it registered.
template <typename Registrar>
struct Row {
    Row(RegistrationFactory factory, const wchar_t* typeName) { Registrations().push_back({factory, typeName}); }
    Registrar registrar;
};

/// The types a registration function entered into its factory, in the factory's order.
struct Rows {
    Rows(RegistrationFactory factory, void (*registerAll)(), const std::vector<std::wstring>& names) {
        registerAll();
        for (const std::wstring& name : names) Registrations().push_back({factory, name});
    }
};

using F = RegistrationFactory;

// The game's widgets and GUI effects.
const Row<RegisterBackgroundWidget> g_BackgroundWidget{F::Widget, L"background_not_edit_widget"};
const Row<RegisterBrickTemplateRendererWidget> g_BrickTemplateRendererWidget{F::Widget,
                                                                             L"brick_template_renderer_widget"};
const Row<RegisterWindowShowEffect> g_WindowShowEffect{F::GuiEffect, L"show_window_effect"};
const Row<RegisterWindowHideEffect> g_WindowHideEffect{F::GuiEffect, L"hide_window_effect"};
const Row<RegisterFixedSliderWidget> g_FixedSliderWidget{F::Widget, L"fixed_slider_widget"};
const Row<RegisterFixedTableWidget> g_FixedTableWidget{F::Widget, L"fixed_table_widget"};
const Row<RegisterParticleWidget> g_ParticleWidget{F::Widget, L"particle_widget"};
// The special objects.
const Rows g_SpecialObjects{F::SpecialObject, RegisterSpecialObjectTypes, CSpecialObjectsFactory::Instance().GetTypeNames()};
// The game effects.
const Rows g_GameEffects{F::GameEffect, RegisterEffectTypes, CEffectsFactory::Instance().GetTypeNames()};
// The level widget.
const Row<RegisterLevelWidget> g_LevelWidget{F::Widget, L"tarn_level_widget"};
// The editors' widgets.
const Row<bge::RegisterPanelWidget> g_PanelWidget{F::Widget, L"panel_widget"};
const Row<bge::RegisterTimeLineWidget> g_TimeLineWidget{F::Widget, L"timeline_widget"};
const Row<be::RegisterImageListWidget> g_ImageListWidget{F::Widget, L"image_list_widget"};
const Row<le::RegisterViewWidget> g_ViewWidget{F::Widget, L"tarn_le_view_widget"};
const Row<le::RegisterObjectsWidget> g_ObjectsWidget{F::Widget, L"tarn_le_objects_widget"};
const Row<le::RegisterPanelWidget> g_LevelEditorPanelWidget{F::Widget, L"le_panel_widget"};
const Row<le::RegisterSpecialObjectWidget> g_SpecialObjectWidget{F::Widget, L"special_object_widget"};

// The property dialogs that the special objects' parameter blocks open in the level editor; every
// dialog's edit refits the selection frame of the editor that opened it.
const struct EditorDialogs {
    EditorDialogs() {
        le::InstallSpecialObjectDialogs();
        le::SetSelectionRefit([](le::CLevelEditorMainWindow* owner) {
            if (owner) owner->RefitSelectionFrame();
        });
    }
} g_EditorDialogs;

// The script interfaces: the game's in the main state and in every level state, then the editors' the
// game runs (the brick-template editor's `tarn.be`, then `tarn.le` with the level editor's window)
// and the background editor's (`tarn.bge`).
const struct ScriptRegistrations {
    ScriptRegistrations() {
        AddScriptRegistration(ScriptTable::MainState, &DeclareGameBindings);
        AddScriptRegistration(ScriptTable::LevelState, &InsertLevelBindings);
        AddScriptRegistration(false, &be::RegisterBindings);
        le::SetMainWindowClass(&le::DeclareMainWindowClass<le::CLevelEditorMainWindow>);
        AddScriptRegistration(false, &le::RegisterBindings);
        AddScriptRegistration(true, &bge::RegisterBindings);
    }
} g_ScriptRegistrations;

// The editors' change windows of the brick effect data, opened by the records themselves.
const struct ChangeWindowMakers {
    ChangeWindowMakers() { be::InstallEffectDataWindowMakers(); }
} g_ChangeWindowMakers;

}  // namespace

const std::vector<StartUpRegistration>& GetStartUpRegistrations() { return Registrations(); }

}  // namespace tarn
