// A weak reference to a level of a campaign of the collection (CCampaigns): the campaign's GUID and
// the level's serial, found again among that campaign's levels at every use. A holder that outlives
// a removed level or campaign gets null, also when a level added later reuses the removed one's memory.
//
//   CLevelRef ref(level);
//   if (Level* still = ref.Get()) still->Name = name;
#pragma once

#include <cstdint>
#include <string>

#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"

namespace tarn::le {

class CLevelRef {
public:
    /// A level of no campaign of the collection refers to nothing.
    explicit CLevelRef(const Level& level) : m_Serial(level.Serial.Get()) {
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
            if (level.Serial.Get() == m_Serial) return &level;
        return nullptr;
    }

private:
    std::wstring m_CampaignGuid;
    std::uint64_t m_Serial;
};

}  // namespace tarn::le
