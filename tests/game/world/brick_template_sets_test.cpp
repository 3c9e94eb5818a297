// The brick-template sets: loading the game's and the user's files, lookups across sets, and the
// files written back.
#include "game/level_data/brick_template_sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tests/game/world/game_fixture.h"

namespace tarn {
namespace {

class BrickTemplateSetsTest : public test::GameFixture {
protected:
    BrickTemplateSetsTest() : GameFixture(L"sets_timer") {
        m_Old = std::filesystem::current_path();
        std::filesystem::create_directories(m_Dir.Path() / "properties");
        std::filesystem::current_path(m_Dir.Path());
    }
    ~BrickTemplateSetsTest() override { std::filesystem::current_path(m_Old); }

    void Write(const std::string& name, const std::string& body) {
        std::ofstream(m_Dir.Path() / name) << "<?xml version=\"1.0\"?>\n" << body;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_Dir.Path() / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    brio::test::TempDir m_Dir{"brick_sets"};
    std::filesystem::path m_Old;
    CBrickTemplateSets m_Sets;
};

TEST_F(BrickTemplateSetsTest, LoadsBothFilesAndFindsTheEarliestTemplate) {
    Write("properties/settings.xml",
          "<TarnSettings><setting id=\"classic\"><BrickTemplates>"
          "<brick_template id=\"red\" hit_points=\"1\"/><brick_template id=\"red\" hit_points=\"2\"/>"
          "<brick_template id=\"Blue\"/></BrickTemplates></setting>"
          "<setting id=\"extra\"><BrickTemplates><brick_template id=\"blue\"/></BrickTemplates></setting>"
          "</TarnSettings>");
    Write("properties/usersettings.xml",
          "<UserTarnSettings><setting id=\"mine\"><BrickTemplates><brick_template id=\"red\"/>"
          "<brick_template id=\"green\"/></BrickTemplates></setting></UserTarnSettings>");
    LoadSettings("<?xml version=\"1.0\"?><TarnSettings/>");  // as start-up left it
    m_Sets.Load();
    m_Sets.Load();  // a second load starts afresh
    ASSERT_EQ(m_Sets.GetSettings().size(), 3u);
    EXPECT_EQ(m_App.GetSettings().EnumChildren(L"TarnSettings"), 1u);
    EXPECT_EQ(m_Sets.GetSettings().front().templates.size(), 2u);  // the second "red" is dropped
    EXPECT_EQ(m_Sets.FindTemplate(L"red"), m_Sets.GetSettings().front().templates.at(L"red"));
    EXPECT_EQ(m_Sets.FindTemplate(L"green")->GetSetting(), L"mine");
    EXPECT_EQ(m_Sets.FindTemplate(L"blue")->GetSetting(), L"extra");
    EXPECT_EQ(m_Sets.FindTemplate(L"none"), nullptr);

    ASSERT_TRUE(m_Sets.SaveFile(L"out.xml", "TarnSettings", false));
    const std::string out = Read("out.xml");
    EXPECT_LT(out.find("\"Blue\""), out.find("\"red\""));  // by character code
    EXPECT_EQ(out.find("\"red\""), out.rfind("\"red\""));
    EXPECT_EQ(out.find("mine"), std::string::npos);
}

TEST_F(BrickTemplateSetsTest, AMissingUserFileIsNoErrorAMissingGameFileIs) {
    Write("properties/settings.xml", "<TarnSettings><setting id=\"classic\"/></TarnSettings>");
    m_Sets.Load();
    EXPECT_EQ(m_Sets.GetSettings().size(), 1u);
    EXPECT_FALSE(m_Log.HasRecord(L"core", brio::core::Error, L"usersettings.xml"));
    EXPECT_TRUE(m_Log.HasRecord(L"core", brio::core::Info, L"usersettings.xml"));
    std::filesystem::remove(m_Dir.Path() / "properties/settings.xml");
    m_Sets.Load();
    EXPECT_TRUE(m_Log.HasRecord(L"core", brio::core::Error, L"properties/settings.xml"));
    m_Sets.Clear();
}

TEST_F(BrickTemplateSetsTest, WithoutUserSetsTheUserFileHoldsAnEmptyRoot) {
    m_Sets.Load();
    EXPECT_TRUE(m_Sets.GetSettings().empty());
    ASSERT_TRUE(m_Sets.SaveFile(L"properties/usersettings.xml", "UserTarnSettings", true));
    const std::string out = Read("properties/usersettings.xml");
    EXPECT_EQ(out.rfind("<?xml", 0), 0u);
    EXPECT_NE(out.find("<UserTarnSettings"), std::string::npos);
    EXPECT_EQ(out.find("setting "), std::string::npos);
    m_Sets.Clear();
}

// Save reports a file it could not write by name; the other file is still written.
TEST_F(BrickTemplateSetsTest, SaveNamesTheFileItCouldNotWrite) {
    std::filesystem::create_directory(m_Dir.Path() / "properties/settings.xml");
    std::vector<std::wstring> failed;
    EXPECT_FALSE(m_Sets.Save(&failed));
    EXPECT_EQ(failed, std::vector<std::wstring>{L"properties/settings.xml"});
    EXPECT_NE(Read("properties/usersettings.xml").find("<UserTarnSettings"), std::string::npos);
    std::filesystem::remove(m_Dir.Path() / "properties/settings.xml");
    failed.clear();
    EXPECT_TRUE(m_Sets.Save(&failed));
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(m_Sets.Save());
}

}  // namespace
}  // namespace tarn
