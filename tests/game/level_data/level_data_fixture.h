// Shared by the level-data tests: a folder of their own made current, an application whose settings
// the records read (SpecialObjects, version), the log service, brick templates from XML, levels read
// from and written to text, and the stored fixture files of tests/data/game/level_data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/misc/xml_writer.h"
#include "game/level_data/level.h"
#include "game/level_data/brick_template.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/xml_fixture.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn::test {

class LevelDataTest : public ::testing::Test {
protected:
    LevelDataTest() : m_OldCwd(std::filesystem::current_path()) {
        std::filesystem::current_path(m_Dir.Path());
        m_Log.Clear();
    }
    ~LevelDataTest() override { std::filesystem::current_path(m_OldCwd); }

    /// Adds a document to the application's settings.
    void LoadSettings(const std::string& xml) {
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        ASSERT_TRUE(m_App.GetSettings().ParseXml(text.data(), text.size())) << xml;
    }
    /// The templates of one set "test" in the process's template sets.
    void LoadTemplates(const std::string& templates) {
        WriteText("templates.xml", "<?xml version=\"1.0\"?><Sets><setting id=\"test\"><BrickTemplates>" +
                                       templates + "</BrickTemplates></setting></Sets>");
        ASSERT_TRUE(CBrickTemplateSets::Instance().LoadFile(L"templates.xml", L"Sets", false));
    }
    static BrickTemplatePtr MakeTemplate(const std::string& element) {
        brio::core::CSettings tree;
        const std::string text = "<?xml version=\"1.0\"?>" + element;
        EXPECT_TRUE(tree.ParseXml(text.data(), text.size()));
        return BrickTemplatePtr(new CBrickTemplate(tree.GetFirstChild()));
    }

    /// The contents of a level document.
    static le::LevelData ReadLevel(const std::string& xml) {
        brio::core::CSettings tree;
        EXPECT_TRUE(tree.ParseXml(xml.data(), xml.size())) << xml;
        le::LevelData data;
        data.Load(tree.GetFirstChild());
        return data;
    }
    static std::string WriteLevel(const le::LevelData& data) {
        brio::misc::CXmlWriter writer(true);
        data.Write(writer);
        return WrittenText(writer);
    }

    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// A stored fixture file.
    static std::string Golden(const std::string& name) {
        return ReadText(std::string(TARN_TEST_DATA_DIR) + "/game/level_data/" + name);
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();  // before anything logs
    brio::test::TempDir m_Dir{"level_data"};
    std::filesystem::path m_OldCwd;
    brio::core::CApplication m_App;
};

}  // namespace tarn::test
