// The process's collection of campaigns: every "*.qbx" archive of the default campaigns folder and
// of the user's folder, read once, and the counters of new campaign names and archive numbers kept
// in "misc.xml" in the folder new archives go to (the user's when set, else the default one).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/level_data/campaign.h"

namespace brio::core {
class CSettings;
}

namespace tarn::le {

class CCampaigns {
public:
    /// Relative to the current folder.
    static constexpr const wchar_t* DefaultFolder = L"properties/campaigns";
    static constexpr const wchar_t* InfoFileName = L"misc.xml";

    /// The process's collection, made on first use.
    static CCampaigns& Instance();
    /// An empty collection of its own (tools and tests); the game uses Instance.
    CCampaigns() = default;
    CCampaigns(const CCampaigns&) = delete;
    CCampaigns& operator=(const CCampaigns&) = delete;

    /// The user's campaigns folder, made with its parents when nothing exists there.
    void SetFolder(const std::wstring& path);
    const std::wstring& GetFolder() const { return m_Folder; }
    /// Reads the counters and every campaign, once; archives that are no campaign are left out.
    void Load();
    /// WriteInfo, then every modified editable campaign. False when the info file or a campaign could
    /// not be written (each such file's path is added to failed when given).
    bool Save(std::vector<std::wstring>* failed = nullptr);
    /// Writes the counters into "misc.xml"; nothing (true) before the first Load, whose counters would
    /// be replaced by the defaults. False when the file could not be written.
    bool WriteInfo() const;
    /// "misc.xml" of the user's folder when one is set, else of the default folder.
    std::wstring GetInfoPath() const;
    /// The path of the next archive number that no file has yet.
    std::wstring MakeFilePath();
    /// Appends a copy of the campaign (a path given when it has none); with save it is written.
    void AddCampaign(const CCampaign& campaign, bool save);
    /// Deletes the archive of the first campaign of that GUID and removes it; whoever holds it
    /// (CCampaignHold) keeps it alive until letting go.
    void RemoveCampaign(const std::wstring& guid);
    void RemoveCampaign(const CCampaign& campaign) { RemoveCampaign(campaign.GetGUIDStr()); }
    /// Null when no campaign has that GUID.
    CCampaign* GetCampaignByGUID(const std::wstring& guid);
    /// Null outside 0 .. EnumCampaigns() - 1.
    CCampaign* GetCampaign(int index);
    int EnumCampaigns() const { return static_cast<int>(m_Campaigns.size()); }
    /// -1 when the campaign is none of this collection's.
    int IndexOfCampaign(const CCampaign& campaign) const;
    /// Every campaign's level contents and thumbnails; they are read again on use.
    void ClearCache();
    /// Empties the list (the archives stay on disk); the next Load reads them again.
    void Clear() {
        m_Campaigns.clear();
        m_Loaded = false;
    }
    /// A new collection: Clear, and the counters and the user's folder are forgotten too.
    void Reset() {
        Clear();
        m_UCampaignId = 1;
        m_UIdFileName = 1;
        m_InfoRead = false;
        m_Folder.clear();
    }
    /// The next campaign number (0 .. CounterEnd, which then repeats).
    std::uint32_t NextCampaignNumber() {
        return m_UCampaignId < static_cast<std::uint32_t>(CounterEnd) ? m_UCampaignId++ : m_UCampaignId;
    }
    std::uint32_t GetUIdFileName() const { return m_UIdFileName; }
    void SetUIdFileName(std::uint32_t value) { m_UIdFileName = value; }

private:
    void LoadFolder(const std::wstring& folder);
    /// A user's first start takes the counters shipped beside the default archives, if any.
    bool ReadShippedInfo(brio::core::CSettings& info) const;

    /// Shared with the holds of the campaigns in use.
    std::list<std::shared_ptr<CCampaign>> m_Campaigns;
    /// Written back as read; the campaign number stays within 0 .. CounterEnd (it names campaigns as
    /// an int), the file number is unsigned.
    std::uint32_t m_UCampaignId = 1;
    std::uint32_t m_UIdFileName = 1;
    bool m_Loaded = false;
    /// Load has read the counters (or found no file); Clear keeps it.
    bool m_InfoRead = false;
    std::wstring m_Folder;
};

}  // namespace tarn::le
