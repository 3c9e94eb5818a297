// A small content folder for the game application's tests, made as the current folder for the
// test, and a clock the test advances by hand (read from the loader thread as well).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/lua/lua.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn::test {

class AppFixture : public ::testing::Test {
protected:
    AppFixture() {
        m_Log.Clear();
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
        WriteGameXml("");
        Write("properties/resources.xml", "<Resources><group id=\"load\"/></Resources>");
        Write("properties/fonts.xml", "<Fonts/>");
        Write("properties/gui.xml", "<GUI><window id=\"loading\"/></GUI>");
        Write("properties/constants.xml", "<Constants><loading time=\"0\"/></Constants>");
        Write("properties/settings.xml",
              "<TarnSettings><setting id=\"classic\"><BrickTemplates><brick_template id=\"red\"/>"
              "</BrickTemplates></setting></TarnSettings>");
    }
    ~AppFixture() override {
        brio::lua::CLua::SetReportSink(nullptr);
        std::filesystem::current_path(m_Old);
    }

    /// game.xml with more attributes of "settings".
    void WriteGameXml(const std::string& attributes) {
        Write("game.xml", "<settings company=\"Test Co\" product=\"Tarn\" version=\"100\" log=\"false\" " +
                              attributes + "><gameplay cheats=\"true\"/></settings>");
    }
    /// XML files get the declaration the reader needs.
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_Dir.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        const bool xml = path.extension() == ".xml" && text.rfind("<?xml", 0) != 0;
        std::ofstream(path) << (xml ? "<?xml version=\"1.0\"?>\n" : "") << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_Dir.Path() / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Dir.Path() / name); }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"tarn_app"};
    std::filesystem::path m_Old;
    std::vector<std::string> m_Reports;
    std::atomic<double> m_Now{0.0};
};

}  // namespace tarn::test
