#include "game/player/profile.h"

#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/common/xml_attribute_writer.h"
#include "game/common/xml_value_reader.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

template <typename Record, typename Key>
Record* FindFirst(std::list<Record>& records, const std::wstring& key, Key Record::*member) {
    for (Record& record : records) {
        if (record.*member == key) return &record;
    }
    return nullptr;
}

template <typename Record>
const Record* AtIndex(const std::list<Record>& records, unsigned int index) {
    if (index >= records.size()) return nullptr;
    auto it = records.begin();
    std::advance(it, index);
    return &*it;
}

}  // namespace

// --- DifficultyLevelInfo ---

void DifficultyLevelInfo::Write(std::string& file) const {
    file += "<difficulty_level";
    WriteXmlString(file, "id", Id);
    WriteXmlInt(file, "levels_fineshed", TotalLevelsFinished);
    WriteXmlInt(file, "current_game_last_level", CurrentLevel);
    WriteXmlInt(file, "gems_colected", GemsColected);
    WriteXmlInt(file, "lifes_count", LifesCount);
    WriteXmlInt(file, "points_numer", PointNumber);
    WriteXmlRaw(file, "lastgd", TimeToString(LastGD));
    WriteXmlLine(file, "/>");
}

// --- CampaignInfo ---

const DifficultyLevelInfo* CampaignInfo::GetDifficultyLevel(unsigned int index) const {
    return AtIndex(m_Levels, index);
}

const DifficultyLevelInfo* CampaignInfo::GetDifficultyLevel(const std::wstring& id) const {
    return const_cast<CampaignInfo*>(this)->FindDifficultyLevel(id);
}

DifficultyLevelInfo* CampaignInfo::FindDifficultyLevel(const std::wstring& id) {
    return FindFirst(m_Levels, id, &DifficultyLevelInfo::Id);
}

DifficultyLevelInfo& CampaignInfo::AddDifficultyLevel(const std::wstring& id) {
    m_Levels.emplace_back();
    m_Levels.back().Id = id;
    return m_Levels.back();
}

void CampaignInfo::Load(const CSettingsGroup& element) {
    m_Levels.clear();
    for (const CSettingsGroup::Ptr& child : element.GetChild(L"difficulty_levels").GetChildren()) {
        if (child->GetId() != L"difficulty_level") continue;
        DifficultyLevelInfo& level = AddDifficultyLevel(child->GetValue(L"id"));
        level.GemsColected = GetXmlInt(*child, L"gems_colected");
        level.LifesCount = GetXmlInt(*child, L"lifes_count");
        level.PointNumber = GetXmlInt(*child, L"points_numer");
        level.TotalLevelsFinished = GetXmlInt(*child, L"levels_fineshed");
        level.CurrentLevel = GetXmlInt(*child, L"current_game_last_level");
        level.LastGD = StringToTime(child->GetValue(L"lastgd"));
    }
}

void CampaignInfo::Write(std::string& file) const {
    file += "<campaign";
    WriteXmlString(file, "name", Id);
    WriteXmlFloat(file, "rating", Rating);
    WriteXmlString(file, "guid", GUIDStr);
    WriteXmlLine(file, ">");
    WriteXmlLine(file, "<difficulty_levels>");
    for (const DifficultyLevelInfo& level : m_Levels) level.Write(file);
    WriteXmlLine(file, "</difficulty_levels>");
    WriteXmlLine(file, "</campaign>");
}

// --- CProfile ---

CProfile::CProfile(const std::wstring& name) : m_Name(name), m_GUID(NewGUIDString()) {}

void CProfile::SetLastGame(const std::wstring& campaignId, const std::wstring& difficultyId,
                           const std::wstring& guid) {
    m_LastCampaignId = campaignId;
    m_LastDifficultyId = difficultyId;
    m_LastCampaignGUID = guid;
}

const CampaignInfo* CProfile::GetCampaign(unsigned int index) const {
    return AtIndex(m_Campaigns, index);
}

const CampaignInfo* CProfile::GetCampaign(const std::wstring& id) const {
    return const_cast<CProfile*>(this)->FindCampaign(id);
}

const CampaignInfo* CProfile::GetCampaignByGUID(const std::wstring& guid) const {
    return FindFirst(const_cast<CProfile*>(this)->m_Campaigns, guid, &CampaignInfo::GUIDStr);
}

CampaignInfo* CProfile::FindCampaign(const std::wstring& id) {
    return FindFirst(m_Campaigns, id, &CampaignInfo::Id);
}

CampaignInfo& CProfile::AddCampaign(const CampaignInfo& campaign) {
    m_Campaigns.push_back(campaign);
    return m_Campaigns.back();
}

void CProfile::Load(const CSettingsGroup& element) {
    if (!element.GetValue(L"guid").empty()) m_GUID = element.GetValue(L"guid");
    m_Campaigns.clear();
    if (const CSettingsGroup* last = element.GetChildRef(L"last_game_info")) {
        SetLastGame(last->GetValue(L"camapign_id"), last->GetValue(L"dif_level_id"), last->GetValue(L"camapign_GUID"));
    } else {
        m_LastCampaignId.clear();
        m_LastDifficultyId.clear();
    }
    for (const CSettingsGroup::Ptr& child : element.GetChild(L"campaigns").GetChildren()) {
        if (child->GetId() != L"campaign") continue;
        CampaignInfo& campaign = AddCampaign(
            CampaignInfo(child->GetValue(L"name"), GetXmlFloat(*child, L"rating"), child->GetValue(L"guid")));
        campaign.Load(*child);
    }
    if (const CSettingsGroup* help = element.GetChildRef(L"bubble_help")) {
        ReadXmlBool(*help, L"show", m_Show);
        for (const CSettingsGroup::Ptr& child : help->GetChild(L"actions").GetChildren()) {
            if (child->GetId() == L"action") AddAction(child->GetValue(L"name"));
        }
    }
}

void CProfile::Write(std::string& file) const {
    file += "<profile";
    WriteXmlString(file, "name", m_Name);
    WriteXmlString(file, "guid", m_GUID);
    WriteXmlLine(file, ">");
    file += "<last_game_info";
    WriteXmlString(file, "camapign_id", m_LastCampaignId);
    WriteXmlString(file, "dif_level_id", m_LastDifficultyId);
    WriteXmlString(file, "camapign_GUID", m_LastCampaignGUID);
    WriteXmlLine(file, "/>");
    WriteXmlLine(file, "<campaigns>");
    for (const CampaignInfo& campaign : m_Campaigns) campaign.Write(file);
    WriteXmlLine(file, "</campaigns>");
    file += "<bubble_help ";
    WriteXmlBool(file, "show", m_Show);
    WriteXmlLine(file, " >");
    WriteXmlLine(file, "<actions>");
    for (const std::wstring& action : m_Actions) {
        file += "<action";
        WriteXmlString(file, "name", action);
        WriteXmlLine(file, "/>");
    }
    WriteXmlLine(file, "</actions>");
    WriteXmlLine(file, "</bubble_help>");
    WriteXmlLine(file, "</profile>");
}

}  // namespace tarn
