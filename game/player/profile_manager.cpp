#include "game/player/profile_manager.h"

#include <algorithm>

#include <loki/Singleton.h>

#include "engine/misc/system_utils.h"
#include "game/common/game_utils.h"
#include "game/common/save_file.h"
#include "game/common/xml_attribute_writer.h"
#include "game/player/difficulty.h"
#include "game/player/game_options.h"
#include "game/player/game_window_calls.h"
#include "game/player/player.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

constexpr const wchar_t* kSavesFile = L"saves\\saves.xml";

}  // namespace

CProfileManager& CProfileManager::Instance() {
    return Loki::SingletonHolder<CProfileManager, Loki::CreateUsingNew, Loki::NoDestroy>::Instance();
}

void CProfileManager::SetFolder(const std::wstring& folder) {
    m_Folder = folder;
    CreateSaveFolder(folder);
}

std::wstring CProfileManager::GetFilePath() const {
    return brio::misc::AppendPath(m_Folder, kSavesFile);
}

void CProfileManager::Load() {
    m_Current = nullptr;
    m_Profiles.clear();
    LoadSaveFile(m_Saves, GetFilePath(), L"Profiles");
    const CSettingsGroup& profiles = m_Saves.GetChild(L"Profiles");
    for (const CSettingsGroup::Ptr& element : profiles.GetChildren()) {
        if (element->GetId() != L"profile") continue;
        m_Profiles.emplace_back(element->GetValue(L"name"));
        m_Profiles.back().Load(*element);
    }
    // An empty name chooses nobody, also when a profile has no name.
    const std::wstring& current = profiles.GetValue(L"current_profile_name");
    if (!current.empty()) SetCurrentProfile(current);
    if (!m_Current) CGameOptions::Instance().SetCurrentProfile(std::wstring());

    m_KnownActions.clear();
    for (const CSettingsGroup::Ptr& action :
         GetConstantsSettings().GetChild(L"bubble_help").GetChild(L"actions").GetChildren()) {
        m_KnownActions.insert(action->GetValue(L"name"));
    }
}

bool CProfileManager::Save() const {
    std::string file;
    WriteXmlLine(file, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    file += "<Profiles";
    WriteXmlString(file, "current_profile_name", m_Current ? m_Current->GetName() : std::wstring());
    WriteXmlString(file, "current_profile_guid", m_Current ? m_Current->GetGUID() : std::wstring());
    WriteXmlLine(file, ">");
    for (const CProfile& profile : m_Profiles) profile.Write(file);
    WriteXmlLine(file, "</Profiles>");
    return WriteSaveFile(GetFilePath(), file);
}

CProfile* CProfileManager::CreateProfile(const std::wstring& name, bool makeCurrent) {
    m_Profiles.emplace_back(name);
    CProfile* created = &m_Profiles.back();
    if (makeCurrent) SetCurrentProfile(EnumProfiles() - 1);
    return created;
}

void CProfileManager::DeleteProfile(const std::wstring& name) {
    for (auto it = m_Profiles.begin(); it != m_Profiles.end(); ++it) {
        if (it->GetName() != name) continue;
        if (m_Current && m_Current->GetName() == name) {
            m_Current = nullptr;
            CGameOptions::Instance().SetCurrentProfile(std::wstring());
        }
        m_Profiles.erase(it);
        return;
    }
}

CProfile* CProfileManager::FindProfile(const std::wstring& name) const {
    for (const CProfile& profile : m_Profiles) {
        if (profile.GetName() == name) return const_cast<CProfile*>(&profile);
    }
    return nullptr;
}

void CProfileManager::MakeCurrent(CProfile* profile) {
    if (!profile) return;
    m_Current = profile;
    CGameOptions::Instance().SetCurrentProfile(profile->GetGUID());
}

void CProfileManager::SetCurrentProfile(const std::wstring& name) {
    MakeCurrent(FindProfile(name));
}

void CProfileManager::SetCurrentProfile(unsigned int index) {
    MakeCurrent(const_cast<CProfile*>(GetProfile(index)));
}

const CProfile* CProfileManager::GetProfile(unsigned int index) const {
    if (index >= m_Profiles.size()) return nullptr;
    auto it = m_Profiles.begin();
    std::advance(it, index);
    return &*it;
}

const CProfile* CProfileManager::GetProfile(const std::wstring& name) const {
    return FindProfile(name);
}

void CProfileManager::SaveProgress(const CPlayer& player, bool gameComplete) {
    const IGameWindowCalls* window = player.GetGameWindow();
    if (!m_Current || (window && window->IsTestMode())) return;
    const std::wstring campaignId = window ? window->GetCampaignId() : std::wstring();
    const std::wstring campaignGUID = window ? window->GetCampaignGUID() : std::wstring();
    const std::wstring difficulty = CDifficulty::Instance().GetName();
    if (gameComplete) {
        m_Current->SetLastGame(std::wstring(), std::wstring(), std::wstring());
    } else {
        m_Current->SetLastGame(campaignId, difficulty, campaignGUID);
    }
    CampaignInfo* campaign = m_Current->FindCampaign(campaignId);
    if (!campaign) campaign = &m_Current->AddCampaign(CampaignInfo(campaignId, -1.0f, campaignGUID));
    DifficultyLevelInfo* level = campaign->FindDifficultyLevel(difficulty);
    if (!level) level = &campaign->AddDifficultyLevel(difficulty);
    level->LifesCount = std::max(player.GetLives(), 0);  // a lost game has -1, a script's count may be less
    level->PointNumber = player.GetScore();
    level->GemsColected = player.GetGems();
    // A lost game is over: its progress holds no level to resume.
    level->CurrentLevel = player.GetLives() < 0 ? 0 : player.GetLevelIndex();
    if (player.GetLevelIndex() > level->TotalLevelsFinished) level->TotalLevelsFinished = player.GetLevelIndex();
    level->LastGD = GetCurrTime();
    Save();
}

}  // namespace tarn
