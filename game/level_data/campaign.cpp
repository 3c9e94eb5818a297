#include "game/level_data/campaign.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/settings_value.h"
#include "engine/misc/simple_archive.h"
#include "engine/misc/system_utils.h"
#include "engine/misc/xml_writer.h"
#include "game/common/game_utils.h"
#include "game/level_data/level_bounds.h"
#include "game/level_data/list_position.h"
#include "game/level_data/record_fields.h"

namespace tarn::le {

namespace {

constexpr const wchar_t* HeaderEntry = L"header";

std::string Narrow(const std::wstring& text) {
    return brio::misc::WideToUtf8(text);
}

/// Copies the entry from the open archive into the writer when the archive has it.
void CopyEntry(brio::misc::CSimpleArchiveFSReader& from, brio::misc::CSimpleArchiveWriter& to,
               const std::wstring& name) {
    unsigned char* data = nullptr;
    std::uint32_t size = 0;
    if (from.IsOpen() && from.ReadEntry(name, data, size)) to.AddEntry(name.c_str(), data, size, true);
}

}  // namespace

CCampaign::CCampaign(int)
    : m_Archive(new brio::misc::CSimpleArchiveFSReader), m_GUID(NewGUIDString()), m_LastUpdate(GetCurrTime()) {}

bool IsWholePath(const std::wstring& path, const char* what) {
    if (path.find(L'\0') == std::wstring::npos) return true;
    GetLuaLogChannel().LogFormat(brio::core::Error, "%s: the path \"%s\" holds a zero character; refused",
                                 what, Narrow(path.substr(0, path.find(L'\0'))).c_str());
    return false;
}

void CCampaign::SetFilePath(const std::wstring& path) {
    if (IsWholePath(path, "Campaign path")) m_FilePath = path;
}

bool CCampaign::Load(const std::wstring& path, bool readLevels) {
    if (!IsWholePath(path, "Campaign load")) return false;
    m_Archive->Close();
    if (!m_Archive->Open(path)) return false;
    unsigned char* text = nullptr;
    std::uint32_t size = 0;
    if (!m_Archive->ReadEntry(HeaderEntry, text, size, MaxEntrySize)) {
        m_Archive->Close();
        GetLuaLogChannel().LogString(brio::core::Error, L"Header is not present in campaign file!");
        return false;
    }
    brio::core::CSettings tree;
    const bool parsed = tree.ParseXml(reinterpret_cast<const char*>(text), size);
    std::free(text);
    if (!parsed) {
        m_Archive->Close();
        GetLuaLogChannel().LogFormat(brio::core::Error, "The header of campaign file \"%s\" is not XML",
                                     Narrow(path).c_str());
        return false;
    }
    const brio::core::CSettingsGroup& root = tree.GetFirstChild();
    if (!ReadHeader(root)) {
        m_Archive->Close();
        GetLuaLogChannel().LogFormat(brio::core::Error,
                                     "The header of campaign file \"%s\" has a counter past its range",
                                     Narrow(path).c_str());
        return false;
    }
    m_FilePath = path;
    for (const auto& child : root.GetChildren()) {
        if (child->GetId() != L"level") continue;
        m_Levels.emplace_back();
        m_Levels.back().Campaign = this;
        m_Levels.back().ReadHeader(*child, readLevels);
    }
    m_Archive->Close();
    return true;
}

void CCampaign::SetGUIDStr(const std::wstring& guid) {
    m_GUID = guid.substr(0, MaxNameLength);
}

bool CCampaign::ReadHeader(const brio::core::CSettingsGroup& root) {
    std::int32_t levelId = m_ULevelId, levelFile = m_FreeLevelFile;
    if (!ReadCounter(root, L"ulevelid", levelId) || !ReadCounter(root, L"freelevelfile", levelFile))
        return false;
    m_ULevelId = levelId;
    m_FreeLevelFile = levelFile;
    root.ReadValue(L"id", m_Id);
    if (m_Id.size() > MaxNameLength) m_Id.resize(MaxNameLength);
    root.ReadValue(L"average_rating", m_AverageRating);
    root.ReadValue(L"flags", m_Flags);
    std::wstring guid = m_GUID;
    root.ReadValue(L"guid", guid);
    SetGUIDStr(guid);
    root.ReadValue(L"bonus_brick_template", m_BonusBrickTemplate);
    m_LastUpdate = StringToTime(root.GetValue(L"last_update"));
    const std::wstring& version = root.GetValue(L"min_version");
    if (version.empty()) SetMinVersionFromProgram();
    else m_MinVersion = StringToIntVector(version);
    return true;
}

void CCampaign::SetMinVersionFromProgram() {
    const brio::core::CSettingsGroup* version = GetSettingsRoot().GetChildRef(L"version", true);
    if (!version) {
        m_MinVersion = brio::misc::Vector<int>(-1, -1);
        return;
    }
    version->ReadValue(L"x", m_MinVersion.x);
    version->ReadValue(L"y", m_MinVersion.y);
}

bool CCampaign::Save(bool force) {
    if (!force && !((m_Flags & FlagEditable) && m_Modified)) return true;
    if (!IsWholePath(m_FilePath, "Campaign save")) return false;
    const auto unfiled =
        std::count_if(m_Levels.begin(), m_Levels.end(), [](const Level& l) { return l.File.empty(); });
    if (unfiled > CounterEnd - m_FreeLevelFile) {
        // The file names would repeat: the archive stays as it is and the levels in memory.
        GetLuaLogChannel().LogFormat(
            brio::core::Error, "Campaign file \"%s\" is not written: its level file counter is at its end",
            Narrow(m_FilePath).c_str());
        return false;
    }
    brio::misc::CSimpleArchiveWriter archive;
    if (brio::misc::CheckExistPath(m_FilePath)) m_Archive->Open(m_FilePath);  // else nothing to copy
    for (Level& level : m_Levels) {
        if (level.File.empty()) {
            level.File = std::to_wstring(m_FreeLevelFile++);
        } else {
            CopyEntry(*m_Archive, archive, level.File);
            CopyEntry(*m_Archive, archive, level.ThumbnailEntryName());
        }
    }
    m_Archive->Close();
    WriteHeader(archive);
    for (Level& level : m_Levels) {
        level.Write(archive);
        level.WriteThumbnail(archive);
    }
    if (!archive.Save(m_FilePath)) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Campaign file \"%s\" could not be written",
                                     Narrow(m_FilePath).c_str());
        return false;
    }
    brio::misc::SetNamedFullAccess(m_FilePath, false);
    m_Modified = false;
    return true;
}

