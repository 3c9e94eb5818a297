#include "game/player/record_table.h"

#include <loki/Singleton.h>

#include <algorithm>

#include "engine/misc/string_table.h"
#include "engine/misc/system_utils.h"
#include "game/common/game_utils.h"
#include "game/common/save_file.h"
#include "game/common/xml_attribute_writer.h"
#include "game/common/xml_value_reader.h"
#include "game/player/profile.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;

constexpr const wchar_t* kRecordsFile = L"saves\\records.xml";
constexpr const wchar_t* kLocalTable = L"Local";
constexpr int kFixedTableSize = 100;
constexpr int kMinLocalSize = 10;
constexpr int kMaxLocalSize = 100;

int LocalTableSize() {
    const CSettingsGroup& table = GetConstantsSettings().GetChild(L"records_table");
    int size = -1;
    ReadXmlInt(table, L"size", size);
    return std::clamp(size, kMinLocalSize, kMaxLocalSize);
}

}  // namespace

CRecordTable& CRecordTable::Instance() {
    return Loki::SingletonHolder<CRecordTable, Loki::CreateUsingNew, Loki::NoDestroy>::Instance();
}

CRecordTable::CRecordTable()
    : m_Sizes{{L"Daily", kFixedTableSize}, {L"Global", kFixedTableSize}},
      m_DifficultyIds{L"Easy", L"Normal", L"Hard", L"Expert"} {
    Load();
}

RecordInfo CRecordTable::DefaultRecord() {
    RecordInfo record;
    record.Name = brio::misc::CStringTable::Instance().FormatByStringsID(L"$98");
    return record;
}

CRecordTable::DifficultyRecords CRecordTable::DefaultList(int size) const {
    DifficultyRecords list;
    list.Records.assign(static_cast<std::size_t>(size), DefaultRecord());
    return list;
}

void CRecordTable::SetFolder(const std::wstring& folder) {
    m_Folder = folder;
    CreateSaveFolder(folder);
    Load();
}

std::wstring CRecordTable::GetFilePath() const {
    return brio::misc::AppendPath(m_Folder, kRecordsFile);
}

void CRecordTable::Reset() {
    m_Tables.clear();
    for (const auto& [tableId, size] : m_Sizes) {
        for (const std::wstring& difficulty : m_DifficultyIds) m_Tables[tableId][difficulty] = DefaultList(size);
    }
}

void CRecordTable::Load() {
    m_Sizes[kLocalTable] = LocalTableSize();
    LoadSaveFile(m_File, GetFilePath(), L"Records");
    const CSettingsGroup* tables = m_File.GetChild(L"Records").GetChildRef(L"RecordTables");
    if (!tables) {
        Reset();
        return;
    }
    m_Tables.clear();
    for (const auto& [tableId, size] : m_Sizes) {
        const CSettingsGroup* table = tables->GetChildByAttributeRef(L"RecordTable", L"id", tableId);
        for (const std::wstring& difficulty : m_DifficultyIds) {
            DifficultyRecords& list = m_Tables[tableId][difficulty];
            const CSettingsGroup* element =
                table ? table->GetChildByAttributeRef(L"difficulty_level", L"id", difficulty, true) : nullptr;
            if (element) {
                ReadXmlInt(*element, L"last_record_num", list.LastRecordPlace);
                for (const CSettingsGroup::Ptr& child : element->GetChild(L"records_list").GetChildren()) {
                    if (static_cast<int>(list.Records.size()) >= size) break;
                    if (child->GetId() != L"record") continue;
                    RecordInfo record;
                    record.Name = child->GetValue(L"name");
                    record.Score = GetXmlInt(*child, L"score");
                    record.Gems = GetXmlInt(*child, L"gems");
                    record.CampName = child->GetValue(L"camp_name");
                    list.Records.push_back(record);
                }
            }
            list.Records.resize(static_cast<std::size_t>(size), DefaultRecord());
        }
    }
}

