#include "engine/misc/string_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/misc/file_watcher.h"
#include "support/temp_dir.h"

namespace brio::misc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_File = (m_Dir / "strings.xml").wstring(); }
    void TearDown() override { CFileWatcher::SetDisabled(true); }

    void WriteStrings(const std::string& body) {
        std::ofstream(fs::path(m_File), std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>" << body << "</strings>\n";
    }

    brio::test::TempDir m_Temp{"string_table"};
    const fs::path& m_Dir = m_Temp.Path();
    std::wstring m_File;
};

TEST_F(StringTableTest, ReferencesAreReplacedByTheirStrings) {
    WriteStrings(R"(<string id="3">Play</string><string id="10">ten</string>)");
    CStringTable& table = CStringTable::Instance();
    table.SetFileName(m_File);

    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"$3!", L"Play!"},
        {L"$$", L"$"},
        {L"$$3", L"$3"},
        {L"$$$3", L"$Play"},
        {L"Cost: $", L"Cost: "},
        {L"$12a", L"a"},
        {L"$3$3", L"PlayPlay"},
        {L"$10$3", L"tenPlay"},
        {L"$003 x", L"Play x"},
        {L"a$", L"a"},
        {L"", L""},
        {L"no refs", L"no refs"},
        {L"$99999999999", L""},
        {L"$3\u00e9", L"Play\u00e9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.FormatByStringsID(c.text), c.expected) << "text: " << testing::PrintToString(c.text);
    }

    WriteStrings(R"(<string id="0">zero</string>)");
    table.SetFileName(m_File);
    EXPECT_EQ(table.FormatByStringsID(L"Cost: $"), L"Cost: zero");
    EXPECT_EQ(table.FormatByStringsID(L"$x"), L"zerox");
}

TEST_F(StringTableTest, LoadingKeepsTextsAsWrittenAndSkipsWhatIsNoString) {
    WriteStrings(
        "<string id=\"5\">first</string>"
        "<string id=\"5\">second</string>"
        "<string id=\"6\"><b>nested</b></string>"
        "<string id=\"7\"></string>"
        "<string>no id</string>"
        "<string id=\" 8x\">eight</string>"
        "<string id=\"abc\">zero</string>"
        "<other id=\"9\">not a string</other>"
        "<group><string id=\"10\">too deep</string></group>"
        "<string id=\"11\">  two\n  lines  </string>"
        "<string id=\"12\">\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0 &amp; \xf0\x9f\x98\x80</string>");
    CStringTable& table = CStringTable::Instance();
    table.SetFileName(m_File);

    EXPECT_EQ(table.GetString(5), L"second");
    EXPECT_EQ(table.GetString(8), L"eight");
    EXPECT_EQ(table.GetString(0), L"zero");
    EXPECT_EQ(table.GetString(11), L"  two\n  lines  ");
    EXPECT_EQ(table.GetString(12), L"\u0418\u0433\u0440\u0430 & \U0001F600");
    for (int missing : {6, 7, 9, 10}) {
        EXPECT_EQ(table.FormatByStringsID(L"$" + std::to_wstring(missing)), L"") << missing;
    }
}

TEST_F(StringTableTest, MissingIdGivesTheSharedNotFoundText) {
    WriteStrings(R"(<string id="1">one</string>)");
    CStringTable& table = CStringTable::Instance();
    table.SetFileName(m_File);
    const std::wstring& first = table.GetString(7);
    EXPECT_EQ(first, L"String \"$7\" has not found!");
    const std::wstring& second = table.GetString(-42);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, L"String \"$-42\" has not found!");
    EXPECT_EQ(table.GetString(1), L"one");
}

TEST_F(StringTableTest, BadFilesKeepThePreviousStrings) {
    CStringTable fresh;
    EXPECT_EQ(fresh.FormatByStringsID(L"[$1]"), L"[]");

    WriteStrings(R"(<string id="1">one</string>)");
    fresh.SetFileName(m_File);
    EXPECT_EQ(fresh.FormatByStringsID(L"[$1]"), L"[one]");

    const std::string broken[] = {"<strings><string id=\"1\">two</strin", "", "just text", "<a></b>"};
    for (const std::string& text : broken) {
        std::ofstream(fs::path(m_File), std::ios::binary | std::ios::trunc) << text;
        fresh.SetFileName(m_File);
        EXPECT_EQ(fresh.GetString(1), L"one") << text;
    }
    fresh.SetFileName((m_Dir / "missing.xml").wstring());
    EXPECT_EQ(fresh.GetString(1), L"one");
}

TEST_F(StringTableTest, LoadingAgainReResolvesEveryLivingLocalString) {
    WriteStrings(R"(<string id="3">Play</string><string id="4">Quit</string>)");
    CStringTable& table = CStringTable::Instance();
    table.SetFileName(m_File);

    CLocalString play(L"$3!");
    CLocalString empty;
    CLocalString copy(play);
    CLocalString assigned;
    assigned = std::wstring(L"[$4]");
    EXPECT_STREQ(play.c_str(), L"Play!");
    EXPECT_STREQ(copy.c_str(), L"Play!");
    EXPECT_STREQ(assigned.c_str(), L"[Quit]");
    EXPECT_STREQ(empty.c_str(), L"");
    EXPECT_FALSE(play.IsChanged());
    {
        CLocalString gone(L"$4");  // unregisters before the reload
    }

    WriteStrings(R"(<string id="3">Spielen</string><string id="4">Ende</string>)");
    table.SetFileName(m_File);
    EXPECT_STREQ(play.c_str(), L"Spielen!");
    EXPECT_STREQ(copy.c_str(), L"Spielen!");
    EXPECT_STREQ(assigned.c_str(), L"[Ende]");
    EXPECT_TRUE(play.IsChanged());
    EXPECT_TRUE(empty.IsChanged());

    CLocalString later(copy);
    EXPECT_TRUE(later.IsChanged());
    later = play;
    EXPECT_STREQ(later.c_str(), L"Spielen!");
}

TEST_F(StringTableTest, CheckChangesReloadsOnlyOnceTheWatcherSawTheFile) {
    CFileWatcher::SetDisabled(false);
    WriteStrings(R"(<string id="3">Play</string>)");
    CStringTable& table = CStringTable::Instance();
    const auto start = std::chrono::steady_clock::now();
    table.SetFileName(m_File);
    CLocalString label(L"$3");

    WriteStrings(R"(<string id="3">Again</string>)");
    fs::last_write_time(fs::path(m_File), fs::last_write_time(fs::path(m_File)) + 2s);
    table.CheckChanges();
    if (std::chrono::steady_clock::now() - start < 9s) {
        EXPECT_STREQ(label.c_str(), L"Play");
        EXPECT_FALSE(label.IsChanged());
    }

    std::this_thread::sleep_until(start + std::chrono::milliseconds(CStringTable::WatchInterval) + 100ms);
    table.CheckChanges();
    EXPECT_STREQ(label.c_str(), L"Again");
    EXPECT_TRUE(label.IsChanged());
}

}  // namespace
}  // namespace brio::misc
