#include "game/level_data/campaigns.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/misc/system_utils.h"
#include "game/common/game_utils.h"
#include "game/common/save_file.h"
#include "game/level_data/record_fields.h"
#include "platform/path.h"

namespace tarn::le {

CCampaigns& CCampaigns::Instance() {
    static CCampaigns* instance = new CCampaigns;
    return *instance;
}

void CCampaigns::SetFolder(const std::wstring& path) {
    m_Folder = path;
    if (path.empty() || brio::misc::CheckExistPath(path)) return;
    CreateSaveFolder(path);
    brio::misc::SetNamedFullAccess(path, false);
}

void CCampaigns::Load() {
    if (m_Loaded) return;
    m_Campaigns.clear();
    brio::core::CSettings info;
    // The file this collection writes is a save file: damaged, it is set aside; temporaries that a
    // killed save left go. Without it the shipped counters are taken.
    const std::wstring infoPath = GetInfoPath();
    const bool exists = brio::misc::CheckExistPath(infoPath);
    const bool read = LoadSaveFile(info, infoPath, L"CampaignsInfo") || (!exists && ReadShippedInfo(info));
    if (read) {
        const brio::core::CSettingsGroup& counters = info.GetChild(L"CampaignsInfo", true);
        std::int32_t campaignId = static_cast<std::int32_t>(m_UCampaignId);
        if (ReadCounter(counters, L"ucampaignid", campaignId))
            m_UCampaignId = static_cast<std::uint32_t>(campaignId);
        else
            GetLuaLogChannel().LogFormat(brio::core::Error,
                                         "\"%s\": the campaign counter is past its range; it starts at %u",
                                         brio::misc::WideToUtf8(infoPath).c_str(), m_UCampaignId);
        ReadUnsigned(counters, L"uidfilename", m_UIdFileName);
    }
    m_InfoRead = true;
    LoadFolder(DefaultFolder);
    if (!m_Folder.empty()) LoadFolder(m_Folder);
    m_Loaded = true;
}

bool CCampaigns::ReadShippedInfo(brio::core::CSettings& info) const {
    const std::wstring shipped = brio::misc::AppendPath(DefaultFolder, InfoFileName);
    return shipped != GetInfoPath() && brio::misc::CheckExistPath(shipped) && info.LoadXml(shipped);
}

void CCampaigns::LoadFolder(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(brio::platform::NativePath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() == ".qbx" && !it->is_directory(error))
            names.push_back(brio::misc::Utf8ToWide(file.filename().string()));
    }
    std::sort(names.begin(), names.end());
    for (const std::wstring& name : names) {
        const std::wstring path = brio::misc::AppendPath(folder, name);
        const auto campaign = std::make_shared<CCampaign>();
        if (campaign->Load(path, false)) {
            m_Campaigns.push_back(campaign);
        } else {
            GetLuaLogChannel().LogFormat(brio::core::Error, "Campaign file \"%s\" is left out",
                                         brio::misc::WideToUtf8(path).c_str());
        }
    }
}

bool CCampaigns::Save(std::vector<std::wstring>* failed) {
    bool saved = WriteInfo();
    if (!saved && failed) failed->push_back(GetInfoPath());
    for (const std::shared_ptr<CCampaign>& campaign : m_Campaigns) {
        if (campaign->Save(false)) continue;
        saved = false;
        if (failed) failed->push_back(campaign->GetFilePath());
    }
    return saved;
}

bool CCampaigns::WriteInfo() const {
    if (!m_InfoRead) return true;
    char counters[96];
    std::snprintf(counters, sizeof counters, "ucampaignid=\"%u\" uidfilename=\"%u\">", m_UCampaignId, m_UIdFileName);
    const std::string text = std::string("<?xml version=\"1.0\"?>\r\n<CampaignsInfo ") + counters +
                             "\r\n</CampaignsInfo>\r\n";
    const std::wstring path = GetInfoPath();
    if (!WriteSaveFile(path, text)) return false;
    brio::misc::SetNamedFullAccess(path, false);
    return true;
}

std::wstring CCampaigns::GetInfoPath() const {
    return brio::misc::AppendPath(m_Folder.empty() ? std::wstring(DefaultFolder) : m_Folder, InfoFileName);
}

std::wstring CCampaigns::MakeFilePath() {
    const std::wstring& folder = m_Folder.empty() ? std::wstring(DefaultFolder) : m_Folder;
    std::wstring path;
    do {
        char name[32];
        std::snprintf(name, sizeof name, "%06u.qbx", m_UIdFileName++);
        path = brio::misc::AppendPath(folder, brio::misc::Utf8ToWide(name));
    } while (brio::misc::CheckExistPath(path));
    return path;
}

void CCampaigns::AddCampaign(const CCampaign& campaign, bool save) {
    if (IndexOfCampaign(campaign) >= 0) return;
    m_Campaigns.push_back(std::make_shared<CCampaign>(campaign));
    CCampaign& copy = *m_Campaigns.back();
    copy.RelinkLevels();
    if (copy.GetFilePath().empty()) copy.SetFilePath(MakeFilePath());
    if (save) copy.Save(true);
}

void CCampaigns::RemoveCampaign(const std::wstring& guid) {
    auto it = std::find_if(m_Campaigns.begin(), m_Campaigns.end(),
                           [&guid](const std::shared_ptr<CCampaign>& campaign) { return campaign->GetGUIDStr() == guid; });
    if (it == m_Campaigns.end()) return;
    if (IsWholePath((*it)->GetFilePath(), "RemoveCampaign")) brio::misc::ShDeleteFile((*it)->GetFilePath());
    m_Campaigns.erase(it);
}

CCampaign* CCampaigns::GetCampaignByGUID(const std::wstring& guid) {
    for (const std::shared_ptr<CCampaign>& campaign : m_Campaigns)
        if (campaign->GetGUIDStr() == guid) return campaign.get();
    return nullptr;
}

CCampaign* CCampaigns::GetCampaign(int index) {
    if (index < 0 || index >= EnumCampaigns()) return nullptr;
    return std::next(m_Campaigns.begin(), index)->get();
}

int CCampaigns::IndexOfCampaign(const CCampaign& campaign) const {
    int index = 0;
    for (const std::shared_ptr<CCampaign>& stored : m_Campaigns) {
        if (stored.get() == &campaign) return index;
        ++index;
    }
    return -1;
}

void CCampaigns::ClearCache() {
    for (const std::shared_ptr<CCampaign>& campaign : m_Campaigns) campaign->ClearCache();
}

}  // namespace tarn::le
