// The families of the game declaration (namespace tarn of the main state), each appending its
// classes, functions and singleton namespaces in the order DeclareGameBindings gives.
#pragma once

#include "binding/corvid/corvid.h"

namespace tarn::binding {

/// ScreenModeInfo, CGameOptions with UpdateOptions (and its NewVersionInfo), SendingOptions and
/// DownloadOptions (and its ViewedCampaign), then g_GameOptions.
void DeclareOptions(corvid::impl::DeclaratedNamespace& tarn);
/// CResolutionApplyDialog, CMainMenu, CGameWindow, ConvertToGameWindow, CFixedTableWidget,
/// CFixedSliderWidget, CBranch, CBranchPtrT.
void DeclareGameWindows(corvid::impl::DeclaratedNamespace& tarn);
/// ModalWindow, CBrickTemplateRendererWidget.
void DeclareModalWindow(corvid::impl::DeclaratedNamespace& tarn);
/// CBackgroundWidget, CBackgroundWidgetPtrT.
void DeclareBackgroundWidget(corvid::impl::DeclaratedNamespace& tarn);
/// CColorChangeEffect, CPositionChangeEffect, CRemoveWidgetEffect, CLoadWindow, CThreadWidget,
/// CNewVersionChecker, CTextSlideWidget, COnKeyDownWindow, each with its counted-pointer class.
void DeclareGameGuiClasses(corvid::impl::DeclaratedNamespace& tarn);
/// DifficultyLevelInfo, CampaignInfo, CProfile, CProfileManager, g_ProfileManager, CDifficulty,
/// g_Difficulty.
void DeclareProfiles(corvid::impl::DeclaratedNamespace& tarn);
/// CEffect, CBallEffect, CBoardEffect, CWeaponTransformEffect with their counted-pointer
/// classes, CEffectsFactory, g_EffectsFactory.
void DeclareGameEffects(corvid::impl::DeclaratedNamespace& tarn);
/// CBrickTemplate.
void DeclareBrickTemplate(corvid::impl::DeclaratedNamespace& tarn);
/// CTarnApp, and the running application as g_TarnApp.
void DeclareApplication(corvid::impl::DeclaratedNamespace& tarn);
/// CBackground.
void DeclareBackground(corvid::impl::DeclaratedNamespace& tarn);
/// CMusicPlayer, g_MusicPlayer.
void DeclareMusicPlayer(corvid::impl::DeclaratedNamespace& tarn);
/// RecordInfo, its two unnamed iterator classes, CRecordTable, g_RecordTable.
void DeclareRecords(corvid::impl::DeclaratedNamespace& tarn);
/// CFileChecker with FileInfo and IterFileInfsT.
void DeclareFileChecker(corvid::impl::DeclaratedNamespace& tarn);
/// CStatistics with Record and IterRecordsT, g_Statistics.
void DeclareStatistics(corvid::impl::DeclaratedNamespace& tarn);
/// StringToTime, StringToIntVector, StringToFloatVector, StringToFloat, StringToInt, GetCurrTime.
void DeclareGlobalFunctions(corvid::impl::DeclaratedNamespace& tarn);

}  // namespace tarn::binding
