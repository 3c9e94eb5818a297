// A player profile of this installation with its progress: per campaign and per difficulty the numbers
// of the last saved game, the campaign of the last unfinished game, and the help bubbles already shown.
// Profiles live in the profile manager and are read from and written to "saves\saves.xml".
#pragma once

#include <list>
#include <set>
#include <string>

#include "engine/base/tracked_object.h"
#include "game/common/system_time.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// Progress in one difficulty of one campaign.
struct DifficultyLevelInfo {
    /// "Easy" ... "Expert".
    std::wstring Id;
    int TotalLevelsFinished = 0;
    int GemsColected = 0;
    int LifesCount = 0;
    int PointNumber = 0;
    /// 0-based index of the next level of the game in progress.
    int CurrentLevel = 0;
    SYSTEMTIME LastGD;

    /// One "<difficulty_level ... />" line.
    void Write(std::string& file) const;
};

/// Progress in one campaign.
class CampaignInfo {
public:
    CampaignInfo(const std::wstring& id, float rating, const std::wstring& guid)
        : Rating(rating), Id(id), GUIDStr(guid) {}

    unsigned int EnumDifficultyLevels() const { return static_cast<unsigned int>(m_Levels.size()); }
    /// Null when the index is not below the count.
    const DifficultyLevelInfo* GetDifficultyLevel(unsigned int index) const;
    /// The first record of that id, or null.
    const DifficultyLevelInfo* GetDifficultyLevel(const std::wstring& id) const;
    DifficultyLevelInfo* FindDifficultyLevel(const std::wstring& id);
    DifficultyLevelInfo& AddDifficultyLevel(const std::wstring& id);

    /// Replaces the difficulty records by those of the campaign element.
    void Load(const brio::core::CSettingsGroup& element);
    void Write(std::string& file) const;

    /// -1 when not rated.
    float Rating;
    std::wstring Id;
    std::wstring GUIDStr;

private:
    std::list<DifficultyLevelInfo> m_Levels;
};

/// Tracked: a script's handle learns when DeleteProfile removed the profile.
class CProfile : public brio::misc::CTrackedObject {
public:
    /// A new GUID, no campaigns, no last game, no shown actions, help bubbles on.
    explicit CProfile(const std::wstring& name);

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    const std::wstring& GetGUID() const { return m_GUID; }
    const std::wstring& GetLastPlayedCampaignId() const { return m_LastCampaignId; }
    const std::wstring& GetLastPlayedCampaignGUID() const { return m_LastCampaignGUID; }
    const std::wstring& GetLastPlayedDifficultyLevelId() const { return m_LastDifficultyId; }
    /// The last unfinished game; all empty when there is none.
    void SetLastGame(const std::wstring& campaignId, const std::wstring& difficultyId, const std::wstring& guid);

    bool IsShow() const { return m_Show; }
    void SetShow(bool show) { m_Show = show; }

    unsigned int EnumCampaigns() const { return static_cast<unsigned int>(m_Campaigns.size()); }
    const CampaignInfo* GetCampaign(unsigned int index) const;
    /// The first record whose Id is the id, or null.
    const CampaignInfo* GetCampaign(const std::wstring& id) const;
    const CampaignInfo* GetCampaignByGUID(const std::wstring& guid) const;
    CampaignInfo* FindCampaign(const std::wstring& id);
    /// Appends a copy, without looking for one of the same id.
    CampaignInfo& AddCampaign(const CampaignInfo& campaign);

    bool HasAction(const std::wstring& name) const { return m_Actions.count(name) != 0; }
    void AddAction(const std::wstring& name) { m_Actions.insert(name); }

    /// Reads a profile element into this freshly made profile.
    void Load(const brio::core::CSettingsGroup& element);
    void Write(std::string& file) const;

private:
    std::list<CampaignInfo> m_Campaigns;
    std::wstring m_Name;
    std::wstring m_LastCampaignId;
    std::wstring m_LastDifficultyId;
    std::wstring m_LastCampaignGUID;
    std::wstring m_GUID;
    std::set<std::wstring> m_Actions;
    bool m_Show = true;
};

}  // namespace tarn
