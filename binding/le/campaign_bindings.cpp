#include "binding/le/campaign_bindings.h"

#include <string>

#include "binding/corvid/corvid.h"
#include "engine/lua/lua.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"

namespace tarn::le {

namespace {

namespace ci = corvid::impl;

CCampaigns& Campaigns() { return CCampaigns::Instance(); }
// Index and GUID lookups give nil outside the collection.
CCampaign* CampaignAt(CCampaigns& campaigns, int index) { return campaigns.GetCampaign(index); }
CCampaign* CampaignByGUID(CCampaigns& campaigns, const std::wstring& guid) { return campaigns.GetCampaignByGUID(guid); }
int EnumCampaigns(const CCampaigns& campaigns) { return campaigns.EnumCampaigns(); }
const std::wstring& CampaignId(const CCampaign& campaign) { return campaign.GetId(); }
const std::wstring& CampaignGUID(const CCampaign& campaign) { return campaign.GetGUIDStr(); }
int EnumLevels(const CCampaign& campaign) { return campaign.EnumLevels(); }

}  // namespace

void RegisterCampaignBindings(brio::lua::CLua& lua) {
    auto* campaign = new ci::CustomClass<CCampaign>("CCampaign");
    campaign->DeclareMethod("GetId", &CampaignId)
        .DeclareMethod("GetGUIDStr", &CampaignGUID)
        .DeclareMethod("EnumLevels", &EnumLevels);
    auto* campaigns = new ci::CustomClass<CCampaigns>("CCampaigns");
    campaigns->DeclareMethod("GetCampaign", &CampaignAt)
        .DeclareMethod("GetCampaignByGUID", &CampaignByGUID)
        .DeclareMethod("EnumCampaigns", &EnumCampaigns);
    auto* le = corvid::Namespace("le");
    le->AddClass(campaign)
        ->AddNamespace(corvid::Namespace("g_Campaigns")->AddFunction(corvid::Function("Instance", &Campaigns)))
        ->AddClass(campaigns);
    lua.Insert(corvid::Namespace("tarn")->AddNamespace(le));
}

}  // namespace tarn::le
