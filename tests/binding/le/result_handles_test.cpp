// Every bound function, method, operator and property of every kind of script state whose result a
// script keeps as a reference (a C++ reference or pointer, or a copy of a class that points into the
// object it came from): each names what keeps its object, so that a new one fails here until it does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include "binding/corvid/corvid.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/common/script_registrations.h"

namespace tarn::test {
namespace {

namespace ci = corvid::impl;

/// The states scripts run in: the game's main state, the background editor's, a level's.
std::vector<std::unique_ptr<brio::lua::CLua>> MakeStates() {
    std::vector<std::unique_ptr<brio::lua::CLua>> states;
    for (const bool backgroundEditor : {false, true}) {
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        brio::lua::RegisterEngineBindings(*lua);
        RunScriptRegistrations(*lua, ScriptTable::MainState);
        RunScriptRegistrations(*lua, backgroundEditor);
        states.push_back(std::move(lua));
    }
    auto level = std::make_unique<brio::lua::CLua>(L"", false);
    brio::lua::RegisterLevelEngineBindings(*level);
    RunScriptRegistrations(*level, ScriptTable::LevelState);
    states.push_back(std::move(level));
    return states;
}

/// What keeps the object of a result a script keeps as a reference.
enum Keeper {
    Part,       ///< a part of the object called on (or an element of a linked list of it that scripts
                ///< only add to): kept by that object's keeper while the script owns it, else sharing
                ///< its weak reference (answers "the object is gone" with it)
    Position,   ///< a position in the object called on, kept as a part and checked at every use
    Self,       ///< the object called on itself
    Singleton,  ///< an object of the run (an instance, a log channel, an interned name)
    Adopted,    ///< a new object the script owns from the call on
};

struct Listed {
    const char* name;
    Keeper keeper;
};

const Listed g_Listed[] = {
    {"CBrick.GetColor", Part},
    {"CBrick.GetRestrainDirection", Part},
    {"CLevel.GetPlayer", Part},
    {"CLevel.GetRect", Part},
    {"SafeBrickVectorT._end", Position},
    {"SafeBrickVectorT.begin", Position},
    {"SafeBrickVectorT.erase", Position},
    {"SafeBrickVectorT.insert", Position},
    {"SafeBrickVectorT.rbegin", Position},
    {"SafeBrickVectorT.rend", Position},
    {"brio.core.CApplication.GetAppDataFolder", Part},
    {"brio.core.CApplication.GetAudioManager", Part},
    {"brio.core.CApplication.GetLog", Part},
    {"brio.core.CApplication.GetRenderer", Part},
    {"brio.core.CApplication.GetResourceManager", Part},
    {"brio.core.CApplication.GetTimeManager", Part},
    {"brio.core.CResourceManager.GetFont", Part},
    {"brio.core.CResourceManager.GetSurfacePath", Singleton},
    {"brio.core.CResourceManager.GetTexture", Part},
    {"brio.core.CResourceManager.LoadSurface", Adopted},
    {"brio.core.CSettingsGroup.GetAttribute", Part},
    {"brio.core.CSettingsGroup.GetId", Part},
    {"brio.core.CSettingsGroup.GetValue", Part},
    {"brio.core.CTimer.GetId", Part},
    {"brio.core.GetLog", Singleton},
    {"brio.graphics.CAnimatedTexture.GetTexture", Part},
    {"brio.graphics.CFont.Texture", Part},
    {"brio.graphics.CImage.GetColor", Part},
    {"brio.graphics.CImage.GetRect", Part},
    {"brio.graphics.CImage.GetSourceRect", Part},
    {"brio.graphics.CImage.GetTexture", Part},
    {"brio.graphics.CImage.GetTransformationMatrix", Part},
    {"brio.graphics.CRenderer.GetColor", Part},
    {"brio.graphics.CRenderer.GetMatrix", Part},
    {"brio.graphics.CRenderer.GetScale", Part},
    {"brio.graphics.CRenderer.ResolutionsT._end", Position},
    {"brio.graphics.CRenderer.ResolutionsT.begin", Position},
    {"brio.graphics.CRenderer.ResolutionsT.erase", Position},
    {"brio.graphics.CRenderer.ResolutionsT.insert", Position},
    {"brio.graphics.CRenderer.ResolutionsT.rbegin", Position},
    {"brio.graphics.CRenderer.ResolutionsT.rend", Position},
    {"brio.graphics.CTexture.GetRect", Part},
    {"brio.graphics.GetLog", Singleton},
    {"brio.gui.CBaseWidget.GetColor", Part},
    {"brio.gui.CBaseWidget.GetId", Part},
    {"brio.gui.CBaseWidget.GetInsets", Part},
    {"brio.gui.CBaseWidget.GetOffset", Part},
    {"brio.gui.CBaseWidget.GetRotation", Part},
    {"brio.gui.CBaseWidget.GetSize", Part},
    {"brio.gui.CBaseWidget.GetWidgets", Position},
    {"brio.gui.CEditWidget.GetText", Part},
    {"brio.gui.CImageWidget.GetImage", Part},
    {"brio.gui.CLabelWidget.GetText", Part},
    {"brio.gui.CTimeLineWidget.CAnimationBarWidget.GetAnimations", Position},
    {"brio.gui.CTimeLineWidget.CAnimationBarWidget.GetKeyPoints", Position},
    {"brio.gui.CTimeLineWidget.GetAnimationBars", Position},
    {"brio.gui.CTimeLineWidget.corvid::impl::CustomClass<std::pair<boost::intrusive_ptr<brio::gui::"
     "CTimeLineWidget::CAnimationBarWidget>, boost::intrusive_ptr<brio::gui::CLabelWidget> > >.first",
     Part},
    {"brio.gui.CTimeLineWidget.corvid::impl::CustomClass<std::pair<boost::intrusive_ptr<brio::gui::"
     "CTimeLineWidget::CAnimationBarWidget>, boost::intrusive_ptr<brio::gui::CLabelWidget> > >.second",
     Part},
    {"brio.gui.CTransformationWidget.GetLocation", Part},
    {"brio.gui.CTransformationWidget.GetPivot", Part},
    {"brio.gui.CTreeWidget.CNode.GetIcon", Part},
    {"brio.gui.CTreeWidget.CNode.GetText", Part},
    {"brio.gui.CTreeWidget.SelectedNodesT._end", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.begin", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.const_iterator.__add", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.const_iterator.__sub", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.const_reverse_iterator.__add", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.const_reverse_iterator.__sub", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.erase", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.insert", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.iterator.__add", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.iterator.__sub", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.rbegin", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.rend", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.reverse_iterator.__add", Position},
    {"brio.gui.CTreeWidget.SelectedNodesT.reverse_iterator.__sub", Position},
    {"brio.gui.GetLog", Singleton},
    {"brio.gui.g_Cursor.Instance", Singleton},
    {"brio.lua.CLua.GetId", Part},
    {"brio.lua.GetLog", Singleton},
    {"brio.misc.Location.Contour", Part},
    {"brio.misc.Location.Pos", Part},
    {"brio.misc.Poly4.Point", Part},
    {"brio.misc.ProxySettings.Host", Part},
    {"brio.misc.anim.CClip.GetSize", Part},
    {"brio.misc.anim.CClipObject.GetId", Part},
    {"brio.misc.anim.CClipObject.GetKeyStates", Position},
    {"brio.misc.anim.CClipObject.KeyState.State", Part},
    {"brio.misc.anim.CClipObjectState.Color", Part},
    {"brio.misc.anim.CClipObjectState.Poly", Part},
    {"brio.misc.anim.CClipObjectState.Pos", Part},
    {"brio.misc.anim.CClipViewObject.GetClipId", Part},
    {"brio.misc.anim.CImageObject.GetImageId", Part},
    {"brio.misc.anim.CParticleObject.GetParticleId", Part},
    {"brio.misc.anim.CPath.GetPoints", Position},
    {"brio.misc.anim.CPath.GetSegments", Position},
    {"brio.misc.anim.CPath.Point.ControlPoints", Part},
    {"brio.misc.anim.CPath.Point.Pos", Part},
    {"brio.misc.g_StringTable.Instance", Singleton},
    {"std.string._end", Position},
    {"std.string.append", Self},
    {"std.string.assign", Self},
    {"std.string.begin", Position},
    {"std.string.const_iterator.__add", Position},
    {"std.string.const_iterator.__sub", Position},
    {"std.string.const_reverse_iterator.__add", Position},
    {"std.string.const_reverse_iterator.__sub", Position},
    {"std.string.erase", Self},
    {"std.string.insert", Position},
    {"std.string.iterator.__add", Position},
    {"std.string.iterator.__sub", Position},
    {"std.string.rbegin", Position},
    {"std.string.rend", Position},
    {"std.string.replace", Self},
    {"std.string.reverse_iterator.__add", Position},
    {"std.string.reverse_iterator.__sub", Position},
    {"std.wstring._end", Position},
    {"std.wstring.append", Self},
    {"std.wstring.assign", Self},
    {"std.wstring.begin", Position},
    {"std.wstring.const_iterator.__add", Position},
    {"std.wstring.const_iterator.__sub", Position},
    {"std.wstring.const_reverse_iterator.__add", Position},
    {"std.wstring.const_reverse_iterator.__sub", Position},
    {"std.wstring.erase", Self},
    {"std.wstring.insert", Position},
    {"std.wstring.iterator.__add", Position},
    {"std.wstring.iterator.__sub", Position},
    {"std.wstring.rbegin", Position},
    {"std.wstring.rend", Position},
    {"std.wstring.replace", Self},
    {"std.wstring.reverse_iterator.__add", Position},
    {"std.wstring.reverse_iterator.__sub", Position},
    {"tarn.CBackgroundWidget.GetBackgroundId", Part},
    {"tarn.CBrick.GetColor", Part},
    {"tarn.CBrick.GetRestrainDirection", Part},
    {"tarn.CBrickTemplate.GetId", Part},
    {"tarn.CBrickTemplate.GetRestrainDirection", Part},
    {"tarn.CBrickTemplate.GetSetting", Part},
    {"tarn.CBrickTemplate.GetShapeSize", Part},
    {"tarn.CFileChecker.FileInfo.Location", Part},
    {"tarn.CFileChecker.FileInfo.Name", Part},
    {"tarn.CFileChecker.GetChangedFiles", Position},
    {"tarn.CGameOptions.DownloadOptions.AddViewedCampaign", Part},
    {"tarn.CGameOptions.DownloadOptions.ViewedCampaign.GUIDStr", Part},
    {"tarn.CGameOptions.DownloadOptions.ViewedCampaign.ViewTime", Part},
    {"tarn.CGameOptions.GetDownloadOptions", Part},
    {"tarn.CGameOptions.GetSendingOptions", Part},
    {"tarn.CGameOptions.GetUpdateOptions", Part},
    {"tarn.CGameOptions.UpdateOptions.LastAttemptTime", Part},
    {"tarn.CGameOptions.UpdateOptions.NewVersionInfo.Version", Part},
    {"tarn.CGameOptions.UpdateOptions.VersionInfo", Part},
    {"tarn.CLevel.GetPlayer", Part},
    {"tarn.CLevel.GetRect", Part},
    {"tarn.CProfile.GetCampaign", Part},
    {"tarn.CProfile.GetCampaignByGUID", Part},
    {"tarn.CProfile.GetGUID", Part},
    {"tarn.CProfile.GetLastPlayedCampaignGUID", Part},
    {"tarn.CProfile.GetLastPlayedCampaignId", Part},
    {"tarn.CProfile.GetLastPlayedDifficultyLevelId", Part},
    {"tarn.CProfile.GetName", Part},
    {"tarn.CRecordTable.GetRecords", Position},
    {"tarn.CStatistics.GetCurrentRecord", Adopted},
    {"tarn.CStatistics.GetRecords", Position},
    {"tarn.CStatistics.Record.CampaignName", Part},
    {"tarn.CStatistics.Record.Opinion", Part},
    {"tarn.CStatistics.Record.PlayerGUID", Part},
    {"tarn.CStatistics.Record.PlayerName", Part},
    {"tarn.CampaignInfo.GUIDStr", Part},
    {"tarn.CampaignInfo.GetDifficultyLevel", Part},
    {"tarn.CampaignInfo.Id", Part},
    {"tarn.DifficultyLevelInfo.Id", Part},
    {"tarn.DifficultyLevelInfo.LastGD", Part},
    {"tarn.RecordInfo.CampName", Part},
    {"tarn.RecordInfo.Name", Part},
    {"tarn.SafeBrickVectorT._end", Position},
    {"tarn.SafeBrickVectorT.begin", Position},
    {"tarn.SafeBrickVectorT.erase", Position},
    {"tarn.SafeBrickVectorT.insert", Position},
    {"tarn.SafeBrickVectorT.rbegin", Position},
    {"tarn.SafeBrickVectorT.rend", Position},
    {"tarn.g_Difficulty.Instance", Singleton},
    {"tarn.g_EffectsFactory.Instance", Singleton},
    {"tarn.g_GameOptions.Instance", Singleton},
    {"tarn.g_MusicPlayer.Instance", Singleton},
    {"tarn.g_ProfileManager.Instance", Singleton},
    {"tarn.g_RecordTable.Instance", Singleton},
    {"tarn.g_Statistics.Instance", Singleton},
    {"tarn.le.Brick.Color", Part},
    {"tarn.le.Brick.Id", Part},
    {"tarn.le.Brick.Pos", Part},
    {"tarn.le.Brick.Size", Part},
    {"tarn.le.CCampaign.GetGUIDStr", Part},
    {"tarn.le.CCampaign.GetLastUpdate", Part},
    {"tarn.le.CCampaign.GetMinVersion", Part},
    {"tarn.le.g_Campaigns.Instance", Singleton},
};

/// "name: kind class" for every result a script keeps as a reference whose class is not tracked (a
/// tracked object's handles answer "the object is gone" once it is destroyed, whoever destroys it).
std::map<std::string, std::string> KeptReferences(const corvid::CHost& host) {
    std::map<std::string, std::string> found;
    const auto consider = [&](const std::string& name, const ci::ResultShape& shape) {
        // An element reference answers "the object is gone" once its container is edited.
        if (shape.kind == ci::ResultShape::Plain || shape.kind == ci::ResultShape::Element || !shape.type)
            return;
        ci::GenericClass* cls = host.FindClass(std::type_index(*shape.type));
        if (!cls || cls->IsTracked()) return;  // an unbound class is pushed as nothing
        if (shape.kind == ci::ResultShape::Copy && !cls->IsDependent()) return;  // the script's own copy
        found[name] = std::string(shape.kind == ci::ResultShape::Copy ? "position " : "reference ") +
                      cls->GetQualifiedName().c_str();
    };
    for (const auto& [type, cls] : host.GetClasses()) {
        const std::string owner = cls->GetQualifiedName().c_str();
        for (const auto& [name, overloads] : cls->GetMethods())
            for (const ci::GenericMethod* method : overloads)
                consider(owner + "." + name.c_str(), method->GetResult());
        for (const auto& [op, overloads] : cls->GetOperators())
            for (const ci::GenericMethod* method : overloads)
                consider(owner + "." + method->GetName().c_str(), method->GetResult());
        for (const auto& [name, member] : cls->GetMembers())
            consider(owner + "." + name.c_str(), member->GetResult());
    }
    for (const auto& [name, overloads] : host.GetFunctions())
        for (const ci::GenericFunction* function : overloads) consider(name.c_str(), function->GetResult());
    return found;
}

TEST(ResultHandlesTest, EveryResultKeptAsAReferenceNamesWhatKeepsItsObject) {
    std::map<std::string, std::string> found;
    for (const auto& state : MakeStates()) found.merge(KeptReferences(*state));
    std::set<std::string> listed;
    for (const Listed& entry : g_Listed) listed.insert(entry.name);
    for (const auto& [name, kind] : found)
        EXPECT_TRUE(listed.count(name))
            << name << " returns a " << kind << " that no table row names a keeper for";
    for (const std::string& name : listed)
        EXPECT_TRUE(found.count(name)) << name << " is listed but no longer kept as a reference";
}

}  // namespace
}  // namespace tarn::test
