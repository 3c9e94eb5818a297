#include "binding/le/campaign_bindings.h"

#include <string>

#include "binding/corvid/corvid.h"
#include "engine/graphics/animated_texture.h"
#include "engine/lua/lua.h"
#include "game/level_data/brick_template.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_object.h"

namespace tarn::le {

namespace {

namespace ci = corvid::impl;

MainWindowClassDeclarer g_MainWindowClass = nullptr;

CCampaigns& Campaigns() {
    return CCampaigns::Instance();
}

// Accessors whose script forms differ from the native ones.
std::int32_t PhysicalState(Brick& brick) {
    return brick.PhysicalState;
}
std::wstring CampaignId(const CCampaign& campaign) {
    return campaign.GetId();
}
/// A copy: the campaign's own path is no script's to keep or change.
std::wstring FilePath(const CCampaign& campaign) {
    return campaign.GetFilePath();
}
int EnumLevels(const CCampaign& campaign) {
    return campaign.EnumLevels();
}
/// A copy of the script's own (ClearCache and the campaign's removal free the thumbnails, a copy
/// keeps its surfaces); an empty texture for an index without a thumbnail, never nil.
brio::graphics::CAnimatedTexture LevelThumbnail(CCampaign& campaign, int index) {
    const brio::graphics::CAnimatedTexture* texture = campaign.GetLevelThumbnail(index);
    return texture ? *texture : brio::graphics::CAnimatedTexture();
}
// Save is a const method of both classes for scripts: a read-only campaign or collection may be
// saved. The objects scripts reach are never const themselves.
void SaveCampaign(const CCampaign& campaign, bool force) {
    const_cast<CCampaign&>(campaign).Save(force);
}
void SaveCampaigns(const CCampaigns& campaigns) {
    const_cast<CCampaigns&>(campaigns).Save();
}
int EnumCampaigns(const CCampaigns& campaigns) {
    return campaigns.EnumCampaigns();
}

ci::GenericClass* DeclareBrick() {
    auto* cls = new ci::CustomClass<Brick>("Brick");
    cls->DeclareMethod("SetTemplate", &Brick::SetTemplate)
        .DeclareMember("Template", &Brick::Template)
        .DeclareMember("Id", &Brick::Id)
        .DeclareMember("Pos", &Brick::Pos)
        .DeclareMember("Size", &Brick::Size)
        .DeclareMember("Color", &Brick::Color)
        .DeclareFreeProperty("PhysicalState", &PhysicalState)
        .DeclareMember("Mass", &Brick::Mass)
        .DeclareMember("Angle", &Brick::Angle)
        .DeclareMember("Hp", &Brick::Hp)
        .DeclareMember("Flags", &Brick::Flags)
        .DeclareMember("Score", &Brick::Score)
        .DeclareMember("LightK", &Brick::LightK);
    return cls;
}

ci::GenericClass* DeclareCampaign() {
    using C = CCampaign;
    auto* cls = new ci::CustomClass<C>("CCampaign");
    cls->AddEnumConstant("FlagPlayerRatingAviable", C::FlagPlayerRatingAviable)
        .AddEnumConstant("FlagEditable", C::FlagEditable)
        .DeclareConstructor<>()
        .DeclareMethod("Load", &C::Load)
        .DeclareMethod("Save", &SaveCampaign)
        .DeclareMethod("GetId", &CampaignId)
        .DeclareMethod("GetAverageRating", &C::GetAverageRating)
        .DeclareMethod("GetFlags", &C::GetFlags)
        .DeclareMethod("GetGUIDStr", &C::GetGUIDStr)
        .DeclareMethod("GetLastUpdate", &C::GetLastUpdate)
        .DeclareMethod("GetFilePath", &FilePath)
        .DeclareMethod("SetId", &C::SetId)
        .DeclareMethod("SetAverageRating", &C::SetAverageRating)
        .DeclareMethod("AddFlags", &C::AddFlags)
        .DeclareMethod("RemFlags", &C::RemFlags)
        .DeclareMethod("SetGUIDStr", &C::SetGUIDStr)
        .DeclareMethod("SetLastUpdate", &C::SetLastUpdate)
        .DeclareMethod("SetBonusBrickTemplate", &C::SetBonusBrickTemplate)
        .DeclareMethod("SetFilePath", &C::SetFilePath)
        .DeclareMethod("EnumLevels", &EnumLevels)
        .DeclareMethod("GetLevelThumbnail", &LevelThumbnail)
        .DeclareMethod("LoadLevelsThumbnails", &C::LoadLevelsThumbnails)
        .DeclareMethod("SetMinVersion", &C::SetMinVersion)
        .DeclareMethod("GetMinVersion", &C::GetMinVersion)
        .AddEnumConstant("FlagCanNotBeDelete", C::FlagCanNotBeDelete);
    return cls;
}

ci::GenericClass* DeclareCampaigns() {
    using C = CCampaigns;
    auto* cls = new ci::CustomClass<C>("CCampaigns");
    cls->DeclareConstructor<>()
        .DeclareMethod("GetCampaign", &C::GetCampaign)
        .DeclareMethod("RemoveCampaign", static_cast<void (C::*)(const CCampaign&)>(&C::RemoveCampaign))
        .DeclareMethod("RemoveCampaign", static_cast<void (C::*)(const std::wstring&)>(&C::RemoveCampaign))
        .DeclareMethod("GetCampaignByGUID", &C::GetCampaignByGUID)
        .DeclareMethod("MakeFilePath", &C::MakeFilePath)
        .DeclareMethod("Load", &C::Load)
        .DeclareMethod("Save", &SaveCampaigns)
        .DeclareMethod("AddCampaign", &C::AddCampaign)
        .DeclareMethod("EnumCampaigns", &EnumCampaigns)
        .DeclareMethod("ClearCache", &C::ClearCache);
    return cls;
}

}  // namespace

void SetMainWindowClass(MainWindowClassDeclarer declarer) {
    g_MainWindowClass = declarer;
}

void RegisterBindings(brio::lua::CLua& lua) {
    ci::GenericClass* campaign = DeclareCampaign();
    ci::GenericClass* campaigns = DeclareCampaigns();
    ci::GenericClass* brick = DeclareBrick();
    auto* le = corvid::Namespace("le");
    le->AddClass(campaign)
        ->AddNamespace(
            corvid::Namespace("g_Campaigns")->AddFunction(corvid::Function("Instance", &Campaigns)))
        ->AddClass(campaigns);
    if (g_MainWindowClass) le->AddClass(g_MainWindowClass());
    le->AddClass(brick);
    lua.Insert(corvid::Namespace("tarn")->AddNamespace(le));
}

}  // namespace tarn::le
