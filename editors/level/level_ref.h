// A weak reference to a level of a campaign of the collection (CCampaigns): the level is found again
// among its campaign's levels at every use, so a holder that outlives a removed level or campaign
// gets null instead of freed memory.
//
//   CLevelRef ref(level);
//   if (Level* still = ref.Get()) still->Name = name;
#pragma once

#include <string>

#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"

namespace tarn::le {

class CLevelRef {
public:
    /// A level of no campaign of the collection refers to nothing.
    explicit CLevelRef(const Level& level) : m_Address(&level) {
        CCampaigns& campaigns = CCampaigns::Instance();
        for (int i = 0; i < campaigns.EnumCampaigns() && m_CampaignGuid.empty(); ++i)
            for (const Level& held : campaigns.GetCampaign(i)->GetLevels())
                if (&held == &level) m_CampaignGuid = campaigns.GetCampaign(i)->GetGUIDStr();
    }

    /// The level while it is still one of its campaign's, else null.
    Level* Get() const {
        CCampaign* campaign =
            m_CampaignGuid.empty() ? nullptr : CCampaigns::Instance().GetCampaignByGUID(m_CampaignGuid);
        if (!campaign) return nullptr;
        for (Level& level : campaign->GetLevels())
            if (&level == m_Address) return &level;
        return nullptr;
    }

private:
    std::wstring m_CampaignGuid;
    const Level* m_Address;  ///< compared only, never followed
};

}  // namespace tarn::le
