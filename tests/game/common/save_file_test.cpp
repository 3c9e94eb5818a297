#include "game/common/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "platform/message_box.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;

constexpr const char* Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string GoodSave =
    std::string(Declaration) + "<Profiles current_profile_name=\"Ann\" >\n</Profiles>\n";

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveFileTest : public ::testing::Test {
protected:
    SaveFileTest() { m_Log.Clear(); }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"save_file"};
    fs::path m_Save = m_Dir.Path() / "saves.xml";
};

// What stands at the save path, what reading it gives, and what is left there.
TEST_F(SaveFileTest, ThingsAtTheSavePath) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool read;
        const wchar_t* logged;  // part of a "lua" line, or null for none expected
        std::function<void(const fs::path&)> check;
    };
    std::string deep = std::string(Declaration) + "<Profiles>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const Case cases[] = {
        {"a save", [](const fs::path& p) { Write(p, GoodSave); }, true, nullptr,
         [](const fs::path& p) { EXPECT_EQ(Read(p), GoodSave); }},
        {"nothing", [](const fs::path&) {}, false, nullptr,
         [](const fs::path& p) { EXPECT_FALSE(fs::exists(p)); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, L"is not a file",
         [](const fs::path& p) { EXPECT_TRUE(fs::is_directory(p)); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
         L"is not a file", [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
        {"a link to a pipe",
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.string() + ".pipe").c_str(), 0600), 0);
             fs::create_symlink(p.filename().string() + ".pipe", p);
         },
         false, L"is not a file", [](const fs::path& p) { EXPECT_TRUE(fs::is_symlink(p)); }},
        {"a cut-off document",
         [](const fs::path& p) { Write(p, std::string(Declaration) + "<Profiles><profile"); }, false,
         L"kept as", [](const fs::path& p) { EXPECT_TRUE(fs::exists(p.string() + ".bad")); }},
        {"deep nesting", [&deep](const fs::path& p) { Write(p, deep); }, false, L"kept as",
         [&deep](const fs::path& p) { EXPECT_EQ(Read(p.string() + ".bad"), deep); }},
        {"another file's root",
         [](const fs::path& p) {
             Write(p, std::string(Declaration) + "<Options><Common_Options/></Options>");
         },
         false, L"kept as",
         [](const fs::path& p) {
             EXPECT_FALSE(fs::exists(p));
             EXPECT_TRUE(fs::exists(p.string() + ".bad"));
         }},
        {"a second damaged save",
         [](const fs::path& p) {
             Write(p.string() + ".bad", "first");
             Write(p, "second");
         },
         false, L"kept as",
         [](const fs::path& p) {
             EXPECT_EQ(Read(p.string() + ".bad"), "first");
             EXPECT_EQ(Read(p.string() + ".2.bad"), "second");
         }},
        {"a link to a save",
         [](const fs::path& p) {
             Write(p.string() + ".real", GoodSave);
             fs::create_symlink(p.filename().string() + ".real", p);
         },
         true, nullptr, [](const fs::path& p) { EXPECT_TRUE(fs::is_symlink(p)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(m_Dir.Path())) fs::remove_all(entry.path(), ignored);
        m_Log.Clear();
        c.make(m_Save);
        brio::core::CSettings tree;
        EXPECT_EQ(LoadSaveFile(tree, m_Save.wstring(), L"Profiles"), c.read);
        EXPECT_EQ(tree.GetChild(L"Profiles").GetValue(L"current_profile_name"), c.read ? L"Ann" : L"");
        if (c.logged) {
            EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, c.logged));
        }
        c.check(m_Save);
    }
}

TEST_F(SaveFileTest, LinkIsWrittenThrough) {
    const fs::path real = m_Dir.Path() / "elsewhere.xml";
    Write(real, GoodSave);
    fs::create_symlink(real, m_Save);
    ASSERT_TRUE(WriteSaveFile(m_Save.wstring(), "new"));
    EXPECT_TRUE(fs::is_symlink(m_Save));
    EXPECT_EQ(Read(real), "new");
}

TEST_F(SaveFileTest, StaleTemporaryFilesAreRemovedOnRead) {
    // Of this process (none is open while the save is read) and of a process that is gone; not those of
    // a live process, nor other files.
    const std::string own = "saves.xml.tmp" + std::to_string(::getpid()) + "_3";
    const std::string gone = "saves.xml.tmp999999999_0";  // beyond any pid
    const std::string live = "saves.xml.tmp1_0";
    for (const std::string& name :
         {own, gone, live, std::string("saves.xml.tmpx"), std::string("other.tmp5_1")})
        Write(m_Dir.Path() / name, "partial");
    Write(m_Save, GoodSave);
    brio::core::CSettings tree;
    EXPECT_TRUE(LoadSaveFile(tree, m_Save.wstring(), L"Profiles"));
    EXPECT_FALSE(fs::exists(m_Dir.Path() / own));
    EXPECT_FALSE(fs::exists(m_Dir.Path() / gone));
    EXPECT_TRUE(fs::exists(m_Dir.Path() / live));
    EXPECT_TRUE(fs::exists(m_Dir.Path() / "saves.xml.tmpx"));
    EXPECT_TRUE(fs::exists(m_Dir.Path() / "other.tmp5_1"));
}

TEST_F(SaveFileTest, FailedSaveTellsThePlayerOnceNamingTheFolder) {
    std::vector<std::wstring> boxes;
    const auto previous = brio::platform::SetMessageBoxHandler(
        [&boxes](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
    fs::create_directory(m_Save);  // nothing can be written in the place of a folder
    EXPECT_FALSE(WriteSaveFile(m_Save.wstring(), GoodSave));
    EXPECT_FALSE(WriteSaveFile(m_Save.wstring(), GoodSave));
    brio::platform::SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(m_Dir.Path().wstring()), std::wstring::npos);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"Cannot save file"));
    EXPECT_TRUE(fs::is_directory(m_Save));
}

TEST(SaveFileErrors, NameWhatThePlayerCanMend) {
    EXPECT_STREQ(DescribeSaveError(EROFS), "read-only");
    EXPECT_STREQ(DescribeSaveError(EACCES), "read-only");
    EXPECT_STREQ(DescribeSaveError(ENOSPC), "no space");
    EXPECT_STREQ(DescribeSaveError(EDQUOT), "no space");
}

}  // namespace
}  // namespace tarn