bool CRecordTable::Save() const {
    std::string file;
    WriteXmlLine(file, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    WriteXmlLine(file, "<Records>");
    WriteXmlLine(file, "<RecordTables>");
    for (const auto& [tableId, difficulties] : m_Tables) {
        WriteXmlLine(file, "<RecordTable");
        WriteXmlString(file, "id", tableId);
        WriteXmlLine(file, ">");
        WriteXmlLine(file, "<DifficultyLevels>");
        for (const auto& [difficulty, list] : difficulties) {
            file += "<difficulty_level";
            WriteXmlString(file, "id", difficulty);
            WriteXmlInt(file, "last_record_num", list.LastRecordPlace);
            WriteXmlLine(file, ">");
            WriteXmlLine(file, "<records_list>");
            for (const RecordInfo& record : list.Records) {
                file += "<record";
                WriteXmlString(file, "name", record.Name);
                WriteXmlInt(file, "score", record.Score);
                WriteXmlInt(file, "gems", record.Gems);
                WriteXmlString(file, "camp_name", record.CampName);
                WriteXmlLine(file, "/>");
            }
            WriteXmlLine(file, "</records_list>");
            WriteXmlLine(file, "</difficulty_level>");
        }
        WriteXmlLine(file, "</DifficultyLevels>");
        WriteXmlLine(file, "</RecordTable>");
    }
    WriteXmlLine(file, "</RecordTables>");
    WriteXmlLine(file, "</Records>");
    return WriteSaveFile(GetFilePath(), file);
}

CRecordTable::DifficultyRecords* CRecordTable::FindList(const std::wstring& tableId,
                                                        const std::wstring& difficultyId) {
    if (!m_Sizes.count(tableId)) return nullptr;
    auto table = m_Tables.find(tableId);
    if (table == m_Tables.end()) return nullptr;
    auto list = table->second.find(difficultyId);
    return list == table->second.end() ? nullptr : &list->second;
}

int CRecordTable::AddRecord(const CProfile& profile, const std::wstring& difficultyId, int score, int gems,
                            const std::wstring& campaignName) {
    DifficultyRecords* list = FindList(kLocalTable, difficultyId);
    if (!list) return -1;
    std::vector<RecordInfo>& records = list->Records;
    // Bisection for the first place scoring less; equal scores stay before the new entry.
    std::size_t low = 0;
    std::size_t high = records.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (records[middle].Score >= score) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == records.size()) return -1;
    const int place = static_cast<int>(low) + 1;
    list->LastRecordPlace = place;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(low),
                   RecordInfo{profile.GetName(), score, gems, campaignName});
    records.resize(static_cast<std::size_t>(m_Sizes[kLocalTable]));
    return place;
}

int CRecordTable::GetMinScore(const std::wstring& tableId, const std::wstring& difficultyId) const {
    const std::vector<RecordInfo>* records = GetRecords(tableId, difficultyId);
    if (!records || records->empty()) return -1;
    return std::min_element(records->begin(), records->end(),
                            [](const RecordInfo& a, const RecordInfo& b) { return a.Score < b.Score; })
        ->Score;
}

int CRecordTable::GetLastRecordPos(const std::wstring& tableId, const std::wstring& difficultyId) const {
    const DifficultyRecords* list = const_cast<CRecordTable*>(this)->FindList(tableId, difficultyId);
    return list ? list->LastRecordPlace : -1;
}

const std::vector<RecordInfo>* CRecordTable::GetRecords(const std::wstring& tableId,
                                                        const std::wstring& difficultyId) const {
    const DifficultyRecords* list = const_cast<CRecordTable*>(this)->FindList(tableId, difficultyId);
    return list ? &list->Records : nullptr;
}

void CRecordTable::ClearTable(const std::wstring& tableId, const std::wstring& difficultyId) {
    if (DifficultyRecords* list = FindList(tableId, difficultyId)) *list = DefaultList(m_Sizes[tableId]);
}

}  // namespace tarn
