// Play-test statistics: one record per level played (who, which level, how long, the numbers at its
// start and end, why it stopped, the player's rating and opinion). The scripts store and send them:
// Save hands them over by calling "game_window.save_statistics". One object per process; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

namespace brio::core {
class CSettingsGroup;
}
namespace brio::lua {
class CLua;
}

namespace tarn {

class CPlayer;

class CStatistics {
public:
    enum StopReason {
        Unknown = 0,
        LevelComplete = 1,
        LevelCompleteWarpLevel = 2,
        AbortByMainMenu = 3,
        AbortByCloseButton = 4,
        LostAllLives = 5,
    };

    struct Record {
        /// Sets each member whose attribute the element has.
        void Load(const brio::core::CSettingsGroup& element);

        std::wstring PlayerName;
        std::wstring PlayerGUID;
        int Difficulty = 0;
        std::wstring CampaignName;
        std::uint32_t LevelNumber = 0;
        int LevelTime = 0;
        std::uint32_t LivesStart = 0;
        std::uint32_t LivesEnd = 0;
        std::uint32_t ScoresStart = 0;
        std::uint32_t ScoresEnd = 0;
        std::uint32_t GemsStart = 0;
        std::uint32_t GemsEnd = 0;
        int StopReason = Unknown;
        std::uint32_t Rating = 0;
        std::wstring Opinion;
    };

    /// Calls a script function by dotted name on the host, without arguments or results, reporting
    /// failures through the host.
    using CallLuaFunction = std::function<void(brio::lua::CLua& host, const char* name)>;

    /// The one object, with the script host "main" (or none); never destroyed.
    static CStatistics& Instance();

    /// The host is not owned; null: Save does nothing.
    explicit CStatistics(brio::lua::CLua* host);
    CStatistics(const CStatistics&) = delete;
    CStatistics& operator=(const CStatistics&) = delete;

    /// Opens a record for the level that starts; a record never ended before is dropped.
    void AddRecord(const CPlayer& player);
    /// The last record, or null.
    Record* GetCurrentRecord();
    const std::list<Record>& GetRecords() const { return m_Records; }
    std::list<Record>& GetRecords() { return m_Records; }
    /// Hands the records to the scripts ("game_window.save_statistics").
    void Save() const;
    void Clear() { m_Records.clear(); }
    /// Lines of "stat.txt" minus 2; 0 (logged on "core") when it cannot be opened.
    int GetCountNoSendedRecords() const;
    /// Appends the records of "properties\statistics.xml", then deletes the file.
    void Load();

    /// How Save reaches the script; until it is set, Save does nothing.
    void SetCallLuaFunction(CallLuaFunction call) { m_Call = std::move(call); }

private:
    std::list<Record> m_Records;
    brio::lua::CLua* m_Host;
    CallLuaFunction m_Call;
};

}  // namespace tarn
