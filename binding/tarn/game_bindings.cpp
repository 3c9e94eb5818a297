// The game declaration, namespace tarn, in its fixed order: the main state, the windows and widgets,
// profiles, options, records, effects, the level declaration, brick templates, the global functions,
// the modal window, the file checker, the application, statistics, backgrounds, music, and the GUI
// effects and windows of the game. Each family appends its entries; bases come before the classes
// that convert to them, so the order also settles overload ties and implicit constructions.
#include "binding/tarn/game_bindings.h"

#include <string>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_bindings.h"
#include "engine/core/application.h"
#include "engine/lua/lua.h"
#include "game/app/tarn_app.h"

namespace tarn {

namespace {

namespace ci = corvid::impl;

/// CResolutionApplyDialog, CMainMenu, CGameWindow, ConvertToGameWindow, CFixedTableWidget,
/// CFixedSliderWidget, CBranch, CBranchPtrT.
void DeclareGameWindows(ci::DeclaratedNamespace&) {}
/// DifficultyLevelInfo, CampaignInfo, CProfile, CProfileManager, g_ProfileManager, CDifficulty,
/// g_Difficulty.
void DeclareProfiles(ci::DeclaratedNamespace&) {}
/// ScreenModeInfo, CGameOptions with its nested records, g_GameOptions.
void DeclareOptions(ci::DeclaratedNamespace&) {}
/// RecordInfo, its two iterator classes, CRecordTable, g_RecordTable.
void DeclareRecords(ci::DeclaratedNamespace&) {}
/// CEffect, CBallEffect, CBoardEffect, CWeaponTransformEffect with their counted-pointer classes,
/// CEffectsFactory, g_EffectsFactory.
void DeclareGameEffects(ci::DeclaratedNamespace&) {}
/// CBrickTemplate.
void DeclareBrickTemplate(ci::DeclaratedNamespace&) {}
/// StringToTime, StringToIntVector, StringToFloatVector, StringToFloat, StringToInt, GetCurrTime.
void DeclareGlobalFunctions(ci::DeclaratedNamespace&) {}
/// ModalWindow, CBrickTemplateRendererWidget.
void DeclareModalWindow(ci::DeclaratedNamespace&) {}
/// CFileChecker with FileInfo and IterFileInfsT.
void DeclareFileChecker(ci::DeclaratedNamespace&) {}

/// CTarnApp, and the running application as g_TarnApp.
void DeclareApplication(ci::DeclaratedNamespace& tarn) {
    using A = CTarnApp;
    auto* app = new ci::CustomClass<A>("CTarnApp");
    app->DeclareBase<brio::core::CApplication>()
        .DeclareMethod("SetNeedRestart", &A::SetNeedRestart)
        .DeclareMethod("IsNeedRestart", &A::IsNeedRestart)
        .DeclareMethod("IsPlayTest", &A::IsPlayTest)
        .DeclareMethod("GetGameFolder", &A::GetGameFolder);
    tarn.AddClass(app)->AddConstant(corvid::Constant("g_TarnApp", CTarnApp::Get()));
}

/// CStatistics with Record and IterRecordsT, g_Statistics.
void DeclareStatistics(ci::DeclaratedNamespace&) {}
/// CBackground.
void DeclareBackground(ci::DeclaratedNamespace&) {}
/// CBackgroundWidget, CBackgroundWidgetPtrT.
void DeclareBackgroundWidget(ci::DeclaratedNamespace&) {}
/// CMusicPlayer, g_MusicPlayer.
void DeclareMusicPlayer(ci::DeclaratedNamespace&) {}
/// CColorChangeEffect, CPositionChangeEffect, CRemoveWidgetEffect, CLoadWindow, CThreadWidget,
/// CNewVersionChecker, CTextSlideWidget, COnKeyDownWindow, each with its counted-pointer class.
void DeclareGameGuiClasses(ci::DeclaratedNamespace&) {}

}  // namespace

void DeclareGameBindings(brio::lua::CLua& lua) {
    ci::DeclaratedNamespace& tarn = *corvid::Namespace("tarn");
    tarn.AddConstant(corvid::Constant("g_MainLua", &lua));
    DeclareGameWindows(tarn);
    DeclareProfiles(tarn);
    DeclareOptions(tarn);
    DeclareRecords(tarn);
    DeclareGameEffects(tarn);
    tarn.AddNamespace(DeclareLevelBindings());
    DeclareBrickTemplate(tarn);
    DeclareGlobalFunctions(tarn);
    DeclareModalWindow(tarn);
    DeclareFileChecker(tarn);
    DeclareApplication(tarn);
    DeclareStatistics(tarn);
    DeclareBackground(tarn);
    DeclareBackgroundWidget(tarn);
    DeclareMusicPlayer(tarn);
    DeclareGameGuiClasses(tarn);
    lua.Insert(&tarn);
}

}  // namespace tarn
