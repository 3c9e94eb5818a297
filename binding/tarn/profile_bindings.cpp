// Profiles, their campaign progress and the difficulty as scripts see them. GetProfile hands out
// const profiles: through them only the const members can be called.
#include <string>

#include "binding/tarn/game_classes.h"
#include "game/player/difficulty.h"
#include "game/player/profile.h"
#include "game/player/profile_manager.h"

namespace tarn::binding {

namespace ci = corvid::impl;

namespace {

CProfileManager& ProfileManager() { return CProfileManager::Instance(); }
CDifficulty& Difficulty() { return CDifficulty::Instance(); }

CampaignInfo* NewCampaignInfo(const std::wstring& id, const float& rating, const std::wstring& guid) {
    return new CampaignInfo(id, rating, guid);
}
DifficultyLevelInfo* FindLevelById(CampaignInfo& campaign, const std::wstring& id) {
    return campaign.FindDifficultyLevel(id);
}
CProfile* NewProfile() { return new CProfile(std::wstring()); }
CampaignInfo* FindCampaignById(CProfile& profile, const std::wstring& id) { return profile.FindCampaign(id); }
CampaignInfo* FindCampaignByGuid(CProfile& profile, const std::wstring& guid) {
    return const_cast<CampaignInfo*>(profile.GetCampaignByGUID(guid));  // the profile is not const
}
void AddCampaign(CProfile& profile, const CampaignInfo& campaign) { profile.AddCampaign(campaign); }
int GetDifficultyLevel(CDifficulty& difficulty) { return difficulty.GetDifficultyLevel(); }
// Scripts get no result: a failed write is logged by the manager.
void SaveProfiles(const CProfileManager& manager) { manager.Save(); }

ci::GenericClass* DeclareDifficultyLevelInfo() {
    using D = DifficultyLevelInfo;
    auto* cls = new ci::CustomClass<D>("DifficultyLevelInfo");
    cls->DeclareMember("Id", &D::Id)
        .DeclareMember("TotalLevelsFinished", &D::TotalLevelsFinished)
        .DeclareMember("GemsColected", &D::GemsColected)
        .DeclareMember("LifesCount", &D::LifesCount)
        .DeclareMember("PointNumber", &D::PointNumber)
        .DeclareMember("LastGD", &D::LastGD)
        .DeclareMember("CurrentLevel", &D::CurrentLevel);
    return cls;
}

ci::GenericClass* DeclareCampaignInfo() {
    using C = CampaignInfo;
    auto* cls = new ci::CustomClass<C>("CampaignInfo");
    cls->DeclareFactoryConstructor<&NewCampaignInfo>()
        .DeclareMember("Id", &C::Id)
        .DeclareMember("Rating", &C::Rating)
        .DeclareMember("GUIDStr", &C::GUIDStr)
        .DeclareMethod("EnumDifficultyLevels", &C::EnumDifficultyLevels)
        .DeclareMethod("GetDifficultyLevel",
                       static_cast<const DifficultyLevelInfo* (C::*)(unsigned int) const>(&C::GetDifficultyLevel))
        .DeclareMethod("GetDifficultyLevel", &FindLevelById);
    return cls;
}

ci::GenericClass* DeclareProfile() {
    using P = CProfile;
    auto* cls = new ci::CustomClass<P>("CProfile");
    cls->DeclareFactoryConstructor<&NewProfile>()
        .DeclareMethod("EnumCampaigns", &P::EnumCampaigns)
        .DeclareMethod("GetGUID", &P::GetGUID)
        .DeclareMethod("SetName", &P::SetName)
        .DeclareMethod("GetName", &P::GetName)
        .DeclareMethod("GetLastPlayedCampaignId", &P::GetLastPlayedCampaignId)
        .DeclareMethod("GetLastPlayedCampaignGUID", &P::GetLastPlayedCampaignGUID)
        .DeclareMethod("GetCampaign", static_cast<const CampaignInfo* (P::*)(unsigned int) const>(&P::GetCampaign))
        .DeclareMethod("GetCampaign", &FindCampaignById)
        .DeclareMethod("AddCampaign", &AddCampaign)
        .DeclareMethod("GetCampaignByGUID", &FindCampaignByGuid)
        .DeclareMethod("GetLastPlayedDifficultyLevelId", &P::GetLastPlayedDifficultyLevelId)
        .DeclareMethod("IsShow", &P::IsShow)
        .DeclareMethod("SetShow", &P::SetShow);
    return cls;
}

ci::GenericClass* DeclareProfileManager() {
    using M = CProfileManager;
    auto* cls = new ci::CustomClass<M>("CProfileManager");
    cls->DeclareMethod("Save", &SaveProfiles)
        .DeclareMethod("SetCurrentProfile", static_cast<void (M::*)(const std::wstring&)>(&M::SetCurrentProfile))
        .DeclareMethod("SetCurrentProfile", static_cast<void (M::*)(unsigned int)>(&M::SetCurrentProfile))
        .DeclareMethod("EnumProfiles", &M::EnumProfiles)
        .DeclareMethod("GetProfile", static_cast<const CProfile* (M::*)(unsigned int) const>(&M::GetProfile))
        .DeclareMethod("GetProfile", static_cast<const CProfile* (M::*)(const std::wstring&) const>(&M::GetProfile))
        .DeclareMethod("GetCurrentProfile", +[](M& manager) { return manager.GetCurrentProfile(); })
        .DeclareMethod("DeleteProfile", &M::DeleteProfile)
        .DeclareMethod("CreateProfile", &M::CreateProfile);
    return cls;
}

ci::GenericClass* DeclareDifficulty() {
    auto* cls = new ci::CustomClass<CDifficulty>("CDifficulty");
    cls->AddEnumConstant("DifficultyEasy", 0)
        .AddEnumConstant("DifficultyNormal", 1)
        .AddEnumConstant("DifficultyHard", 2)
        .AddEnumConstant("DifficultyExpert", 3)
        .DeclareConstructor<>()
        .DeclareMethod("GetDifficultyLevel", &GetDifficultyLevel)
        .DeclareMethod("SetDifficultyLevel", &CDifficulty::SetDifficultyLevel);
    return cls;
}

}  // namespace

void DeclareProfiles(ci::DeclaratedNamespace& tarn) {
    tarn.AddClass(DeclareDifficultyLevelInfo())
        ->AddClass(DeclareCampaignInfo())
        ->AddClass(DeclareProfile())
        ->AddClass(DeclareProfileManager())
        ->AddNamespace(corvid::Namespace("g_ProfileManager")->AddFunction(corvid::Function("Instance", &ProfileManager)))
        ->AddClass(DeclareDifficulty())
        ->AddNamespace(corvid::Namespace("g_Difficulty")->AddFunction(corvid::Function("Instance", &Difficulty)));
}

}  // namespace tarn::binding