void CCampaign::WriteHeader(brio::misc::CSimpleArchiveWriter& archive) const {
    brio::misc::CXmlWriter writer(true);
    {
        brio::misc::CXmlElement root(writer, "campaign");
        root.Attr("ulevelid", m_ULevelId);
        root.Attr("id", m_Id);
        root.Attr("average_rating", brio::core::FloatToString(m_AverageRating));
        root.Attr("flags", m_Flags);
        root.Attr("guid", m_GUID);
        root.Attr("bonus_brick_template", m_BonusBrickTemplate);
        root.Attr("last_update", TimeToString(m_LastUpdate));
        root.Attr("min_version", IntVectorToString(m_MinVersion));
        root.Attr("freelevelfile", m_FreeLevelFile);
        for (const Level& level : m_Levels) level.WriteHeader(root);
    }
    char* text = nullptr;
    std::size_t size = 0;
    if (writer.GetBuffer(text, size)) archive.AddEntry(HeaderEntry, text, static_cast<std::uint32_t>(size), true);
}

bool CCampaign::ReadEntry(const std::wstring& name, unsigned char*& data, std::uint32_t& size) {
    if (!IsWholePath(m_FilePath, "Campaign read")) return false;
    if (!m_Archive->IsOpen() && !m_Archive->Open(m_FilePath)) return false;
    const bool read = m_Archive->ReadEntry(name, data, size, MaxEntrySize);
    m_Archive->Close();
    return read;
}

Level& CCampaign::AddLevel(const Level& level) {
    m_Levels.push_back(level);
    m_Levels.back().Campaign = this;
    return m_Levels.back();
}

void CCampaign::RemoveLevel(const Level& level) {
    m_Levels.remove_if([&level](const Level& stored) { return &stored == &level; });
}

void CCampaign::MoveLevel(const Level& level, bool towardsFront) {
    auto it = std::find_if(m_Levels.begin(), m_Levels.end(), [&level](const Level& stored) { return &stored == &level; });
    if (it == m_Levels.end()) return;
    if (towardsFront) {
        if (it == m_Levels.begin()) return;
        m_Levels.splice(std::prev(it), m_Levels, it);
    } else {
        auto next = std::next(it);
        if (next == m_Levels.end()) return;
        m_Levels.splice(it, m_Levels, next);
    }
}

int CCampaign::IndexOfLevel(const Level& level) const {
    return PositionOf(m_Levels, level);
}

Level* CCampaign::GetLevel(int index) {
    return ElementAt(m_Levels, index);
}

void CCampaign::RelinkLevels() {
    for (Level& level : m_Levels) level.Campaign = this;
}

void CCampaign::ClearCache() {
    // A modified campaign's levels may hold edits its file does not: they stay until it is saved.
    if (!m_Modified)
        for (Level& level : m_Levels) level.ClearCache();
    m_Thumbnails.clear();
}

void CCampaign::LoadLevelsThumbnails() {
    if (!m_Thumbnails.empty()) return;
    if (!m_Archive->Open(m_FilePath)) return;
    for (const Level& level : m_Levels) m_Thumbnails.push_back(level.LoadThumbnail());
    m_Archive->Close();
}

const brio::graphics::CAnimatedTexture* CCampaign::GetLevelThumbnail(int index) const {
    if (index >= 0 && index < static_cast<int>(m_Thumbnails.size())) return &m_Thumbnails[index];
    static brio::graphics::CAnimatedTexture* empty = new brio::graphics::CAnimatedTexture;
    *empty = brio::graphics::CAnimatedTexture();
    empty->SetFrames({brio::graphics::CTexture()});
    empty->SetFrameMap({0});
    return empty;
}

}  // namespace tarn::le
