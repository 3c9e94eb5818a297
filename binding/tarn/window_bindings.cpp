// The game's own windows, widgets and GUI effects as scripts see them, with the counted-pointer
// classes of those that native code holds, and the functions ConvertToGameWindow and ModalWindow.
#include <stdexcept>

#include <boost/intrusive_ptr.hpp>

#include "binding/gui/gui_classes.h"
#include "binding/tarn/game_classes.h"
#include "binding/tarn/level_classes.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/image.h"
#include "engine/gui/effect.h"
#include "engine/gui/window.h"
#include "game/app/branch.h"
#include "game/common/game_utils.h"
#include "game/app/game_window.h"
#include "game/app/load_window.h"
#include "game/app/main_menu.h"
#include "game/gui/fixed_slider_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/gui/new_version_checker.h"
#include "game/gui/on_key_down_window.h"
#include "game/gui/resolution_apply_dialog.h"
#include "game/gui/text_slide_widget.h"
#include "game/level_data/campaigns.h"
#include "game/gui/thread_widget.h"
#include "game/render/widget_effects.h"
#include "game/world/background_widget.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::binding {

namespace {

/// The level index is checked as the script's number, before it narrows to int: an index outside a
/// known campaign is refused. A GUID that names no campaign reaches the window, which plays nothing.
bool InitGame(CGameWindow& window, const std::wstring& guid, double levelIndex, int score, int gems,
              int lives) {
    const le::CCampaign* campaign = le::CCampaigns::Instance().GetCampaignByGUID(guid);
    const int count = campaign ? campaign->EnumLevels() : 0;
    const bool inside = levelIndex >= 0 && levelIndex < count;
    if (campaign && !inside) throw std::out_of_range("level index outside the campaign");
    return window.InitGame(guid, inside ? static_cast<int>(levelIndex) : -1, score, gems, lives);
}

using brio::gui::CBaseWindow;
using brio::gui::CWidget;
using brio::gui::CWindow;
using brio::gui::binding::DeclarePtrClass;
using Vector = brio::misc::Vector<float>;

/// A game window for normal play (not the level editor's test play).
CGameWindow* NewGameWindow() { return new CGameWindow(false); }

/// The window as a game window; nil for no window or one of another kind.
CGameWindow* ConvertToGameWindow(CBaseWindow* window) { return dynamic_cast<CGameWindow*>(window); }

template <class T>
ci::CustomClass<T>* Widget(const char* name) {
    auto* cls = new ci::CustomClass<T>(name);
    if constexpr (std::is_base_of_v<brio::gui::CEffect, T>)
        cls->template DeclareBase<brio::gui::CEffect>();
    else if constexpr (std::is_base_of_v<CThreadWidget, T> && !std::is_same_v<T, CThreadWidget>)
        cls->template DeclareBase<CThreadWidget>();
    else if constexpr (std::is_base_of_v<CWindow, T>)
        cls->template DeclareBase<CWindow>();
    else
        cls->template DeclareBase<CWidget>();
    return cls;
}

template <class T>
void AddWithPtr(ci::DeclaratedNamespace& tarn, ci::CustomClass<T>* cls) {
    tarn.AddClass(cls)->AddClass(DeclarePtrClass<T>(cls->GetName().c_str()));
}

ci::GenericClass* DeclareFixedTable() {
    using F = CFixedTableWidget;
    auto* cls = Widget<F>("CFixedTableWidget");
    cls->DeclareConstructor<>()
        .AddEnumConstant("FlagCellEnabled", 1)
        .AddEnumConstant("FlagCellVisible", 2)
        .AddEnumConstant("FlagCellShowHint", 4)
        .AddEnumConstant("ModeNoSelect", 1)
        .AddEnumConstant("ModeClickSelect", 2)
        .AddEnumConstant("ModeOverSelect", 3)
        .DeclareMethod("GetSizeInCells", &F::GetSizeInCells)
        .DeclareMethod("GetSelectedCell", &F::GetSelectedCell)
        .DeclareMethod("GetCellSize", &F::GetCellSize)
        .DeclareMethod("AddRow", &F::AddRow)
        .DeclareMethod("SetFlagToCell", &F::SetFlagToCell)
        .DeclareMethod("SetFlagsToCell", &F::SetFlagsToCell)
        .DeclareMethod("SetHintToCell", &F::SetHintToCell)
        .DeclareMethod("SetVisibleSizeInCells", &F::SetVisibleSizeInCells)
        .DeclareMethod("SetSelectMode", &F::SetSelectMode)
        .DeclareMethod("GetSelectMode", &F::GetSelectMode)
        .DeclareMethod("SetSelectedCell", &F::SetSelectedCell)
        .DeclareMethod("GetCell", static_cast<const CWidget* (F::*)(int, int) const>(&F::GetCell))
        .DeclareMethod("GetCell", static_cast<CWidget* (F::*)(int, int)>(&F::GetCell));
    return cls;
}

void SetSliderValue(CFixedSliderWidget& slider, int value, bool notify) { slider.SetValue(value, notify); }
void LoadWidget(CBackgroundWidget& widget, const brio::core::CSettingsGroup& group,
                const brio::core::CSettingsGroup& templates) {
    widget.Load(group, templates);  // virtual: the background widget's own load runs
}
void Detect(CTextSlideWidget& widget, const std::wstring& text, const std::wstring& font) { widget.Detect(text, font); }

}  // namespace

