// The high-score lists: tables "Global", "Local" and "Daily", each with one list per difficulty, every
// list exactly its table's size long, best score first, unearned places holding the default record.
// The game enters records into "Local" only. Kept in "saves\records.xml". One object per process.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/settings.h"

namespace tarn {

class CProfile;

struct RecordInfo {
    std::wstring Name;
    int Score = 0;
    int Gems = 0;
    std::wstring CampName;

    bool operator==(const RecordInfo& o) const {
        return Name == o.Name && Score == o.Score && Gems == o.Gems && CampName == o.CampName;
    }
};

class CRecordTable {
public:
    struct DifficultyRecords {
        std::vector<RecordInfo> Records;
        /// 1-based place of the record added last; -1 when none.
        int LastRecordPlace = -1;
    };
    using Tables = std::map<std::wstring, std::map<std::wstring, DifficultyRecords>>;

    /// The one object, built (and loaded from the current folder) on first use; never destroyed.
    static CRecordTable& Instance();

    /// Loads at once.
    CRecordTable();
    CRecordTable(const CRecordTable&) = delete;
    CRecordTable& operator=(const CRecordTable&) = delete;

    /// Base folder of "saves\records.xml", made when missing; the tables are loaded from it again.
    void SetFolder(const std::wstring& folder);
    std::wstring GetFilePath() const;
    /// The size of "Local" from the constants (records_table size, clamped to 10..100), then every
    /// list replaced by the file's; default tables when the file has none.
    void Load();
    /// Every list back to default records.
    void Reset();
    /// False (logged, old file kept) when the file cannot be written.
    bool Save() const;

    /// Enters a record into "Local"; its 1-based place, or -1 when it places nowhere.
    int AddRecord(const CProfile& profile, const std::wstring& difficultyId, int score, int gems,
                  const std::wstring& campaignName);
    /// -1 when the list is not there or empty.
    int GetMinScore(const std::wstring& tableId, const std::wstring& difficultyId) const;
    int GetLastRecordPos(const std::wstring& tableId, const std::wstring& difficultyId) const;
    /// The list, or null when the table or the difficulty is not there.
    const std::vector<RecordInfo>* GetRecords(const std::wstring& tableId, const std::wstring& difficultyId) const;
    /// That list only back to default records and no last place.
    void ClearTable(const std::wstring& tableId, const std::wstring& difficultyId);

    /// Name "$98" localised, no score, no gems, no campaign.
    static RecordInfo DefaultRecord();
    const std::map<std::wstring, int>& GetSizes() const { return m_Sizes; }
    const Tables& GetTables() const { return m_Tables; }

private:
    DifficultyRecords* FindList(const std::wstring& tableId, const std::wstring& difficultyId);
    DifficultyRecords DefaultList(int size) const;

    Tables m_Tables;
    brio::core::CSettings m_File;
    std::map<std::wstring, int> m_Sizes;
    std::vector<std::wstring> m_DifficultyIds;
    std::wstring m_Folder;
};

}  // namespace tarn
