#include "game/player/record_table.h"

#include <gtest/gtest.h>

#include "game/player/profile.h"
#include "player_data_fixture.h"

namespace tarn::test {
namespace {

class RecordTableTest : public PlayerDataTest {
protected:
    static const std::vector<RecordInfo>& List(const CRecordTable& table, const wchar_t* id, const wchar_t* difficulty) {
        const std::vector<RecordInfo>* records = table.GetRecords(id, difficulty);
        EXPECT_NE(records, nullptr);
        static const std::vector<RecordInfo> none;
        return records ? *records : none;
    }
};

TEST_F(RecordTableTest, FileIsWrittenByteForByteAndReadsBackToTheSameData) {
    CRecordTable table;
    CProfile ann(L"Ann");
    CProfile bob(L"B\"ob");
    EXPECT_EQ(table.AddRecord(ann, L"Normal", 500, 5, L"First"), 1);
    EXPECT_EQ(table.AddRecord(ann, L"Normal", 300, 2, L"First"), 2);
    EXPECT_EQ(table.AddRecord(bob, L"Normal", 500, 7, L"Second"), 2);
    ASSERT_TRUE(table.Save());
    const std::string golden = Golden("records.xml");
    ASSERT_EQ(ReadText("saves/records.xml"), golden);

    CRecordTable reread;
    EXPECT_EQ(reread.GetTables().size(), 3u);
    for (const auto& [id, lists] : table.GetTables()) {
        for (const auto& [difficulty, list] : lists) {
            SCOPED_TRACE(id + L" " + difficulty);
            EXPECT_EQ(List(reread, id.c_str(), difficulty.c_str()), list.Records);
            EXPECT_EQ(reread.GetLastRecordPos(id, difficulty), list.LastRecordPlace);
        }
    }
    std::remove("saves/records.xml");
    ASSERT_TRUE(reread.Save());
    EXPECT_EQ(ReadText("saves/records.xml"), golden);
}

TEST_F(RecordTableTest, FirstStartGivesDefaultTablesSizedByTheConstants) {
    struct Case {
        const char* constants;
        std::size_t localSize;
    };
    const Case cases[] = {{"", 10}, {R"(<records_table size="5"/>)", 10}, {R"(<records_table size="500"/>)", 100},
                          {R"(<records_table size="25"/>)", 25}, {R"(<records_table size=""/>)", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constants);
        SetConstants(c.constants);
        CRecordTable table;
        ASSERT_EQ(table.GetTables().size(), 3u);
        for (const wchar_t* id : {L"Daily", L"Global", L"Local"}) {
            for (const wchar_t* difficulty : {L"Easy", L"Normal", L"Hard", L"Expert"}) {
                const std::vector<RecordInfo>& list = List(table, id, difficulty);
                EXPECT_EQ(list.size(), std::wstring(id) == L"Local" ? c.localSize : 100u);
                EXPECT_EQ(table.GetLastRecordPos(id, difficulty), -1);
                ASSERT_FALSE(list.empty());
                EXPECT_EQ(list.back(), (RecordInfo{L"Nobody", 0, 0, L""}));
            }
        }
    }
}

TEST_F(RecordTableTest, PlacesOfNewRecords) {
    CRecordTable table;
    CProfile player(L"P");
    EXPECT_EQ(table.AddRecord(player, L"Hard", 0, 0, L"c"), -1);
    EXPECT_EQ(table.GetMinScore(L"Local", L"Hard"), 0);
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"Hard"), -1);

    for (int score : {400, 300, 200, 100}) table.AddRecord(player, L"Hard", score, 0, L"c");
    EXPECT_EQ(table.AddRecord(player, L"Hard", 200, 9, L"equal"), 4);  // equal to the third
    EXPECT_EQ(List(table, L"Local", L"Hard")[3].CampName, L"equal");
    EXPECT_EQ(table.AddRecord(player, L"Hard", 0, 0, L"c"), -1);
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"Hard"), 4);  // kept after a rejected record

    for (int i = 0; i < 5; ++i) table.AddRecord(player, L"Hard", 50, 0, L"low");
    const std::vector<RecordInfo>& full = List(table, L"Local", L"Hard");
    ASSERT_EQ(full.back().Score, 50);
    EXPECT_EQ(table.AddRecord(player, L"Hard", 1000, 0, L"top"), 1);
    EXPECT_EQ(full.size(), 10u);
    EXPECT_EQ(full.front().CampName, L"top");
    EXPECT_EQ(table.GetMinScore(L"Local", L"Hard"), 50);
    EXPECT_EQ(std::count_if(full.begin(), full.end(), [](const RecordInfo& r) { return r.Score == 50; }), 4);

    EXPECT_EQ(table.AddRecord(player, L"easy", 999, 0, L"c"), -1);
    EXPECT_EQ(table.GetMinScore(L"Weekly", L"Hard"), -1);
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"hard"), -1);
    EXPECT_EQ(table.GetRecords(L"Local", L"hard"), nullptr);
}

TEST_F(RecordTableTest, ClearTableResetsOneListOnly) {
    CRecordTable table;
    CProfile player(L"P");
    table.AddRecord(player, L"Hard", 10, 0, L"c");
    table.AddRecord(player, L"Easy", 10, 0, L"c");
    table.ClearTable(L"Local", L"Hard");
    EXPECT_EQ(List(table, L"Local", L"Hard").front().Score, 0);
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"Hard"), -1);
    EXPECT_EQ(List(table, L"Local", L"Easy").front().Score, 10);
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"Easy"), 1);
    table.ClearTable(L"Weekly", L"Easy");
    table.ClearTable(L"Local", L"easy");
    EXPECT_EQ(List(table, L"Local", L"Easy").front().Score, 10);
}

TEST_F(RecordTableTest, StoredListsAreFilledOrCutToTheirSize) {
    std::string local = "<difficulty_level id=\"Easy\" last_record_num=\"\"><records_list>";
    for (int i = 0; i < 3; ++i) local += "<record name=\"n\" score=\"" + std::to_string(30 - i) + "\"/>";
    local += "<other score=\"99\"/></records_list></difficulty_level>";
    std::string daily = "<nested><difficulty_level id=\"Hard\" last_record_num=\"7\"><records_list>";
    for (int i = 0; i < 120; ++i) daily += "<record score=\"" + std::to_string(500 - i) + "\" gems=\"x\"/>";
    daily += "</records_list></difficulty_level></nested>";
    WriteText("saves/records.xml", std::string(kDeclaration) + "<Records><RecordTables><RecordTable id=\"Local\">" +
                                       local + "</RecordTable><RecordTable id=\"Daily\">" + daily +
                                       "</RecordTable></RecordTables></Records>");
    CRecordTable table;
    const std::vector<RecordInfo>& easy = List(table, L"Local", L"Easy");
    ASSERT_EQ(easy.size(), 10u);
    EXPECT_EQ(easy[2], (RecordInfo{L"n", 28, 0, L""}));
    EXPECT_EQ(easy[3], CRecordTable::DefaultRecord());
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"Easy"), 0);
    EXPECT_EQ(table.GetLastRecordPos(L"Local", L"Normal"), -1);
    const std::vector<RecordInfo>& hard = List(table, L"Daily", L"Hard");
    ASSERT_EQ(hard.size(), 100u);
    EXPECT_EQ(hard.back().Score, 401);
    EXPECT_EQ(hard.back().Gems, 0);
    EXPECT_EQ(table.GetLastRecordPos(L"Daily", L"Hard"), 7);
    EXPECT_EQ(List(table, L"Global", L"Hard").size(), 100u);
}

}  // namespace
}  // namespace tarn::test
