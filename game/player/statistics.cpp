#include "game/player/statistics.h"

#include <loki/Singleton.h>

#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/lua/lua.h"
#include "engine/misc/system_utils.h"
#include "game/common/save_file.h"
#include "game/common/xml_value_reader.h"
#include "game/player/difficulty.h"
#include "game/player/game_window_calls.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "platform/path.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

constexpr const wchar_t* kStatisticsFile = L"properties\\statistics.xml";
constexpr const wchar_t* kCountFile = L"stat.txt";
constexpr const char* kSaveFunction = "game_window.save_statistics";
/// Characters a line read takes at most (a buffer of 1023 with its terminator).
constexpr std::size_t kLineBuffer = 1022;

/// The characters of the file: UTF-16 (little or big endian) after its byte-order mark, else UTF-8.
/// Each character counts once; a CR before a LF is dropped.
std::vector<char32_t> DecodeText(const std::vector<unsigned char>& bytes) {
    std::vector<char32_t> text;
    std::size_t i = 0;
    if (bytes.size() >= 2 && (bytes[0] == 0xFF || bytes[0] == 0xFE) && bytes[0] + bytes[1] == 0xFF + 0xFE) {
        const bool little = bytes[0] == 0xFF;
        for (i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(little ? char32_t(bytes[i] | bytes[i + 1] << 8) : char32_t(bytes[i] << 8 | bytes[i + 1]));
        }
    } else {
        if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
        for (; i < bytes.size(); ++i) {
            // Continuation bytes belong to the character before.
            if ((bytes[i] & 0xC0) != 0x80) text.push_back(bytes[i]);
        }
    }
    std::vector<char32_t> lines;
    lines.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == U'\r' && k + 1 < text.size() && text[k + 1] == U'\n') continue;
        lines.push_back(text[k]);
    }
    return lines;
}

}  // namespace

/// Loki creation policy: the statistics with the script host "main".
template <class T>
struct CreateWithMainHost {
    static T* Create() { return new T(brio::lua::CLua::GetLua(L"main")); }
    static void Destroy(T* object) { delete object; }
};

CStatistics& CStatistics::Instance() {
    return Loki::SingletonHolder<CStatistics, CreateWithMainHost, Loki::NoDestroy>::Instance();
}

CStatistics::CStatistics(brio::lua::CLua* host) : m_Host(host) {}

void CStatistics::Record::Load(const CSettingsGroup& element) {
    if (element.IsValue(L"player_name")) PlayerName = element.GetValue(L"player_name");
    if (element.IsValue(L"player_guid")) PlayerGUID = element.GetValue(L"player_guid");
    ReadXmlInt(element, L"difficulty", Difficulty);
    if (element.IsValue(L"campaign_name")) CampaignName = element.GetValue(L"campaign_name");
    ReadXmlUInt(element, L"level_number", LevelNumber);
    ReadXmlInt(element, L"level_time", LevelTime);
    ReadXmlUInt(element, L"lives_start", LivesStart);
    ReadXmlUInt(element, L"lives_end", LivesEnd);
    ReadXmlUInt(element, L"scores_start", ScoresStart);
    ReadXmlUInt(element, L"scores_end", ScoresEnd);
    ReadXmlUInt(element, L"gems_start", GemsStart);
    ReadXmlUInt(element, L"gems_end", GemsEnd);
    ReadXmlInt(element, L"stop_reason", StopReason);
    ReadXmlUInt(element, L"rating", Rating);
    if (element.IsValue(L"opinion")) Opinion = element.GetValue(L"opinion");
}

void CStatistics::AddRecord(const CPlayer& player) {
    if (!m_Records.empty() && m_Records.back().StopReason == Unknown) m_Records.pop_back();
    m_Records.emplace_back();
    Record& record = m_Records.back();
    if (const CProfile* profile = CProfileManager::Instance().GetCurrentProfile()) {
        record.PlayerName = profile->GetName();
        record.PlayerGUID = profile->GetGUID();
    }
    record.Difficulty = CDifficulty::Instance().GetDifficultyLevel();
    if (const IGameWindowCalls* window = player.GetGameWindow()) record.CampaignName = window->GetCampaignId();
    record.LevelNumber = static_cast<std::uint32_t>(player.GetLevelIndex());
    record.LivesStart = static_cast<std::uint32_t>(player.GetLives());
    record.ScoresStart = static_cast<std::uint32_t>(player.GetScore());
    record.GemsStart = static_cast<std::uint32_t>(player.GetGems());
}

CStatistics::Record* CStatistics::GetCurrentRecord() {
    return m_Records.empty() ? nullptr : &m_Records.back();
}

void CStatistics::Save() const {
    if (m_Host && m_Call) m_Call(*m_Host, kSaveFunction);
}

int CStatistics::GetCountNoSendedRecords() const {
    std::FILE* file = brio::platform::OpenFile(kCountFile, "rb");
    if (!file) {
        brio::core::GetLog().LogString(brio::core::Info, "can't open file 'stat.txt'");
        return 0;
    }
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof(block), file)) > 0) bytes.insert(bytes.end(), block, block + n);
    std::fclose(file);

    int lines = 0;
    std::size_t inLine = 0;
    for (const char32_t c : DecodeText(bytes)) {
        ++inLine;
        if (c == U'\n' || inLine == kLineBuffer) {
            ++lines;
            inLine = 0;
        }
    }
    if (inLine > 0) ++lines;
    return lines - 2;
}

void CStatistics::Load() {
    brio::core::CSettings tree;
    const bool read = LoadSaveFile(tree, kStatisticsFile, L"Statistics");
    for (const CSettingsGroup::Ptr& element : tree.GetChild(L"Statistics").GetChildren()) {
        if (element->GetId() != L"record") continue;
        m_Records.emplace_back();
        m_Records.back().Load(*element);
    }
    // A file that did not parse has been moved aside instead.
    if (read) brio::misc::ShDeleteFile(kStatisticsFile);
}

}  // namespace tarn