void DeclareGameWindows(ci::DeclaratedNamespace& tarn) {
    auto* dialog = Widget<CResolutionApplyDialog>("CResolutionApplyDialog");
    dialog->DeclareConstructor<const std::wstring&, float>();
    auto* menu = Widget<CMainMenu>("CMainMenu");
    menu->DeclareConstructor<>();
    using G = CGameWindow;
    auto* game = Widget<G>("CGameWindow");
    game->DeclareFactoryConstructor<&NewGameWindow>()
        .DeclareMethod("GetCampaignId", +[](G& window) { return window.GetCampaignId(); })
        .DeclareMethod("GetCampaignGUID", +[](G& window) { return window.GetCampaignGUID(); })
        .DeclareMethod("GetLevelIndex", +[](G& window) { return window.GetLevelIndex(); })
        .DeclareMethod("PauseGame", &G::PauseGame)
        .DeclareMethod("AddLivesToPlayer", &G::AddLivesToPlayer)
        .DeclareMethod("SetShowDifDialog", &G::SetShowDifDialog)
        .DeclareMethod("InitGame", &InitGame)
        .DeclareMethod("ShowOptionsOnNextUpdate", &G::ShowOptionsOnNextUpdate);
    auto* slider = Widget<CFixedSliderWidget>("CFixedSliderWidget");
    slider
        ->DeclareConstructor<const brio::graphics::CImage&, const brio::graphics::CImage&,
                             const brio::graphics::CImage&, const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetValue", &SetSliderValue)
        .DeclareMethod("GetValue", &CFixedSliderWidget::GetValue);
    tarn.AddClass(dialog)
        ->AddClass(menu)
        ->AddClass(game)
        ->AddFunction(corvid::Function("ConvertToGameWindow", &ConvertToGameWindow))
        ->AddClass(DeclareFixedTable())
        ->AddClass(slider);
    auto* branch = Widget<CBranch>("CBranch");
    branch->DeclareConstructor<const std::wstring&, const std::wstring&, const std::wstring&>();
    AddWithPtr(tarn, branch);
}

void DeclareModalWindow(ci::DeclaratedNamespace& tarn) {
    auto* renderer = Widget<CBrickTemplateRendererWidget>("CBrickTemplateRendererWidget");
    renderer->DeclareConstructor<>();
    tarn.AddFunction(corvid::Function("ModalWindow", &tarn::ModalWindow))->AddClass(renderer);
}

void DeclareBackgroundWidget(ci::DeclaratedNamespace& tarn) {
    using B = CBackgroundWidget;
    auto* cls = Widget<B>("CBackgroundWidget");
    cls->DeclareConstructor<>()
        .DeclareMethod("SetBackgroundId", &B::SetBackgroundId)
        .DeclareMethod("GetBackgroundId", &B::GetBackgroundId)
        .DeclareMethod("Load", &LoadWidget)
        .DeclareMethod("Play", &B::Play)
        .DeclareMethod("Reset", &B::Reset)
        .DeclareMethod("Stop", &B::Stop)
        .DeclareMethod("Pause", &B::Pause);
    AddWithPtr(tarn, cls);
}

void DeclareGameGuiClasses(ci::DeclaratedNamespace& tarn) {
    auto* color = Widget<CColorChangeEffect>("CColorChangeEffect");
    color->DeclareConstructor<brio::graphics::Color&, float, float>();
    AddWithPtr(tarn, color);
    auto* position = Widget<CPositionChangeEffect>("CPositionChangeEffect");
    position->DeclareConstructor<Vector&, float, float>();
    AddWithPtr(tarn, position);
    auto* remove = Widget<CRemoveWidgetEffect>("CRemoveWidgetEffect");
    remove->DeclareConstructor<float>();
    AddWithPtr(tarn, remove);
    auto* load = Widget<CLoadWindow>("CLoadWindow");
    load->DeclareConstructor<>();
    AddWithPtr(tarn, load);
    auto* thread = Widget<CThreadWidget>("CThreadWidget");
    thread->DeclareConstructor<const std::wstring&>();
    AddWithPtr(tarn, thread);
    auto* checker = Widget<CNewVersionChecker>("CNewVersionChecker");
    checker->DeclareConstructor<const std::wstring&, const std::wstring&, const brio::misc::Vector<int>&>();
    AddWithPtr(tarn, checker);
    auto* slide = Widget<CTextSlideWidget>("CTextSlideWidget");
    slide->DeclareConstructor<>().DeclareMethod("Detect", &Detect);
    AddWithPtr(tarn, slide);
    auto* keys = Widget<COnKeyDownWindow>("COnKeyDownWindow");
    keys->DeclareConstructor<>();
    AddWithPtr(tarn, keys);
}

}  // namespace tarn::binding
